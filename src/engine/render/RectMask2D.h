#pragma once
#include "engine/core/Behaviour.h"

namespace eng {

// Clips the graphics below it to its own RectTransform's rect; it needs no graphic.
class RectMask2D : public Behaviour {
public:
    RectMask2D() { componentKind_ = ComponentKind::RectMask2D; }
    void Serialize(FieldVisitor&) override {}
};

}  // namespace eng
