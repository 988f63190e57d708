/*
 * Samples a key-frame track by finding the two keys around a time and blending their values, with
 * looping encoded in the order of the keys.
 */
#include "ui/UIAnimationFrame.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

float UIAnimationFrame::sResult[3];

UIAnimationFrame::UIAnimationFrame(std::string t, int comp, std::vector<float> f, std::shared_ptr<const Interpolator> interp)
    : type(std::move(t)), component(comp), frames(std::move(f)), interpolator(std::move(interp)) {
    // component counts the frame number as well as the values, so it must be at least 1.
    int n = int(frames.size()) / component;
    // A last key with an earlier frame than the largest marks the loop start. Frames 0, 10, 20, 5
    // loop from 5 to 20, so time 23 becomes 5 + fmod(18, 15) = 8.
    if (n > 0) wrapFrame = frames[(n - 1) * component];
    for (int i = 0; i < n; i++) lastFrame = std::max(lastFrame, frames[i * component]);
}

const float* UIAnimationFrame::Interpolate(float time) const {
    time = std::max(time, 0.0f);
    int n = int(frames.size()) / component;
    int values = component - 1;
    for (int v = 0; v < 3; v++) sResult[v] = 0;
    if (n == 0) return sResult;
    float f;
    if (wrapFrame >= 0 && wrapFrame < lastFrame) {
        f = wrapFrame + std::fmod(time - wrapFrame, lastFrame - wrapFrame);
        if (time < wrapFrame) f = time;
    } else {
        // Without a loop the track holds its final key.
        f = std::min(time, lastFrame);
    }
    int i = 1;
    while (i < n && frames[i * component] <= f) i++;
    int a = std::min(i, n - 1);
    int b = std::max(a - 1, 0);
    float fa = frames[a * component], fb = frames[b * component];
    // A single key makes a and b equal, and the check avoids dividing by zero.
    float e = fa > fb ? (f - fb) / (fa - fb) : 0;
    e = std::clamp(e, 0.0f, 1.0f);
    if (interpolator) e = interpolator->Interpolate(e);
    for (int v = 0; v < values && v < 3; v++) {
        float vb = frames[b * component + 1 + v], va = frames[a * component + 1 + v];
        sResult[v] = vb + e * (va - vb);
    }
    return sResult;
}

void UIAnimationFrame::Print() const {
    std::string s;
    for (size_t i = 0; i < frames.size(); i++) s += (i ? ", " : "") + fmt::format("{}", frames[i]);
    eng::Log::Debug("{} frames: [{}]", type, s);
}
