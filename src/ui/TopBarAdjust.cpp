/*
 * Places the top bar once on Awake, choosing between a fixed position and a shift computed from
 * the screen's height-to-width ratio. The choice reads the main camera's orthographic size, so any
 * widening of the camera must happen before this runs. Only the shifted case also repositions the
 * items.
 */
#include "ui/TopBarAdjust.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "ui/CameraAdjust.h"

BUBBLES_COMPONENT(TopBarAdjust);

float TopBarAdjust::Offset(float screenWidth, float screenHeight) {
    if (screenWidth <= 0) return 0;
    // A ratio of 16/9 gives -160 + 160 = 0; 4/3 gives -120 + 160 = 40, for which ItemY returns 60
    // + 10 = 70.
    return screenHeight / screenWidth * -1080.0f / 12.0f + 160.0f;
}

float TopBarAdjust::ItemY(float offset) { return (160.0f - offset) * 0.5f + 10.0f; }

float TopBarAdjust::GetTopBarHeight(float localPosY, float screenHeight) { return 259.0f - (localPosY - screenHeight * 0.5f); }

void TopBarAdjust::Apply(float screenWidth, float screenHeight) {
    eng::Camera* cam = eng::Camera::main();
    if (cam && cam->orthographicSize > CameraAdjust::kDesignHalfHeight) {
        transform()->SetLocalPosition({0, 1059.0f, 939.13037f});
        return;
    }
    float a = Offset(screenWidth, screenHeight);
    eng::Vec3 p = transform()->localPosition();
    // The shift is added to the current position, so a second Apply would move the bar again.
    transform()->SetLocalPosition({p.x, p.y + a, p.z});
    eng::GameObject* items = itemParent.get();
    if (!items) return;
    float y = ItemY(a);
    for (auto& child : items->children()) {
        if (auto* rt = child->rectTransform()) rt->anchoredPosition.y = y;
    }
    eng::Log::Debug("TopBarAdjust: items at y {}", y);
}

void TopBarAdjust::Awake() { Apply(eng::Screen::width(), eng::Screen::height()); }

void TopBarAdjust::Serialize(eng::FieldVisitor& v) { v.Field("itemParent", itemParent); }
