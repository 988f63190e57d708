/*
 * Recomputes one side of the rectangle from the other and the sprite's proportions whenever the
 * dimensions change while the object is active in the hierarchy.
 */
#include "ui/ImageSizeAdapter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

#include <cmath>

BUBBLES_COMPONENT(ImageSizeAdapter);

bool ImageSizeAdapter::Fit() {
    eng::RectTransform* rt = rectTransform();
    auto* image = gameObject()->GetComponent<eng::Image>();
    if (!rt || !image || image->sprite.empty()) return false;
    auto sprite = image->spriteAsset();
    if (!sprite) return false;
    float w = sprite->size().x, h = sprite->size().y;
    eng::Rect r = rt->rect();
    if (m_FillWidth) {
        if (w <= 0) return false;
        // A 200 by 100 sprite in a rectangle 300 wide gives a height of 150.
        float height = std::nearbyint(r.width * h / w);
        // Leaving an equal size untouched lets the adapter settle if its own write brings another
        // dimension change; rounding first makes the exact comparison workable.
        if (rt->sizeDelta.y == height) return false;
        rt->sizeDelta.y = height;
    } else {
        if (h <= 0) return false;
        float width = std::nearbyint(r.height * w / h);
        if (rt->sizeDelta.x == width) return false;
        rt->sizeDelta.x = width;
    }
    return true;
}

void ImageSizeAdapter::OnRectTransformDimensionsChange() {
    // An inactive object is skipped, so its size stays as it was until a later change or a direct
    // call to Fit.
    if (gameObject()->activeInHierarchy()) Fit();
}

void ImageSizeAdapter::Serialize(eng::FieldVisitor& v) { v.Field("m_FillWidth", m_FillWidth); }
