#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Vec3.h"

namespace eng {

// Orthographic camera looking down +z. It shows 2 * orthographicSize world units of height on the
// 1280 reference pixels of the screen, centred on its position.
class Camera : public Behaviour {
public:
    float orthographicSize = 9.6f;            ///< half the visible height, world units
    Color backgroundColor{0.11f, 0.13f, 0.2f, 1};

    /// The camera on the active object tagged "MainCamera" (first found), or null.
    static Camera* main();

    /// Reference pixels per world unit (1280 / (2 * orthographicSize)).
    float pixelsPerUnit() const;
    /// A world point to reference pixels (origin bottom left); z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// Reference pixels to the world point at distance z in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// Half the visible width in world units.
    float halfWidth() const;

    void Serialize(FieldVisitor& v) override;
};

}  // namespace eng
