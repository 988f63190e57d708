#pragma once
#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

#include <string>

namespace eng {

class DrawList;
struct Matrix2D;

// Base of everything drawn in the world (sprites, lines, particles): where it sorts and how it blends.
// The render queue orders renderers by sorting layer, then sortingOrder, then depth (larger z first),
// then hierarchy order.
class Renderer : public Behaviour {
public:
    Renderer() { componentKind_ = ComponentKind::Renderer; }
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    std::string material = "normal";

    Material materialKind() const;
    /// Emits the geometry in device pixels; `world` maps this object's local space to them.
    virtual void Draw(DrawList& out, const Matrix2D& world) = 0;

    void Serialize(FieldVisitor& v) override;
};

}  // namespace eng
