/*
 * Turns JSON text into a Message, one key at a time, so a bad value costs only its own field and
 * the rest is still read.
 */
#include "ui/Message.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <climits>

namespace {
void ReadInt(const nlohmann::json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (it->is_number_integer()) {
        // Read wide and then range-checked: 3000000000 is logged and leaves the field as it was,
        // not cut down to an int.
        long long v = it->get<long long>();
        if (v >= INT_MIN && v <= INT_MAX) {
            out = int(v);
            return;
        }
    }
    eng::Log::Warn("message: \"{}\" is not an integer: {}", key, it->dump());
}
}  // namespace

std::optional<Message> Message::Obtain(const std::string& text) {
    // With false as the last argument, malformed text gives a discarded value instead of an
    // exception.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        eng::Log::Warn("message: not a JSON object, ignored: {}", text.substr(0, 200));
        return std::nullopt;
    }
    Message m;
    ReadInt(j, "what", m.what);
    ReadInt(j, "arg1", m.arg1);
    ReadInt(j, "arg2", m.arg2);
    if (auto it = j.find("extra"); it != j.end() && !it->is_null()) {
        if (it->is_string()) m.extra = it->get<std::string>();
        else eng::Log::Warn("message: \"extra\" is not a string: {}", it->dump());
    }
    return m;
}
