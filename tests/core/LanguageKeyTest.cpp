/*
 * Checks the table of text keys: its size, its two ends, and the rule that ties a constant's name
 * to its key. Constants expands the key list macro into pairs of name and key strings, so the
 * naming test walks the list itself and a new entry is tested without being copied here.
 */
#include "core/LanguageKey.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::string>> Constants() {
    return {
#define LANGUAGE_KEY_PAIR(name, key) {#name, key},
        BUBBLES_LANGUAGE_KEYS(LANGUAGE_KEY_PAIR)
#undef LANGUAGE_KEY_PAIR
    };
}

std::string Upper(std::string s) {
    // The cast matters: toupper is undefined for negative values, and a plain char may hold one
    // for a non-ASCII byte.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST(LanguageKeyTest, ThreeHundredTwentyConstantsOverThreeHundredNineteenKeys) {
    EXPECT_EQ(LanguageKey::Count, 320u);
    std::set<std::string_view> keys(std::begin(LanguageKey::All), std::end(LanguageKey::All));
    // One less than the count because the two SETTING_TERMS constants share a single key and the
    // set keeps one copy.
    EXPECT_EQ(keys.size(), 319u);
    EXPECT_STREQ(LanguageKey::SETTING_TERMS_OF_USE, "Setting_TermsofUse");
    EXPECT_STREQ(LanguageKey::SETTING_TERMSOFUSE, "Setting_TermsofUse");
    EXPECT_STREQ(LanguageKey::All[0].data(), "Map_btn_Under_construction");
    EXPECT_EQ(LanguageKey::All[LanguageKey::Count - 1], "SnakeLadder_ExtraRoll_Six");
}

TEST(LanguageKeyTest, EachConstantIsItsKeyInCapitalsButTheNamedExceptions) {
    const std::set<std::string> sameAsKey = {"Quit_Title", "Quit_Description", "Quit_btn_Yes", "Quit_btn_No"};
    for (const auto& [name, key] : Constants()) {
        if (name == "UNDER") EXPECT_EQ(key, "Map_btn_Under_construction");
        else if (name == "TOURNAMENT_KINGS") EXPECT_EQ(key, "Tournament_King\u2019s");
        else if (name == "SETTING_TERMS_OF_USE") EXPECT_EQ(key, "Setting_TermsofUse");
        else if (sameAsKey.count(name)) EXPECT_EQ(name, key);
        else EXPECT_EQ(name, Upper(key)) << key;
    }
    EXPECT_STREQ(LanguageKey::GETINGAME_LEVEL, "GetInGame_level");
    EXPECT_STREQ(LanguageKey::TAMBER_DOLLAR, "Tamber_Dollar");
}

}  // namespace
