#pragma once
#include <cstddef>
#include <memory>

namespace eng {

// Liveness token shared between an engine object and the weak handles to it.
struct Life {
    bool alive = true;
};

// Base of everything a Ref can point at: game objects and components.
class Object {
public:
    Object() : life_(std::make_shared<Life>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }
    const std::shared_ptr<Life>& life() const { return life_; }
    /// True once the object's destruction has run (it may still be in memory for this frame's teardown).
    bool IsDestroyed() const { return !life_->alive; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<Life> life_;
};

// Weak handle to an engine object: reads as empty once the object is destroyed, never dangles.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = p->life();
    }
    template <typename U>
    Ref(const Ref<U>& o) : life_(o.life_), ptr_(o.ptr_) {}

    /// The object, or null when it is gone.
    T* get() const {
        auto l = life_.lock();
        return (l && l->alive) ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { life_.reset(); ptr_ = nullptr; }
    /// A handle to the same object as a subclass, or empty when it is not one.
    template <typename U>
    Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

private:
    template <typename U> friend class Ref;
    std::weak_ptr<Life> life_;
    T* ptr_ = nullptr;
};

}  // namespace eng
