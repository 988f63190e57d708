#pragma once
#include "core/JsonCodec.h"
#include "engine/core/FieldVisitor.h"
#include "events/UserData.h"

#include <nlohmann/json.hpp>

// One entry of a simulated leaderboard, a rival's or the player's: stars in the star-rank league and
// the best run score in the boss leaderboard; usedTimer is the growth already applied to a rival
// (minutes in the league, hours in the boss leaderboard).
class StarRankUserData {
public:
    UserData userData;
    int rank = 0;
    int starCount = 0;
    int usedTimer = 0;

    void Serialize(eng::FieldVisitor& v) {
        // The profile is a nested record: written out, visited as JSON, read back.
        nlohmann::json profile = JsonCodec::Write(userData);
        v.Field("userData", profile);
        JsonCodec::Read(profile, userData, "StarRankUserData", "userData");
        v.Field("rank", rank);
        v.Field("starCount", starCount);
        v.Field("usedTimer", usedTimer);
    }
    bool operator==(const StarRankUserData&) const = default;
};
