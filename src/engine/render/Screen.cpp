/*
 * Fits the fixed reference frame into a window and converts points both ways, flipping y between
 * the two origins; overloads without a size use the stored window size.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace eng {
namespace {
Vec2 gWindow{Screen::kReferenceWidth, Screen::kReferenceHeight};
}

Vec2 Screen::windowSize() { return gWindow; }
void Screen::SetWindowSize(Vec2 size) {
    if (size.x > 0 && size.y > 0) gWindow = size;
}

float Screen::ScaleFor(Vec2 size) {
    if (size.x <= 0 || size.y <= 0) return 1;
    return std::min(size.x / kReferenceWidth, size.y / kReferenceHeight);
}

// The smaller ratio wins and the rest becomes two equal bars: 720 x 1600 gives scale 1 and a frame
// starting at y 160.
Rect Screen::FrameFor(Vec2 size) {
    float s = ScaleFor(size);
    float w = kReferenceWidth * s, h = kReferenceHeight * s;
    return {(size.x - w) / 2, (size.y - h) / 2, w, h};
}

Vec2 Screen::WindowToReference(Vec2 p, Vec2 size) {
    Rect f = FrameFor(size);
    float s = ScaleFor(size);
    return {(p.x - f.x) / s, kReferenceHeight - (p.y - f.y) / s};
}

Vec2 Screen::ReferenceToWindow(Vec2 p, Vec2 size) {
    Rect f = FrameFor(size);
    float s = ScaleFor(size);
    return {f.x + p.x * s, f.y + (kReferenceHeight - p.y) * s};
}

Vec2 Screen::WindowToReference(Vec2 p) { return WindowToReference(p, gWindow); }
Vec2 Screen::ReferenceToWindow(Vec2 p) { return ReferenceToWindow(p, gWindow); }

}  // namespace eng
