#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <mutex>

// The single component of an event class: made on first use, under the class's lock, on a new root
// object named after the class that is kept across scene loads. Once that object is gone (only a
// test tears everything down) the next use makes a fresh one. T's creation must not ask for its own
// instance again.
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

private:
    static inline std::mutex mutex_;
    static inline eng::Ref<T> instance_;
};
