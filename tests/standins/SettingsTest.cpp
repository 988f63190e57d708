#include "StandinFixture.h"
#include "engine/runner/Runner.h"

#include <gtest/gtest.h>

namespace {
using standins::StandinSettings;
using S = StandinSettings;

class SettingsTest : public standins_test::StandinFixture {};

TEST_F(SettingsTest, AMissingFileGivesTheDefaultsQuietly) {
    S s = S::Current();
    EXPECT_EQ(s.ads.mode, S::AdMode::Ready);
    EXPECT_EQ(s.purchase.mode, S::PurchaseMode::Approve);
    EXPECT_EQ(s.cash.mode, S::CashMode::Ready);
    EXPECT_EQ(s.buy.userType, 0);
    EXPECT_TRUE(s.remote.values.empty());
    EXPECT_EQ(eng::Log::WarningCount(), 0);
}

TEST_F(SettingsTest, AFileSetsWhatItNamesAndTheRestKeepsItsDefault) {
    // Numbers in remote.values are kept as text, so 7 is read back as "7".
    Settings(R"({"ads": {"mode": "fail", "loadSeconds": 2.5}, "buy": {"campaign": "spring", "userType": 3},
                 "remote": {"values": {"ad_level": 7, "app_android_version": "1.2"}},
                 "cash": {"goods": [{"id": 9, "price": "2", "stock": 1, "redeemWay": 2}]}})");
    S s = S::Current();
    EXPECT_EQ(s.ads.mode, S::AdMode::Fail);
    EXPECT_DOUBLE_EQ(s.ads.loadSeconds, 2.5);
    // The file gives ads a mode and a load time only, so this neighbour in the same section keeps
    // its default of 5.
    EXPECT_DOUBLE_EQ(s.ads.interstitialSeconds, 5);
    EXPECT_EQ(s.buy.campaign, "spring");
    EXPECT_EQ(s.buy.userType, 3);
    EXPECT_EQ(s.remote.values, (std::map<std::string, std::string>{{"ad_level", "7"}, {"app_android_version", "1.2"}}));
    ASSERT_EQ(s.cash.goods.size(), 1u);
    EXPECT_EQ(s.cash.goods[0].id, 9);
    EXPECT_EQ(eng::Log::WarningCount(), 0);
}

