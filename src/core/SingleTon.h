#pragma once
#include <memory>
#include <mutex>

// Base of the plain single-instance controllers: the one T, made on first use under the class's
// lock, lives for the whole process. T makes its constructor reachable to SingleTon<T>.
template <typename T>
class SingleTon {
public:
    static T& Instance() {
        if (!instance_) {
            std::lock_guard lock(lock_);
            if (!instance_) instance_.reset(new T());
        }
        return *instance_;
    }

protected:
    SingleTon() = default;
    ~SingleTon() = default;

private:
    static inline std::unique_ptr<T> instance_;
    static inline std::mutex lock_;
};
