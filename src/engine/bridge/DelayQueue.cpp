/*
 * Holds delayed callbacks behind one mutex and runs the due ones at the start of a frame. Requests
 * from the main thread get their due time at once; those from other threads wait in a second list
 * until RunDue reads the clock for them. RunDue takes the due items out under the lock and calls
 * them after releasing it, so a callback may queue more work without a deadlock.
 */
#include "engine/bridge/DelayQueue.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {
namespace {

struct Item {
    double due;        // Time::realtimeSinceStartup at which it may run
    int64_t askedIn;   // frame of the request; the item runs in a later one
    uint64_t seq;
    std::function<void()> fn;
};
struct Incoming {
    double delay;
    uint64_t seq;
    std::function<void()> fn;
};

struct State {
    std::mutex mutex;
    std::vector<Item> timed;
    std::vector<Incoming> incoming;  // from other threads, timed at the next frame start
    uint64_t nextSeq = 1;
};
State& S() {
    static State s;
    return s;
}

// Set during static initialisation, which takes place on the thread that starts the program.
const std::thread::id gMainThread = std::this_thread::get_id();

const bool gHooked = [] {
    Engine::Get().AddHook(Engine::Hook::FrameStart, [] { DelayQueue::RunDue(); }, -100);
    return true;
}();

}  // namespace

bool DelayQueue::OnMainThread() { return std::this_thread::get_id() == gMainThread; }

void DelayQueue::After(double seconds, std::function<void()> fn) {
    if (!fn) return;
    if (!(seconds > 0)) seconds = 0;  // also catches NaN
    auto& s = S();
    const bool main = OnMainThread();
    std::lock_guard lock(s.mutex);
    // The sequence number is taken under the lock in both branches, so it orders requests across
    // the two lists.
    if (main)
        s.timed.push_back({Time::realtimeSinceStartup + seconds, Time::frameCount, s.nextSeq++, std::move(fn)});
    else
        s.incoming.push_back({seconds, s.nextSeq++, std::move(fn)});
}

void DelayQueue::RunDue() {
    auto& s = S();
    std::vector<Item> due;
    {
        std::lock_guard lock(s.mutex);
        // The current frame is stamped as the asking one, so an item moved here in frame 10 runs
        // in frame 11 at the earliest, even with no delay.
        for (auto& in : s.incoming)
            s.timed.push_back({Time::realtimeSinceStartup + in.delay, Time::frameCount, in.seq, std::move(in.fn)});
        s.incoming.clear();
        // The small tolerance absorbs rounding: with the clock at 2.0, an item due at 2.0000005 is
        // ready.
        auto ready = [](const Item& i) { return i.askedIn < Time::frameCount && i.due <= Time::realtimeSinceStartup + 1e-6; };
        // Waiting items go to the front and ready ones to the tail, which is then moved out and
        // cut off.
        auto split = std::stable_partition(s.timed.begin(), s.timed.end(), [&](const Item& i) { return !ready(i); });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(s.timed.end()));
        s.timed.erase(split, s.timed.end());
    }
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& item : due) Engine::Get().Guard("delayed platform work", item.fn);
}

size_t DelayQueue::Pending() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.timed.size() + s.incoming.size();
}

void DelayQueue::Clear() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.timed.clear();
    s.incoming.clear();
}

}  // namespace eng
