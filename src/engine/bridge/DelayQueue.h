#pragma once
#include <functional>
#include <string>

namespace eng {

// Work that the platform side does some time after a call: an SDK's answer, a store's
// confirmation. It runs on the main thread at the start of a frame (after the posted main-thread
// work), once `seconds` of unscaled time (virtual when headless) have passed, and never in the
// frame that asked for it. Items due in the same frame run in order of due time, then of request.
class DelayQueue {
public:
    /// Queues `fn`; safe from any thread. A request from another thread counts its delay from the
    /// start of the next frame, since only the main thread reads the frame clock.
    static void After(double seconds, std::function<void()> fn);
    /// Runs what is due; the engine's frame-start hook calls it.
    static void RunDue();
    /// Items waiting (tests).
    static size_t Pending();
    /// Drops every waiting item (tests; the clock restarts with each test).
    static void Clear();
    /// True on the thread that started the program (the engine's main thread).
    static bool OnMainThread();
};

}  // namespace eng
