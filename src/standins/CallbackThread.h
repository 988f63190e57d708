#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace standins {

// The thread on which an SDK delivers its callbacks, as mobile SDKs do. The main thread hands a
// batch over and waits until it has run, so callbacks stay in step with the frames (a headless
// run is the same run every time) while the receiver still has to hand them to the main thread.
class CallbackThread {
public:
    CallbackThread();
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    /// Runs `calls` in order on this thread and returns when they are done (inline when already on it).
    /// A callback that throws is logged; the rest still run.
    void RunAndWait(std::vector<std::function<void()>> calls);
    bool OnThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::function<void()>> queue_;
    uint64_t submitted_ = 0, finished_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace standins
