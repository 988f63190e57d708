/*
 * Builds "now" as the sum of a base in epoch milliseconds, the time elapsed since that base, and
 * an offset. Elapsed time comes from the steady clock or, in virtual mode, from a counter. One
 * mutex guards all of it, so a reader never sees a new base with an old anchor.
 */
#include "engine/net/TimeSource.h"

#include "engine/core/Log.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace eng {
namespace {

using Steady = std::chrono::steady_clock;

int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct State {
    std::mutex mutex;
    int64_t baseMs = WallMs();
    Steady::time_point anchor = Steady::now();  // when baseMs was true, on the real clock
    int64_t virtualNs = 0;                      // elapsed since baseMs, on the virtual clock
    int64_t offsetMs = 0;
    bool isVirtual = false;

    // Base plus elapsed, without the offset; caller holds the mutex.
    int64_t Elapsed() const {
        if (isVirtual) return virtualNs / 1'000'000;
        return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - anchor).count();
    }
    // Both elapsed counts restart with the base, otherwise time already contained in it would be
    // added twice. The caller holds the mutex.
    void Rebase(int64_t ms) {
        baseMs = ms;
        anchor = Steady::now();
        virtualNs = 0;
    }
};

State& S() {
    static State s;
    return s;
}

bool Plausible(double seconds, const char* what) {
    // The bound also keeps one conversion within int64_t: 1e9 seconds is 1e18 ns, under the limit
    // of about 9.2e18.
    if (std::isfinite(seconds) && std::fabs(seconds) < 1e9) return true;
    Log::Warn("time: {} ignored {} seconds (not finite or over 30 years)", what, seconds);
    return false;
}

}  // namespace

int64_t TimeSource::NowMs() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.baseMs + s.Elapsed() + s.offsetMs;
}

int64_t TimeSource::NowSeconds() {
    const int64_t ms = NowMs();
    // Division truncates toward zero, so negative times are rounded down by hand: -1 ms gives
    // -(1000 / 1000) = -1, not 0.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

void TimeSource::Advance(double seconds) {
    if (!Plausible(seconds, "Advance")) return;
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.offsetMs += std::llround(seconds * 1000.0);
}

void TimeSource::SetBase(int64_t epochMs) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.Rebase(epochMs);
}

void TimeSource::SetVirtual(bool on) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.isVirtual == on) return;
    // Read before the mode flips, since Elapsed depends on it, and without the offset, which NowMs
    // adds again.
    const int64_t now = s.baseMs + s.Elapsed();
    s.isVirtual = on;
    s.Rebase(now);
}

bool TimeSource::IsVirtual() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.isVirtual;
}

void TimeSource::Step(double seconds) {
    if (!Plausible(seconds, "Step")) return;
    if (seconds < 0) {
        Log::Warn("time: Step({}) ignored, the clock does not run backwards", seconds);
        return;
    }
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.isVirtual) {
        Log::Warn("time: Step ignored on the real clock");
        return;
    }
    // Nanoseconds keep rounding small: 60 steps of 1/60 s add up to 1000 ms, where rounding each
    // to 17 ms would give 1020.
    s.virtualNs += std::llround(seconds * 1e9);
}

void TimeSource::Reset() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.isVirtual = false;
    s.offsetMs = 0;
    s.Rebase(WallMs());
}

}  // namespace eng
