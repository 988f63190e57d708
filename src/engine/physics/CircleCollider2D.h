#pragma once
#include "engine/physics/Collider2D.h"

namespace eng {

// A circle; the radius scales with the larger of the transform's x and y scale.
class CircleCollider2D : public Collider2D {
public:
    /// Local units; usual value 0.5.
    float radius() const { return radius_; }
    void SetRadius(float r);
    /// The radius in world units after scaling.
    float worldRadius() const;

protected:
    void SerializeShape(FieldVisitor& v) override;
    std::vector<float> ShapeSignature() const override { return {radius_}; }
    void BuildShape(const Frame& frame) override;

private:
    float radius_ = 0.5f;
};

}  // namespace eng
