/*
 * Runs batches of callbacks on a thread of its own while the submitter blocks. RunAndWait queues
 * under the mutex, and Loop runs each call unlocked and counts it.
 */
#include "standins/CallbackThread.h"

#include "engine/core/Log.h"

#include <exception>

namespace standins {

// thread_ is declared last, so the mutex, conditions and counters exist before Loop uses them.
CallbackThread::CallbackThread() : thread_([this] { Loop(); }) {}

CallbackThread::~CallbackThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

namespace {
void RunGuarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        eng::Log::Error("SDK callback failed: {}", e.what());
    } catch (...) {
        eng::Log::Error("SDK callback failed");
    }
}
}  // namespace

void CallbackThread::RunAndWait(std::vector<std::function<void()>> calls) {
    if (calls.empty()) return;
    // Waiting here would block the one thread that can finish the batch.
    if (OnThisThread()) {
        for (auto& c : calls) RunGuarded(c);
        return;
    }
    std::unique_lock lock(mutex_);
    for (auto& c : calls) queue_.push_back(std::move(c));
    submitted_ += calls.size();
    // With 5 submitted before and a batch of 3, the wait ends when finished_ reaches 8.
    const uint64_t target = submitted_;
    wake_.notify_one();
    done_.wait(lock, [&] { return finished_ >= target; });
}

void CallbackThread::Loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        // Stopping alone does not end the loop: calls still queued run first.
        if (queue_.empty()) return;  // stopping, nothing left
        auto fn = std::move(queue_.front());
        queue_.pop_front();
        // Unlocked, so the callback can let others queue meanwhile.
        lock.unlock();
        RunGuarded(fn);
        lock.lock();
        finished_++;
        done_.notify_all();
    }
}

}  // namespace standins
