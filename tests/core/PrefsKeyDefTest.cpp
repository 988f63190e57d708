/*
 * Guards the list of store keys against duplicates, empty entries and names that stray from their
 * keys. NamesAndKeys turns the key list macro into string pairs, so the tests follow the list as
 * it grows, while the fixed count makes an added or removed key show up here. Nothing is stored;
 * the keys are compared as text.
 */
#include "core/PrefsKeyDef.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::string>> NamesAndKeys() {
    return {
#define BUBBLES_TEST_KEY(name, key) {#name, key},
        BUBBLES_PREFS_KEYS(BUBBLES_TEST_KEY)
#undef BUBBLES_TEST_KEY
    };
}

TEST(PrefsKeyDefTest, HoldsEveryKeyOnce) {
    EXPECT_EQ(PrefsKeyDef::Count, 173u);
    std::set<std::string_view> seen;
    for (std::string_view key : PrefsKeyDef::All) {
        EXPECT_FALSE(key.empty());
        // Two constants with the same key would overwrite each other's value in the store, so
        // insert must report every key as new.
        EXPECT_TRUE(seen.insert(key).second) << "duplicate key " << key;
    }
    std::set<std::string> names;
    for (const auto& [name, key] : NamesAndKeys()) EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
}

// Constants are their key in upper case, but for the keys whose constant has a name of its own.
TEST(PrefsKeyDefTest, NamesAreTheKeysInUpperCase) {
    // Looked up by key, with the constant's name as the value. Prefix keys ending in an underscore
    // are here because their constants add PREFIX or PRE.
    const std::map<std::string, std::string> ownNames = {
        {"is_level_unlocked_", "IS_LEVEL_UNLOCKED_PREFIX"},
        {"level_stars_", "LEVEL_STARS_PREFIX"},
        {"level_score_", "LEVEL_SCORE_PREFIX"},
        {"level_record_", "LEVEL_RECORD_PREFIX"},
        {"level_rewardGet_", "LEVEL_REWARDGET_PREFIX"},
        {"level_complete_", "LEVEL_COMPLETE_PREFIX"},
        {"level_moves_", "LEVEL_MOVES_PREFIX"},
        {"max_challenge_in_challenge_", "MAX_CHALLENGE_IN_CHALLENGE_PREFIX"},
        {"user_get_emitter_", "USER_GET_EMITTER_PRE"},
        {"PlayerFirstEnter", "PLAYER_FIRST_ENTER"},
        {"NeedStatisticsForPlayerFirstEnter", "NEED_STATISTICS_FOR_PLAYER_FIRST_ENTER"},
        {"PlayerFirstEnterDate", "PLAYER_FIRST_ENTER_DATE"},
        {"udpate_dialog_show_date", "UPDATE_DIALOG_SHOW_DATE"},
        {"abtestvaluekey", "ABTestValueKey"},
        {"need_request_push_permission", "NEED_REQUEST_PUSH_PERMISSIONG"},
        {"need_play_map_tamber_ani", "NEED_PLAY_MAP_TAMBER_CASH_ANI"},
        {"tamber_reward_get_status_", "TAMBER_REWARD_GET_STATUS_PRE"},
        {"activity_start_time_", "ACTIVITY_START_TIME_PREFIX"},
        {"item_collect_count_", "ITEM_COLLECT_COUNT_PREFIX"},
        {"item_collect_level_", "ITEM_COLLECT_LEVEL_PREFIX"},
        {"get_hammer_level_", "GET_HAMMER_LEVEL_PREFIX"},
        {"first_max_level_flag_", "FIRST_MAX_LEVEL_FLAG_PREFIX"},
        {"sock_played_level_", "SOCK_PLAYED_LEVEL_PREFIX"},
        {"sock_item_get_count_", "SOCK_ITEM_GET_COUNT_PREFIX"},
    };
    // Keys are unique, so meeting as many exceptions as the map holds means that none is left over
    // for a key since renamed or removed.
    int ownSeen = 0;
    for (const auto& [name, key] : NamesAndKeys()) {
        auto own = ownNames.find(key);
        if (own != ownNames.end()) {
            ++ownSeen;
            EXPECT_EQ(name, own->second);
            continue;
        }
        std::string upper = key;
        // The cast keeps toupper within the range it is defined for.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(name, upper);
    }
    EXPECT_EQ(ownSeen, static_cast<int>(ownNames.size()));
}

TEST(PrefsKeyDefTest, PrefixTakesADecimalId) {
    // The number is appended as it is, without padding or a separator; the underscore belongs to
    // the prefix. An id of 0 is written out like the others.
    EXPECT_EQ(PrefsKeyDef::WithId(PrefsKeyDef::LEVEL_STARS_PREFIX, 12), "level_stars_12");
    EXPECT_EQ(PrefsKeyDef::WithId(PrefsKeyDef::IS_LEVEL_UNLOCKED_PREFIX, 10000), "is_level_unlocked_10000");
    EXPECT_EQ(PrefsKeyDef::WithId(PrefsKeyDef::USER_GET_EMITTER_PRE, 0), "user_get_emitter_0");
}

}  // namespace
