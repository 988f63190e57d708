#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

// Work handed to the main thread from other threads (HTTP completions, SDK callbacks).
// Posted work runs at the start of the next frame, never inside the frame that posted it.
class MainThread {
public:
    /// Queues `fn` for the main thread; safe from any thread.
    static void Post(std::function<void()> fn);
    /// Runs everything posted before this call; called once per frame by the engine.
    static void Drain();
    /// Number of items waiting (for tests).
    static size_t Pending();
};

}  // namespace eng
