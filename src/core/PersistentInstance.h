#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <mutex>

// The single component of a class that lives for the whole run, on a root object kept across scene
// loads. Get makes it on first use, under the class's lock, on a new root object named after the
// class; a copy placed in a scene takes the place from its Awake (Adopt). Once that object is gone
// (only a test tears everything down) the next use makes a fresh one. T's creation must not ask for
// its own instance again.
template <typename T>
class PersistentInstance {
public:
    static T* Get(const char* objectName) {
        std::lock_guard lock(mutex_);
        if (!instance_) {
            auto* go = eng::GameObject::Create(objectName);
            eng::GameObject::DontDestroyOnLoad(go);
            instance_ = go->AddComponent<T>();
        }
        return instance_.get();
    }
    /// The instance, or null while none lives; makes nothing.
    static T* Current() { return instance_.get(); }
    /// From a copy's Awake: the copy becomes the instance when none lives (or always, with `replace`)
    /// and its root is kept across scene loads. False when another copy keeps the place.
    static bool Adopt(T* self, bool replace = false) {
        if (instance_ && instance_.get() != self && !replace) return false;
        instance_ = self;
        eng::GameObject* root = self->gameObject();
        while (root->parent()) root = root->parent();
        eng::GameObject::DontDestroyOnLoad(root);
        return true;
    }
    /// From OnDestroy: the place is free again when `self` held it.
    static void Release(const T* self) {
        if (instance_.get() == self) instance_.reset();
    }

private:
    static inline std::mutex mutex_;
    static inline eng::Ref<T> instance_;
};
