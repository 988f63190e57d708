/*
 * A mutex-guarded queue of callables: any thread appends, and the main thread takes the whole
 * batch and runs it in posting order.
 */
#include "engine/core/MainThread.h"

#include "engine/core/Log.h"

#include <exception>

namespace eng {
namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gQueue;
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    std::lock_guard lock(gMutex);
    gQueue.push_back(std::move(fn));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(gMutex);
        // Swapped out so that tasks run without the lock. A task may then call Post without
        // deadlock, and what it posts waits for the next Drain.
        work.swap(gQueue);
    }
    for (auto& fn : work) {
        try {
            fn();
        } catch (const std::exception& e) {
            // A task that throws is logged, and the rest of the batch still runs.
            Log::Error("main-thread task failed: {}", e.what());
        }
    }
}

size_t MainThread::Pending() {
    std::lock_guard lock(gMutex);
    return gQueue.size();
}

}  // namespace eng
