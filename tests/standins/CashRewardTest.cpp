#include "StandinFixture.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/core/Resources.h"
#include "standins/CashRewardStandin.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {
using eng::JavaBridge;
using eng::JavaValue;
using standins::CashRewardStandin;
const char* kCls = CashRewardStandin::kClass;
// Holds every callback name the tests below hand to the bridge, so one receiver can record all of
// them.
const std::vector<std::string> kAnswers{"OnUpdateUserInfoFinish", "OnLaunchEventFinish", "OnConsumeFinish", "OnRedeemFinish",
                                        "OnUpdateGoodsInfoFinish"};

class CashRewardTest : public standins_test::StandinFixture {
protected:
    void Init() {
        JavaBridge::CallStatic(kCls, "init", "348", "340", 435, 0, "KEY", "SECRET", false, false, "KEY", "SECRET");
    }
    // The name must equal the "TamberSDK" passed in the calls, because the answer finds its
    // receiver by that text.
    standins_test::Receiver* Sdk() { return MakeReceiver("TamberSDK", kAnswers); }
};

// Readiness and answering are separate: "off" is not ready yet still answers "0", while "silent"
// is ready and never answers.
TEST_F(CashRewardTest, ModesDecideReadinessAndAnswers) {
    struct Case {
        const char* mode;
        bool ready;
        std::vector<std::string> userAnswers;
        bool cashIsNull;
    };
    const Case cases[] = {
        {"ready", true, {"1"}, false},
        {"off", false, {"0"}, true},
        {"silent", true, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        eng::Engine::Get().DestroyAll();
        standins::StandinSettings::ApplyFlag("cash-sdk", c.mode);
        standins::Standins::Reset();
        auto* sdk = Sdk();
        EXPECT_FALSE(JavaBridge::CallStatic<bool>(kCls, "isSDKReady")) << "not ready before init";
        Init();
        EXPECT_EQ(JavaBridge::CallStatic<bool>(kCls, "isSDKReady"), c.ready);
        JavaBridge::CallStatic(kCls, "UpdateUserInfo", "TamberSDK", "OnUpdateUserInfoFinish");
        JavaBridge::CallStatic(kCls, "launchEvent", 3, "TamberSDK", "OnLaunchEventFinish");
        EXPECT_TRUE(sdk->got.empty()) << "answers come later";
        // Long enough that the empty list expected of "silent" means no answer at all, not a late
        // one.
        Seconds(30);
        EXPECT_EQ(sdk->Texts("OnUpdateUserInfoFinish"), c.userAnswers);
        // Compares just the number of answers, since an event's text carries its reward: one
        // answer for "ready" and "off", none for "silent".
        EXPECT_EQ(sdk->Texts("OnLaunchEventFinish").size(), c.userAnswers.size());
        EXPECT_EQ(JavaBridge::CallStatic<JavaValue>(kCls, "GetCash").isNull(), c.cashIsNull);
        // -1 goes with a null cash value and means there is no account to read; 0 is a real, empty
        // coin balance.
        EXPECT_EQ(JavaBridge::CallStatic<int>(kCls, "GetCoin"), c.cashIsNull ? -1 : 0);
        EXPECT_EQ(eng::DelayQueue::Pending(), 0u) << "a silent SDK keeps no answer waiting either";
    }
    // Covers all three cases together: being off or silent is a configured mode, not something to
    // warn about.
    EXPECT_EQ(eng::Log::WarningCount() + eng::Log::ErrorCount(), 0);
}

TEST_F(CashRewardTest, AnInitWithoutItsKeysLeavesTheSdkNotReady) {
    // Same call as Init() except that the four key texts are empty, so the keys alone decide the
    // result.
    JavaBridge::CallStatic(kCls, "init", "348", "340", 435, 0, "", "", false, false, "", "");
    EXPECT_FALSE(JavaBridge::CallStatic<bool>(kCls, "isSDKReady"));
    EXPECT_EQ(eng::Log::WarningCount(), 1);
}

TEST_F(CashRewardTest, EventsPayIntoTheLocalAccount) {
    // The opening balance and the two event amounts add up to the totals below: 1.5 + 0.25 = 1.75
    // cash and 20 + 300 = 320 coins.
    Settings(R"({"cash": {"cash": 1.5, "coins": 20, "eventCash": 0.25, "eventCoins": 300, "country": "br", "currency": "R$"}})");
    auto* sdk = Sdk();
    Init();
    JavaBridge::CallStatic(kCls, "launchEvent", 0, "TamberSDK", "OnLaunchEventFinish");
    JavaBridge::CallStatic(kCls, "launchEvent", 12, "TamberSDK", "OnLaunchEventFinish");
    Seconds(1);
    // The first field is 1 for success, the second tells the kind of reward, 5 for coins and 4 for
    // cash, and the third is the amount. Both events were launched before time moved, and their
    // answers keep the order of the calls.
    EXPECT_EQ(sdk->Texts("OnLaunchEventFinish"), (std::vector<std::string>{"1,5,300", "1,4,0.25"}));
    EXPECT_EQ(JavaBridge::CallStatic<std::string>(kCls, "GetCash"), "1.75");
    EXPECT_EQ(JavaBridge::CallStatic<int>(kCls, "GetCoin"), 320);
    EXPECT_EQ(JavaBridge::CallStatic<std::string>(kCls, "getCountry"), "br");
    EXPECT_EQ(JavaBridge::CallStatic<std::string>(kCls, "GetCurrencyFlag"), "R$");

    // The account outlives the run; the starting balance only opens a new one.
    auto saved = nlohmann::json::parse(Read("cash_account.json"));
    EXPECT_DOUBLE_EQ(saved["cash"].get<double>(), 1.75);
    EXPECT_EQ(saved["coins"], 320);
    // No Init() follows this, so the balance can be read from the file without an initialised SDK.
    standins::Standins::Reset();
    EXPECT_DOUBLE_EQ(CashRewardStandin::Cash(), 1.75);
    EXPECT_EQ(CashRewardStandin::Coins(), 320);
}

// A cash amount authored in dollars is multiplied by dollarRate before it is answered and booked:
// sequence 101 has 0.10 dollars, times 5 gives 0.50, and the account goes from 1.00 to 1.50.
TEST_F(CashRewardTest, EachSequencePaysItsAmountInTheAccountsCurrency) {
    // The resource root is shared by the whole process and is put back at the end. Keep the checks
    // in between as EXPECT: a failing ASSERT would return early and leave the packaged root to
    // later tests.
    const std::string oldRoot = eng::Resources::Root();
    eng::Resources::SetRoot(BUBBLES_DATA_DIR);  // the packaged level rewards
    eng::Resources::ClearCache();
    struct Case {
        const char* flags;  // --cash-event values, joined as the command line joins repeats
        int sequence;
        const char* answer;
        double cash;  // the account after it, from 1.00 at a rate of 5
        int coins;
    };
    // Sequence 12 falls back to eventCash, and the rate applies there too: 0.25 * 5 = 1.25. An
    // answer given by flag is booked as written, without the rate, so "1,4,0.25" adds 0.25. A flag
    // answer starting with 0 is a failure and pays nothing.
    const Case cases[] = {
        {"", 101, "1,4,0.50", 1.5, 0},  // the first level reward: 0.10 dollars
        {"", 130, "1,4,2.50", 3.5, 0},  // the last: 0.50 dollars
        {"", 2, "1,4,0.10", 1.1, 0},    // a capped event: 0.02 dollars
        {"", 0, "1,5,100", 1, 100},
        {"", 12, "1,4,1.25", 2.25, 0},  // no authored amount: "eventCash"
        {"101=1,4,0.25", 101, "1,4,0.25", 1.25, 0},
        {"7=0,10010\n0=1,5,30", 0, "1,5,30", 1, 30},
        {"7=0,10010\n0=1,5,30", 7, "0,10010", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.sequence);
        eng::Engine::Get().DestroyAll();
        // The configured cash of 1 is used just when no account exists, so a file left by the
        // previous case would shift every expected balance.
        std::filesystem::remove(dir.path() / "cash_account.json");
        // An empty flags text applies nothing below, so answers set by an earlier case have to be
        // cleared here.
        standins::StandinSettings::ClearFlags();
        if (*c.flags) standins::StandinSettings::ApplyFlag("cash-event", c.flags);
        Settings(R"({"cash": {"cash": 1, "dollarRate": 5, "eventCash": 0.25}})");
        auto* sdk = Sdk();
        Init();
        JavaBridge::CallStatic(kCls, "launchEvent", c.sequence, "TamberSDK", "OnLaunchEventFinish");
        Seconds(1);
        EXPECT_EQ(sdk->Texts("OnLaunchEventFinish"), std::vector<std::string>{c.answer});
        EXPECT_DOUBLE_EQ(CashRewardStandin::Cash(), c.cash);
        EXPECT_EQ(CashRewardStandin::Coins(), c.coins);
    }
    // A flag value needs a whole number, "=", and an answer. "x" is not a number and "101" has no
    // answer part; both are rejected when the flag is applied, before any event runs.
    EXPECT_THROW(standins::StandinSettings::ApplyFlag("cash-event", "x=1,4,1"), std::invalid_argument);
    EXPECT_THROW(standins::StandinSettings::ApplyFlag("cash-event", "101"), std::invalid_argument);
    eng::Resources::SetRoot(oldRoot);
    eng::Resources::ClearCache();
}

// With eventError set, an event that would otherwise pay answers 0 followed by the configured
// code, and the balance stays untouched.
TEST_F(CashRewardTest, AConfiguredEventErrorFailsEveryEvent) {
    Settings(R"({"cash": {"eventError": 10010}})");
    auto* sdk = Sdk();
    Init();
    JavaBridge::CallStatic(kCls, "launchEvent", 1, "TamberSDK", "OnLaunchEventFinish");
    Seconds(1);
    EXPECT_EQ(sdk->Texts("OnLaunchEventFinish"), std::vector<std::string>{"0,10010"});
    EXPECT_DOUBLE_EQ(CashRewardStandin::Cash(), 0);
}

// The cases form one sequence on a single account, so their order matters and none can be moved or
// run alone.
TEST_F(CashRewardTest, ConsumeAndRedeemSpendOnlyWhatTheAccountHolds) {
    Settings(R"({"cash": {"cash": 6, "coins": 100, "goods": [
        {"id": 1, "price": "5", "pointPrice": 0, "stock": 1, "redeemWay": 2},
        {"id": 2, "price": "0", "pointPrice": 500, "stock": 5, "redeemWay": 1}]}})");
    auto* sdk = Sdk();
    Init();
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* method;
        const char* answer;
    };
    // Coins go from 100 to 60 with the first order; 70 is then too many, and so is the 500 of good
    // 2. Cash goes from 6 to 1 with the first redeem, which also takes the single piece in stock.
    // A repeated order id is refused even though 40 coins would still be there.
    const Case cases[] = {
        {"consume coins", [] { JavaBridge::CallStatic(kCls, "consume", "o-1", "40", 0, "g", 1, "TamberSDK", "OnConsumeFinish"); }, "OnConsumeFinish", "1"},
        {"same order again", [] { JavaBridge::CallStatic(kCls, "consume", "o-1", "40", 0, "g", 1, "TamberSDK", "OnConsumeFinish"); }, "OnConsumeFinish", "0"},
        {"more coins than held", [] { JavaBridge::CallStatic(kCls, "consume", "o-2", "70", 0, "g", 1, "TamberSDK", "OnConsumeFinish"); }, "OnConsumeFinish", "0"},
        {"price not a number", [] { JavaBridge::CallStatic(kCls, "consume", "o-3", "lots", 1, "g", 1, "TamberSDK", "OnConsumeFinish"); }, "OnConsumeFinish", "0"},
        {"redeem by cash", [] { JavaBridge::CallStatic(kCls, "Redeem", "TamberSDK", "OnRedeemFinish", 1, 1, "me@example.org", 0, "Me"); }, "OnRedeemFinish", "1"},
        {"out of stock", [] { JavaBridge::CallStatic(kCls, "Redeem", "TamberSDK", "OnRedeemFinish", 1, 1, "me@example.org", 0, "Me"); }, "OnRedeemFinish", "0"},
        {"too few coins", [] { JavaBridge::CallStatic(kCls, "Redeem", "TamberSDK", "OnRedeemFinish", 2, 2, "", 1, ""); }, "OnRedeemFinish", "0"},
        {"unknown good", [] { JavaBridge::CallStatic(kCls, "Redeem", "TamberSDK", "OnRedeemFinish", 77, 2, "", 1, ""); }, "OnRedeemFinish", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's answer, so that the count below proves exactly one answer per
        // call.
        sdk->got.clear();
        c.call();
        Seconds(1);
        // Must be an ASSERT, because the next lines read got[0].
        ASSERT_EQ(sdk->got.size(), 1u);
        EXPECT_EQ(sdk->got[0].method, c.method);
        EXPECT_EQ(sdk->got[0].text, c.answer);
    }
    // Refused calls must cost nothing: 6 - 5 = 1 cash and 100 - 40 = 60 coins are left after all
    // eight.
    EXPECT_DOUBLE_EQ(CashRewardStandin::Cash(), 1);
    EXPECT_EQ(CashRewardStandin::Coins(), 60);
}

