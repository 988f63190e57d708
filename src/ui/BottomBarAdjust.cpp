/*
 * Places the bar on Awake, at a fixed spot or shifted from its authored position, depending on the
 * main camera's size.
 */
#include "ui/BottomBarAdjust.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "ui/CameraAdjust.h"

BUBBLES_COMPONENT(BottomBarAdjust);

float BottomBarAdjust::Offset(float screenWidth, float screenHeight) {
    if (screenWidth <= 0) return 0;
    return screenHeight / screenWidth * -1080.0f * 0.125f + 240.0f;
}

// 177 is half of bottomBarHeight: with a height of 1920 and y = -897 the result is 960 - 897 + 177
// = 240.
float BottomBarAdjust::GetBottomBarHeight(float localPosY, float screenHeight) { return screenHeight * 0.5f + localPosY + 177.0f; }

void BottomBarAdjust::Apply(float screenWidth, float screenHeight) {
    eng::Camera* cam = eng::Camera::main();
    // CameraAdjust::Apply raises this size on tall screens, so it has to run first for this branch
    // to be taken.
    if (cam && cam->orthographicSize > CameraAdjust::kDesignHalfHeight) {
        transform()->SetLocalPosition({0, -897.0f, 939.13037f});
        return;
    }
    float b = Offset(screenWidth, screenHeight);
    eng::Log::Info("offset {}", b);
    eng::Vec3 p = transform()->localPosition();
    // Relative to the current position, so a second call shifts the bar again.
    transform()->SetLocalPosition({p.x, p.y - b, p.z});
}

void BottomBarAdjust::Awake() { Apply(eng::Screen::width(), eng::Screen::height()); }