TEST_F(SettingsTest, BadInputIsLoggedAndFallsBack) {
    struct Case {
        const char* name;
        const char* file;
        int warnings;
        const char* logged;
    };
    // Each row holds one mistake and so expects one warning. Valid parts beside the mistake, such
    // as loadSeconds in the wrong-type row, must still take effect.
    const Case cases[] = {
        {"not JSON", "{\"ads\": {\"mode\": ", 1, "is not a JSON object"},
        {"not an object", "[1, 2]", 1, "is not a JSON object"},
        {"section of the wrong type", R"({"ads": "fail"})", 1, "\"ads\" must be an object"},
        {"field of the wrong type", R"({"ads": {"mode": 3, "loadSeconds": 2}})", 1, "ads.mode must be one of ready|never|fail"},
        {"unknown choice", R"({"purchase": {"mode": "maybe"}})", 1, "purchase.mode must be one of approve|decline|fail"},
        {"negative time", R"({"ads": {"loadSeconds": -1}})", 1, "ads.loadSeconds must not be negative"},
        {"unknown field", R"({"ads": {"lodSeconds": 1}})", 1, "unknown setting ads.lodSeconds"},
        {"unknown section", R"({"adds": {}})", 1, "unknown section \"adds\""},
        {"bad value in a map", R"({"remote": {"values": {"a": [1], "b": 2}}})", 1, "remote.values.a must be a text or a number"},
        {"bad list item", R"({"cash": {"goods": [5, {"id": 1}]}})", 1, "cash.goods[0] must be an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture resets the count once per test, so without this the warnings of earlier rows
        // would add up.
        eng::Log::ResetCounts();
        Settings(c.file);
        S s = S::Current();
        EXPECT_EQ(eng::Log::WarningCount(), c.warnings);
        EXPECT_TRUE(eng::Log::Contains(c.logged));
        EXPECT_EQ(s.ads.mode, S::AdMode::Ready);
        // Only the wrong-type row carries a valid load time, 2, next to its bad mode. The others
        // end at the default 1, including the row that asks for -1.
        EXPECT_DOUBLE_EQ(s.ads.loadSeconds, std::string(c.name) == "field of the wrong type" ? 2.0 : 1.0);
        EXPECT_EQ(s.purchase.mode, S::PurchaseMode::Approve);
    }
}

TEST_F(SettingsTest, FlagsOverTheFile) {
    Settings(R"({"ads": {"mode": "fail"}, "remote": {"values": {"ad_level": 7, "keep": "yes"}}, "buy": {"campaign": "file"}})");
    S::ApplyFlag("ads", "never");
    S::ApplyFlag("purchase", "decline");
    S::ApplyFlag("cash-sdk", "silent");
    S::ApplyFlag("campaign", "bubble_ppelv20us");
    S::ApplyFlag("user-type", "-1");
    // Pairs are split at commas and each pair at its first equals sign, so the second value is
    // 2.0=beta.
    S::ApplyFlag("remote", "ad_level=3,app_android_version=2.0=beta");
    S::ApplyFlag("remote", "extra=1");  // a second --remote adds to the first
    S s = S::Current();
    EXPECT_EQ(s.ads.mode, S::AdMode::Never);
    EXPECT_EQ(s.purchase.mode, S::PurchaseMode::Decline);
    EXPECT_EQ(s.cash.mode, S::CashMode::Silent);
    EXPECT_EQ(s.buy.campaign, "bubble_ppelv20us");
    EXPECT_EQ(s.buy.userType, -1);
    // The merge works key by key: ad_level goes from the file's 7 to the flag's 3, keep survives
    // from the file, and the other two come from the flags.
    EXPECT_EQ(s.remote.values, (std::map<std::string, std::string>{
                                   {"ad_level", "3"}, {"app_android_version", "2.0=beta"}, {"extra", "1"}, {"keep", "yes"}}));
}

TEST_F(SettingsTest, BadFlagValuesAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"ads", "sometimes"}, {"purchase", "yes"}, {"cash-sdk", "on"}, {"user-type", "two"},
        {"user-type", "3x"},  {"user-type", ""},   {"remote", "novalue"}, {"remote", "=1"},
    };
    // The cases cover unknown choices, numbers with trailing characters or no digits, and remote
    // pairs that lack an equals sign or a key.
    for (auto& [flag, value] : cases) {
        SCOPED_TRACE(std::string(flag) + " " + value);
        EXPECT_THROW(S::ApplyFlag(flag, value), std::invalid_argument);
    }
    EXPECT_EQ(S::Current().ads.mode, S::AdMode::Ready) << "a refused flag changes nothing";
}

TEST_F(SettingsTest, TheRunnerTakesTheFlags) {
    std::vector<std::string> words{"bubbles", "--headless", "--ads", "fail", "--remote", "ad_level=9", "--user-type", "4"};
    // The pointers refer to the strings' own buffers, so the word list must stay alive and
    // unchanged until Parse has returned.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    // A negative result means the command line was accepted; the refused value further down gives
    // 2.
    EXPECT_LT(eng::Runner::Parse(int(argv.size()), argv.data()), 0);
    S s = S::Current();
    EXPECT_EQ(s.ads.mode, S::AdMode::Fail);
    EXPECT_EQ(s.remote.values.at("ad_level"), "9");
    EXPECT_EQ(s.buy.userType, 4);

    std::vector<std::string> bad{"bubbles", "--purchase", "later"};
    argv.clear();
    for (auto& w : bad) argv.push_back(w.data());
    EXPECT_EQ(eng::Runner::Parse(int(argv.size()), argv.data()), 2);
}

}  // namespace
