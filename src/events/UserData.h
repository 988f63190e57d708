#pragma once
#include "engine/core/FieldVisitor.h"

#include <string>
#include <vector>

// A leaderboard profile: the name shown and the avatar number ("Textures/RankPlayerIcon/Headportrait_" + icon).
class UserData {
public:
    static constexpr const char* NAME_LIST = "Excel2Json/name_AI_game";

    std::string name;
    int icon = 0;

    void Serialize(eng::FieldVisitor& v) {
        v.Field("name", name);
        v.Field("icon", icon);
    }
    bool operator==(const UserData&) const = default;

    /// The packaged rival names, read anew on every call; empty (logged) when the list is missing.
    static std::vector<UserData> LoadNameList();
    /// Takes a random entry out of `names`. An exhausted list (too short for its leaderboard) gives
    /// a numbered stand-in, logged.
    static UserData DrawName(std::vector<UserData>& names);
};
