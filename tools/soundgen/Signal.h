#pragma once
#include <cstddef>
#include <vector>

namespace soundgen {

// Mono samples in -1..1 at a fixed rate, with the few edits the recipes need.
// "circular" variants treat the buffer as one period of a loop, so its end flows into its start.
class Signal {
public:
    explicit Signal(int rate = 44100, double seconds = 0);

    int rate() const { return rate_; }
    size_t size() const { return samples_.size(); }
    double seconds() const { return double(samples_.size()) / rate_; }
    float& operator[](size_t i) { return samples_[i]; }
    float operator[](size_t i) const { return samples_[i]; }
    const std::vector<float>& samples() const { return samples_; }
    std::vector<float>& samples() { return samples_; }

    /// Adds `other` (same rate) from `at` seconds on, scaled by gain; grows to fit, or wraps round when circular.
    void Mix(const Signal& other, double at, float gain = 1, bool circular = false);
    float Peak() const;
    void Scale(float gain);
    /// Scales so the peak sits at `dbfs` (e.g. -3).
    void NormalizeTo(double dbfs);
    /// Raised-cosine ramps at the start and end.
    void FadeIn(double seconds);
    void FadeOut(double seconds);
    /// One-pole filters.
    void LowPass(double hz, bool circular = false);
    void HighPass(double hz, bool circular = false);
    /// Feedback echo: delay in seconds, feedback 0..1, wet level of the echoes.
    void Echo(double delay, float feedback, float wet, bool circular = false);

private:
    int rate_;
    std::vector<float> samples_;
};

}  // namespace soundgen
