#pragma once
#include "ui/Message.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class GameObject;
}

// What the runner knows of the dialogs that are not scene layers: how each dialog class with a
// static Show is opened from a Message (each class registers how the message fills its arguments),
// and which dialogs live outside the layer stack (the exit confirmation, the in-level toast).
class DialogRegistry {
public:
    /// Opens the dialog from a message; false when it could not be shown.
    using ShowFn = std::function<bool(const Message& msg)>;
    /// The dialog's object while it shows, else null.
    using ShownFn = std::function<eng::GameObject*()>;

    static void Register(const std::string& name, ShowFn show);
    /// The opener of that class name, or null.
    static const ShowFn* Find(const std::string& name);
    static std::vector<std::string> Names();

    static void AddOutsideStack(const std::string& name, ShownFn shown);
    /// The dialogs outside the stack that show now, by name.
    static std::vector<std::pair<std::string, eng::GameObject*>> ShownOutsideStack();
};
