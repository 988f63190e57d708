#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vec3.h"

// A side button of the map that slides off its screen edge while the map flings and back when it
// settles. Each hide starts from the recorded place, so repeated flings never drift.
class MapButton : public eng::Behaviour {
public:
    enum class OrientationType { Right = 0, Left = 1 };
    static constexpr float kSpeed = 10;
    static constexpr float kDefaultOrthographicSize = 9.6f;
    static constexpr double kRecordSeconds = 0.2;

    OrientationType m_Orientation = OrientationType::Right;
    /// Extra distance for left buttons.
    float offset = 0;

    bool hidden() const { return isHide; }
    float moveDist() const { return mMoveDist; }
    void Show();
    void Hide();

    void Start() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    /// The slide distance along x, in world units of the canvas.
    float Distance() const;
    float mMoveDist = 0;
    /// Camera units to the canvas's world units (1 on a canvas the camera shows).
    float worldPerUnit_ = 1;
    eng::Vec3 mStartPosition{};
    bool isHide = false;
};
