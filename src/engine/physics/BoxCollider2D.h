#pragma once
#include "engine/physics/Collider2D.h"

namespace eng {

// An axis-aligned box in the object's frame (rotates with the object).
class BoxCollider2D : public Collider2D {
public:
    /// Full width and height, local units; usual value (1, 1).
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

protected:
    void SerializeShape(FieldVisitor& v) override;
    std::vector<float> ShapeSignature() const override { return {size_.x, size_.y}; }
    void BuildShape(const Frame& frame) override;

private:
    Vec2 size_{1, 1};
};

}  // namespace eng
