/*
 * Condenses the per-phase times of recorded frames into median and 99th percentile figures.
 * Summarize gathers one value per frame for each figure, lets Percentile pick from them and rounds
 * the result; Text and ToJson then print the stored figures without further arithmetic.
 */
#include "engine/runner/FrameProfile.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace eng {
namespace {
// Dividing by the scale gives the double nearest the decimal, so JSON writes it as printed.
double Round(double v, double scale) { return std::round(v * scale) / scale; }
constexpr double kMsScale = 1000;  // microseconds
constexpr double kMibScale = 10;
}  // namespace

double FrameProfile::Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Ranks count from 1: for 5 values and p = 50, ceil(2.5) = 3 picks the third smallest. The
    // result is a measured value, never an interpolated one.
    size_t rank = size_t(std::ceil(p * double(values.size()) / 100.0));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

FrameProfile FrameProfile::Summarize(const std::vector<Frame>& frames, double peakMemoryMib) {
    FrameProfile out;
    out.frames_ = frames.size();
    out.peakMemoryMib_ = Round(peakMemoryMib, kMibScale);
    // With no frames the figures stay empty, but the peak memory is still reported.
    if (frames.empty()) return out;
    auto figure = [&](std::string name, auto&& valueOf) {
        std::vector<double> v;
        v.reserve(frames.size());
        for (const Frame& f : frames) v.push_back(valueOf(f));
        out.figures_.push_back({std::move(name), Round(Percentile(v, 50), kMsScale), Round(Percentile(v, 99), kMsScale)});
    };
    for (int p = 0; p < Engine::kPhaseCount; p++) figure(Engine::PhaseName(p), [p](const Frame& f) { return double(f[p]); });
    auto sum = [](const Frame& f, bool withRender) {
        double s = 0;
        for (int p = 0; p < Engine::kPhaseCount; p++)
            if (withRender || p != Engine::kPhaseRender) s += f[p];
        return s;
    };
    // Phases are summed within each frame before the percentile is taken, because percentiles of
    // separate phases do not add up to that of the whole frame.
    figure("frame", [&](const Frame& f) { return sum(f, true); });
    figure("logic", [&](const Frame& f) { return sum(f, false); });
    return out;
}

std::string FrameProfile::Text() const {
    std::string s = fmt::format("profile frames={}\n", frames_);
    for (const Figure& f : figures_)
        s += fmt::format("profile phase={} median_ms={:.3f} p99_ms={:.3f}\n", f.phase, f.medianMs, f.p99Ms);
    s += fmt::format("profile peak_memory_mib={:.1f}\n", peakMemoryMib_);
    return s;
}

nlohmann::json FrameProfile::ToJson() const {
    nlohmann::json phases = nlohmann::json::object();
    for (const Figure& f : figures_) phases[f.phase] = {{"median_ms", f.medianMs}, {"p99_ms", f.p99Ms}};
    return {{"frames", frames_}, {"phases", phases}, {"peak_memory_mib", peakMemoryMib_}};
}

}  // namespace eng
