/*
 * Edits a mono float buffer in place, turning times in seconds into sample counts with the
 * signal's rate. Mix and a non-circular Echo can lengthen the buffer; the other edits keep its
 * size. Circular modes keep the length and carry sound from the end into the start. Nothing clips,
 * so levels may pass 1 until NormalizeTo is called, which belongs after the other edits.
 */
#include "soundgen/Signal.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

Signal::Signal(int rate, double seconds) : rate_(rate), samples_(size_t(std::lround(std::max(0.0, seconds) * rate)), 0.0f) {}

void Signal::Mix(const Signal& other, double at, float gain, bool circular) {
    long start = std::lround(at * rate_);
    if (circular) {
        const long n = long(samples_.size());
        if (n == 0) return;
        // The second modulo brings negative starts into range: with n = 100, a start of -10
        // becomes 90.
        long i = ((start % n) + n) % n;
        for (float s : other.samples_) {
            samples_[size_t(i)] += gain * s;
            if (++i == n) i = 0;
        }
        return;
    }
    start = std::max(0L, start);
    if (size_t(start) + other.size() > samples_.size()) samples_.resize(size_t(start) + other.size(), 0.0f);
    for (size_t i = 0; i < other.size(); i++) samples_[size_t(start) + i] += gain * other.samples_[i];
}

float Signal::Peak() const {
    float p = 0;
    for (float s : samples_) p = std::max(p, std::fabs(s));
    return p;
}

void Signal::Scale(float gain) {
    for (float& s : samples_) s *= gain;
}

void Signal::NormalizeTo(double dbfs) {
    float p = Peak();
    // Silence is left alone, avoiding a division by zero. A target of -6 dBFS gives a peak of
    // about 0.5.
    if (p > 0) Scale(float(std::pow(10.0, dbfs / 20.0) / p));
}

void Signal::FadeIn(double seconds) {
    size_t n = std::min(samples_.size(), size_t(seconds * rate_));
    for (size_t i = 0; i < n; i++) samples_[i] *= float(0.5 - 0.5 * std::cos(M_PI * double(i) / double(n)));
}

void Signal::FadeOut(double seconds) {
    size_t n = std::min(samples_.size(), size_t(seconds * rate_));
    size_t total = samples_.size();
    // Runs backwards from the last sample, which becomes exactly zero.
    for (size_t i = 0; i < n; i++) samples_[total - 1 - i] *= float(0.5 - 0.5 * std::cos(M_PI * double(i) / double(n)));
}

void Signal::LowPass(double hz, bool circular) {
    const float a = float(1.0 - std::exp(-2.0 * M_PI * hz / rate_));
    float y = 0;
    if (circular)  // settle on the loop's end first, so the start continues from it
        for (float s : samples_) y += a * (s - y);
    for (float& s : samples_) {
        y += a * (s - y);
        s = y;
    }
}

void Signal::HighPass(double hz, bool circular) {
    const float a = float(1.0 - std::exp(-2.0 * M_PI * hz / rate_));
    float low = 0;
    if (circular)
        for (float s : samples_) low += a * (s - low);
    for (float& s : samples_) {
        low += a * (s - low);
        // Subtracting the low-passed signal leaves the highs.
        s -= low;
    }
}

void Signal::Echo(double delay, float feedback, float wet, bool circular) {
    // At least one sample, so each echo reads an earlier value.
    const size_t d = size_t(std::max(1L, std::lround(delay * rate_)));
    const std::vector<float> dry = samples_;
    std::vector<float> y = dry;
    if (circular) {
        // Two passes round the loop: the echoes of the end land on the start.
        const size_t n = y.size();
        for (int pass = 0; pass < 2; pass++)
            for (size_t i = 0; i < n; i++) y[i] = dry[i] + feedback * y[(i + n - d % n) % n];
    } else {
        // Counts the repeats needed to fall to about a thousandth: feedback 0.25 gives 4.98 + 1,
        // cut to 5 delays. The 0.01 floor avoids the logarithm of zero.
        size_t tail = size_t(std::log(0.001) / std::log(std::max(0.01f, feedback)) + 1) * d;
        y.resize(dry.size() + tail, 0.0f);
        for (size_t i = d; i < y.size(); i++) y[i] = (i < dry.size() ? dry[i] : 0.0f) + feedback * y[i - d];
        samples_.resize(y.size(), 0.0f);
    }
    for (size_t i = 0; i < samples_.size(); i++) {
        float d0 = i < dry.size() ? dry[i] : 0.0f;
        // Only the echoes are scaled by wet; the dry sound keeps its full level.
        samples_[i] = d0 + wet * (y[i] - d0);
    }
}

}  // namespace soundgen
