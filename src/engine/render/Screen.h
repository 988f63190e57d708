#pragma once
#include "engine/core/RectTransform.h"
#include "engine/core/Vec2.h"

namespace eng {

// The game's screen: a portrait frame of 720 x 1280 reference pixels (origin bottom left) that is
// scaled to fit the window, keeping its aspect (letterboxed). Game code only ever sees reference
// pixels; the window back end feeds the window size.
class Screen {
public:
    static constexpr float kReferenceWidth = 720;
    static constexpr float kReferenceHeight = 1280;

    /// The game screen in reference pixels: always 720 x 1280.
    static float width() { return kReferenceWidth; }
    static float height() { return kReferenceHeight; }
    static Vec2 referenceSize() { return {kReferenceWidth, kReferenceHeight}; }

    /// Window size in window coordinates (what mouse events use); 720 x 1280 until a platform sets it.
    static Vec2 windowSize();
    static void SetWindowSize(Vec2 size);

    /// Window pixels per reference pixel for a window of `size` (1 for 720 x 1280, 0.625 for 450 x 800).
    static float ScaleFor(Vec2 size);
    /// The frame inside a window of `size`, in window coordinates (top-left origin).
    static Rect FrameFor(Vec2 size);

    /// A window point (top-left origin) to reference pixels (bottom-left origin), for the current window.
    static Vec2 WindowToReference(Vec2 windowPoint);
    /// Reference pixels (bottom-left origin) to a window point (top-left origin), for the current window.
    static Vec2 ReferenceToWindow(Vec2 referencePoint);
    /// The same conversions for a window (or back buffer) of `size`.
    static Vec2 WindowToReference(Vec2 windowPoint, Vec2 size);
    static Vec2 ReferenceToWindow(Vec2 referencePoint, Vec2 size);
};

}  // namespace eng
