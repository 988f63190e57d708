/*
 * Derives a half-height from the screen's aspect ratio and gives it to the main camera when it
 * exceeds the design's.
 */
#include "ui/CameraAdjust.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

BUBBLES_COMPONENT(CameraAdjust);

float CameraAdjust::FixSize(float screenWidth, float screenHeight) {
    // Equals the threshold in Apply, so a zero width leaves the camera alone.
    if (screenWidth <= 0) return kDesignHalfHeight;
    // 1080x2400 gives about 11.99; 1080x1920 gives about 9.59, just under 9.6, so the camera keeps
    // its size.
    return screenHeight / screenWidth * kDesignWorldWidth * 0.5f;
}

void CameraAdjust::Apply(float screenWidth, float screenHeight) {
    float x = FixSize(screenWidth, screenHeight);
    eng::Log::Info("fixSize:{}", x);
    if (x <= kDesignHalfHeight) return;
    if (eng::Camera* cam = eng::Camera::main()) cam->orthographicSize = x;
    else eng::Log::Warn("CameraAdjust: no main camera to widen");
}

void CameraAdjust::Awake() { Apply(eng::Screen::width(), eng::Screen::height()); }
