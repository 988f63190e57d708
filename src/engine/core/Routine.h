#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace eng {

// What a suspended routine waits for before it is resumed.
struct RoutineWait {
    enum class Kind { None, Frame, Seconds, Realtime, EndOfFrame, FixedUpdate, Until, While, Child };
    Kind kind = Kind::None;
    double until = 0;            ///< Seconds: scaled time; Realtime: realtime
    long long frame = 0;         ///< frame in which the wait began (a wait never ends in its own frame)
    std::function<bool()> pred;  ///< Until / While
};

// A timed sequence: a C++20 coroutine started on a Behaviour and resumed by the engine.
// It runs at once up to its first wait. Parameters go by value; a capturing lambda must never be the
// coroutine, and with g++ 12 no capturing lambda may be built inside a co_await expression.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        std::coroutine_handle<promise_type> child;   ///< nested routine being awaited
        std::coroutine_handle<promise_type> parent;  ///< routine awaiting this one

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return bool(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

    // Awaiting a routine runs it as a nested step: the awaiting routine resumes when it ends,
    // and an exception inside it surfaces in the awaiting one.
    struct ChildAwaiter {
        Routine& child;
        bool await_ready() const noexcept { return child.done(); }
        void await_suspend(Handle parent) noexcept {
            parent.promise().wait = {RoutineWait::Kind::Child, 0, 0, {}};
            parent.promise().child = child.h_;
            child.h_.promise().parent = parent;
        }
        void await_resume() {
            if (child.h_) {
                child.h_.promise().parent = {};
                if (auto e = child.h_.promise().error) {
                    child.h_.promise().error = nullptr;
                    std::rethrow_exception(e);
                }
            }
        }
    };
    ChildAwaiter operator co_await() & { return {*this}; }
    ChildAwaiter operator co_await() && { return {*this}; }

private:
    Handle h_;
};

namespace detail {
long long CurrentFrame();
double CurrentTime();
double CurrentRealtime();
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        wait.frame = CurrentFrame();
        h.promise().wait = std::move(wait);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes on the first frame whose scaled time reaches now + seconds (never in the same frame).
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
    return {{RoutineWait::Kind::Seconds, detail::CurrentTime() + seconds, 0, {}}};
}
/// Like WaitForSeconds on unscaled real time.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {{RoutineWait::Kind::Realtime, detail::CurrentRealtime() + seconds, 0, {}}};
}
/// Resumes in the next frame's routine step.
inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::Frame, 0, 0, {}}}; }
/// Resumes after this frame's render.
inline detail::WaitAwaiter WaitForEndOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0, 0, {}}}; }
/// Resumes after the next physics step.
inline detail::WaitAwaiter WaitForFixedUpdate() { return {{RoutineWait::Kind::FixedUpdate, 0, 0, {}}}; }
/// Resumes in the first routine step (from the next frame on) in which pred() is true.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) {
    return {{RoutineWait::Kind::Until, 0, 0, std::move(pred)}};
}
/// Resumes in the first routine step (from the next frame on) in which pred() is false.
inline detail::WaitAwaiter WaitWhile(std::function<bool()> pred) {
    return {{RoutineWait::Kind::While, 0, 0, std::move(pred)}};
}

}  // namespace eng
