#pragma once
#include <cstdint>

namespace eng {

// Wall-clock "now" that ignores changes of the device clock: a trusted base (the wall clock read
// once at start, or a value set later) advanced by a monotonic clock, plus an offset that the
// runner's `clock +S` moves. Headless runs switch to a virtual clock that only Step advances.
// Safe from any thread.
class TimeSource {
public:
    /// Milliseconds since the Unix epoch.
    static int64_t NowMs();
    /// Whole seconds since the Unix epoch (rounded down).
    static int64_t NowSeconds();
    /// Moves "now" by `seconds` (either sign) on top of the base; what `clock +S` does.
    static void Advance(double seconds);
    /// Makes `epochMs` (e.g. a server's time) the base from here on; the offset is kept.
    static void SetBase(int64_t epochMs);
    /// Switches between the monotonic clock and the virtual one; "now" carries on from its current value.
    static void SetVirtual(bool on);
    /// True while the virtual clock is in use.
    static bool IsVirtual();
    /// Advances the virtual clock by `seconds` (>= 0); ignored with a warning on the real clock.
    static void Step(double seconds);
    /// Back to the state at start: real clock, base read from the wall clock now, no offset (tests).
    static void Reset();
};

}  // namespace eng
