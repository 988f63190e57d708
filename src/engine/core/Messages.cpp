/*
 * Calls a method on an object found by name, either at once or through the main-thread queue.
 * Failures are logged as warnings.
 */
#include "engine/core/Messages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace eng {

void Messages::Send(const std::string& objectName, const std::string& method, const std::string& arg) {
    // Captures copies, since the caller's strings may be gone when the task runs. Nobody receives
    // Deliver's result here, so its warnings are the only sign of failure.
    MainThread::Post([objectName, method, arg] { Deliver(objectName, method, arg); });
}

bool Messages::Deliver(const std::string& objectName, const std::string& method, const std::string& arg) {
    GameObject* g = GameObject::FindGlobal(objectName);
    if (!g) {
        Log::Warn("message {}.{}: no active object named {}", objectName, method, objectName);
        return false;
    }
    if (!g->SendMessage(method, arg)) {
        Log::Warn("message {}.{}: the object has no such method", objectName, method);
        return false;
    }
    return true;
}

}  // namespace eng
