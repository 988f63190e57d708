#pragma once
#include "core/JsonCodec.h"
#include "engine/core/FieldVisitor.h"
#include "events/UserData.h"

#include <nlohmann/json.hpp>

// One piece of the snake-and-ladder race: its profile and its cell (1 to 100).
class SnakePlayerData {
public:
    UserData userData;
    int index = 1;

    void Serialize(eng::FieldVisitor& v) {
        // The profile is a nested record: written out, visited as JSON, read back.
        nlohmann::json profile = JsonCodec::Write(userData);
        v.Field("userData", profile);
        JsonCodec::Read(profile, userData, "SnakePlayerData", "userData");
        v.Field("index", index);
    }
    bool operator==(const SnakePlayerData&) const = default;
};
