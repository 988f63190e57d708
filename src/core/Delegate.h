#pragma once
#include <array>
#include <cstring>
#include <functional>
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
// A delegate made for an object keeps a plain pointer to it: the owner removes its listeners
// before it dies.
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
    }

    template <typename T, typename C>
        requires std::is_base_of_v<C, T>
    Delegate(const T* object, R (C::*method)(Args...) const)
        : call_([o = static_cast<const C*>(object), method](Args... a) -> R { return (o->*method)(std::forward<Args>(a)...); }),
          kind_(Kind::Method), target_(static_cast<const C*>(object)) {
        SetFunctionId(method);
    }

    Delegate(R (*function)(Args...)) : call_(function), kind_(function ? Kind::Function : Kind::Empty) {
        if (function) SetFunctionId(function);
    }

    template <typename F>
        requires std::is_invocable_r_v<R, F&, Args...>
    Delegate(const void* token, F&& callable) : call_(std::forward<F>(callable)), kind_(Kind::Token), target_(token) {}

    /// Calls the callback; must not be empty.
    R operator()(Args... args) const { return call_(std::forward<Args>(args)...); }
    explicit operator bool() const { return kind_ != Kind::Empty; }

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

    static bool SameType(const std::type_info* a, const std::type_info* b) {
        return a == b || (a && b && *a == *b);
    }

    std::function<R(Args...)> call_;
    Kind kind_ = Kind::Empty;
    const void* target_ = nullptr;
    const std::type_info* functionType_ = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> functionId_{};
};
