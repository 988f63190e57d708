/*
 * Blends the width and height ratios of screen to reference in log space, falling back to 1 when a
 * size is not positive.
 */
#include "engine/render/CanvasScaler.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

#include <algorithm>
#include <cmath>

namespace eng {

BUBBLES_COMPONENT(CanvasScaler);

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    // Reference 720 x 1280 on a 1440 x 1280 screen gives lw = 1, lh = 0; a match of 0.5 yields
    // 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

void CanvasScaler::Serialize(FieldVisitor& v) {
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
}

}  // namespace eng
