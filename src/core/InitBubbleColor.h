#pragma once
#include "engine/core/FieldVisitor.h"

#include <cstdint>

// The first two launcher colours of a level (BubbleModel colour codes).
struct InitBubbleColor {
    int32_t color1 = 0;
    int32_t color2 = 0;

    void Serialize(eng::FieldVisitor& v) {
        v.Field("color1", color1);
        v.Field("color2", color2);
    }
    bool operator==(const InitBubbleColor&) const = default;
};
