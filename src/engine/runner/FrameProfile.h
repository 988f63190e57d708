#pragma once
#include "engine/core/Engine.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace eng {

// The --profile figures: median and 99th percentile milliseconds of each engine phase, of the whole
// frame and of the game logic (the frame without render), and the peak memory. Figures are rounded
// once (to the microsecond and the tenth of a MiB), so the printed block and the dump agree exactly.
class FrameProfile {
public:
    using Frame = std::array<float, Engine::kPhaseCount>;
    struct Figure {
        std::string phase;
        double medianMs = 0;
        double p99Ms = 0;
    };

    static FrameProfile Summarize(const std::vector<Frame>& frames, double peakMemoryMib);
    /// Nearest-rank percentile (0 < p <= 100) of `values`; 0 when there are none.
    static double Percentile(std::vector<double> values, double p);

    size_t frames() const { return frames_; }
    double peakMemoryMib() const { return peakMemoryMib_; }
    /// The engine phases in their order, then "frame" and "logic"; empty when no frame ran.
    const std::vector<Figure>& figures() const { return figures_; }

    /// One line each: "profile frames=N", "profile phase=NAME median_ms=M p99_ms=P" ..., "profile peak_memory_mib=X".
    std::string Text() const;
    /// {"frames": N, "phases": {NAME: {"median_ms", "p99_ms"}}, "peak_memory_mib": X}
    nlohmann::json ToJson() const;

private:
    size_t frames_ = 0;
    double peakMemoryMib_ = 0;
    std::vector<Figure> figures_;
};

}  // namespace eng
