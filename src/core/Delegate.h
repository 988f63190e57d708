#pragma once
#include "engine/core/Ref.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

template <typename Signature>
class Delegate;

// A callable with an identity, so that a listener list can find the callback it was given again.
// Two delegates are equal when they were made
//   - for the same object and the same member function: Delegate(this, &MapNode::OnStars);
//   - from the same free function: Delegate(&OnCoins);
//   - from any callable with the same identity token: Delegate(token, [this](...) {...}).
//     The lambda itself takes no part in the comparison, so a remove can pass a fresh one; an
//     object that registers several lambdas where they must be told apart gives each its own token
//     (the address of a member, say).
// Delegates of different kinds never compare equal, nor does an empty one with a filled one.
// A delegate made for an engine object (a method of it, or with it as the token) holds the object's
// life token: once the object is destroyed the delegate is expired, calling it does nothing and the
// buses drop it. A delegate made for any other object keeps a plain pointer to it: that owner removes
// its listeners before it dies.
template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    template <typename T, typename C>
        requires std::is_base_of_v<C, T>
    Delegate(T* object, R (C::*method)(Args...))
        : call_([o = static_cast<C*>(object), method](Args... a) -> R { return (o->*method)(std::forward<Args>(a)...); }),
          kind_(Kind::Method), target_(static_cast<C*>(object)) {
        SetFunctionId(method);
        TrackLife(object);
    }

    template <typename T, typename C>
        requires std::is_base_of_v<C, T>
    Delegate(const T* object, R (C::*method)(Args...) const)
        : call_([o = static_cast<const C*>(object), method](Args... a) -> R { return (o->*method)(std::forward<Args>(a)...); }),
          kind_(Kind::Method), target_(static_cast<const C*>(object)) {
        SetFunctionId(method);
        TrackLife(object);
    }

    Delegate(R (*function)(Args...)) : call_(function), kind_(function ? Kind::Function : Kind::Empty) {
        if (function) SetFunctionId(function);
    }

    template <typename F>
        requires std::is_invocable_r_v<R, F&, Args...>
    Delegate(const void* token, F&& callable) : call_(std::forward<F>(callable)), kind_(Kind::Token), target_(token) {}

    /// An engine object as the token: the same identity as above, and the object's life is held.
    template <typename T, typename F>
        requires std::is_base_of_v<eng::Object, T> && std::is_invocable_r_v<R, F&, Args...>
    Delegate(const T* owner, F&& callable)
        : call_(std::forward<F>(callable)), kind_(Kind::Token), target_(static_cast<const void*>(owner)) {
        TrackLife(owner);
    }

    /// Calls the callback; must not be empty. An expired delegate does nothing (and gives R{}).
    R operator()(Args... args) const {
        if (expired()) {
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        return call_(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return kind_ != Kind::Empty; }
    /// Made for an engine object that is destroyed since.
    bool expired() const {
        if (!tracked_) return false;
        const auto life = life_.lock();
        return !life || !life->alive;
    }

    bool operator==(const Delegate& other) const {
        return kind_ == other.kind_ && target_ == other.target_ && SameType(functionType_, other.functionType_) &&
               functionId_ == other.functionId_;
    }

private:
    enum class Kind { Empty, Method, Function, Token };

    // A member function pointer is compared by its type and its bytes: the same method of the
    // same class always gives the same representation.
    template <typename P>
    void SetFunctionId(P pointer) {
        static_assert(sizeof(P) <= sizeof(functionId_), "function pointer larger than expected");
        std::memcpy(functionId_.data(), &pointer, sizeof(P));
        functionType_ = &typeid(P);
    }

    template <typename T>
    void TrackLife(const T* object) {
        if constexpr (std::is_base_of_v<eng::Object, T>) {
            if (object) {
                life_ = object->life();
                tracked_ = true;
            }
        }
    }

    static bool SameType(const std::type_info* a, const std::type_info* b) {
        return a == b || (a && b && *a == *b);
    }

    std::function<R(Args...)> call_;
    Kind kind_ = Kind::Empty;
    const void* target_ = nullptr;
    const std::type_info* functionType_ = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> functionId_{};
    std::weak_ptr<eng::Life> life_;
    bool tracked_ = false;
};