// Goods are joined by "," and their fields by "|", so neither may appear inside a field: "Fast,
// safe" becomes "Fast[comma] safe" and "Coins|card" becomes "Coins card". The second good has no
// image or description, and these stay as empty fields so that later ones keep their position.
TEST_F(CashRewardTest, GoodsListUsesTheSdkFormat) {
    Settings(R"({"cash": {"goods": [{"id": 3, "type": 1, "name": "Card", "image": "a.png", "price": "5", "pointPrice": 0,
                                     "des": "Fast, safe", "stock": 2, "redeemWay": 2},
                                    {"id": 4, "type": 2, "name": "Coins|card", "price": "0", "pointPrice": 900, "stock": 1, "redeemWay": 1}]}})");
    auto* sdk = Sdk();
    Init();
    // Init alone does not make the list valid; it takes a finished updateGoodsInfo.
    EXPECT_FALSE(JavaBridge::CallStatic<bool>(kCls, "isGoodsInfoValid")) << "valid once fetched";
    JavaBridge::CallStatic(kCls, "updateGoodsInfo", "TamberSDK", "OnUpdateGoodsInfoFinish");
    Seconds(1);
    EXPECT_EQ(sdk->Texts("OnUpdateGoodsInfoFinish"), std::vector<std::string>{"1"});
    EXPECT_TRUE(JavaBridge::CallStatic<bool>(kCls, "isGoodsInfoValid"));
    EXPECT_EQ(JavaBridge::CallStatic<std::string>(kCls, "getGoodsInfo"),
              "3|1|Card|a.png|5|0|Fast[comma] safe|2|2,4|2|Coins card||0|900||1|1");
}

TEST_F(CashRewardTest, AMalformedAccountFileStartsANewAccount) {
    // One value of the wrong type discards the whole file. The readable 3 coins are not rescued,
    // which is why the test expects 0 coins next to the configured 2 cash.
    dir.Write("cash_account.json", R"({"cash": "lots", "coins": 3})");
    Settings(R"({"cash": {"cash": 2}})");
    EXPECT_DOUBLE_EQ(CashRewardStandin::Cash(), 2);
    EXPECT_EQ(CashRewardStandin::Coins(), 0);
    EXPECT_TRUE(eng::Log::Contains("a new account starts"));
}

}  // namespace
