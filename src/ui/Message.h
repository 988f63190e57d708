#pragma once
#include <optional>
#include <string>

// A note handed to a layer (HandleMessage) or sent by the platform side as JSON text
// {"what": 12, "arg1": 0, "arg2": 0, "extra": "..."}.
class Message {
public:
    int what = 0;
    int arg1 = 0;
    int arg2 = 0;
    std::string extra;

    /// Reads a message from a JSON object; a missing or mistyped key leaves 0 or "" (a mistyped one is
    /// logged). Text that is not a JSON object is logged and gives nothing.
    static std::optional<Message> Obtain(const std::string& text);
};
