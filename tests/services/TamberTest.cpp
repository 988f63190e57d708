#include "ServicesFixture.h"
#include "core/PrefsKeyDef.h"
#include "services/CompanySDKInterfacesTamber.h"
#include "services/TamberSDK.h"

#include "core/RandomUtils.h"
#include "core/TournamentCashData.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/net/TimeSource.h"

#include <fmt/format.h>

#include <optional>
#include <set>

namespace {
using services_test::ServicesFixture;

class TamberTest : public ServicesFixture {
protected:
    // The cash-reward SDK started as the ad set-up starts it; its first refresh has come back.
    TamberSDK* StartTamber() {
        // The second of frames uses up the start's own answer; left waiting, it would take the
        // place of the first answer a test asks for.
        TamberHelper::InitTamber(0);
        Run(1);
        return TamberSDK::Instance();
    }
    // The cache as a previous refresh left it.
    static void CacheAccount(const std::string& cash, int coins, const std::string& country, const std::string& flag) {
        // Cash is kept as text and coins as an integer, so a test can also store cash that is no
        // number.
        eng::PlayerPrefs::SetString(TamberSDK::KeyLocalTamberCash, cash);
        eng::PlayerPrefs::SetInt(TamberSDK::KeyLocalTamberCoin, coins);
        eng::PlayerPrefs::SetString(TamberSDK::KeyLocalTamberCountry, country);
        eng::PlayerPrefs::SetString(TamberSDK::KeyLocalTamberCurrencyFlag, flag);
    }
};

TEST_F(TamberTest, NothingRefreshedYetReadsAsAUsPlayerWithoutCash) {
    EXPECT_EQ(TamberSDK::GetCash(), 0.0f);
    EXPECT_EQ(TamberSDK::GetCoin(), 0);
    EXPECT_EQ(TamberSDK::GetCountry(), "US");
    EXPECT_EQ(TamberSDK::GetCurrencyFlag(), "$");
    EXPECT_FALSE(CompanySDKInterfacesTamber::IsSDKReady());  // not before its init with the key pair
}

TEST_F(TamberTest, UserRefreshCachesOnlyWhatTheSdkKnows) {
    struct Case {
        const char* name;
        const char* account;  // the stand-in's "cash" settings
        bool success;
        float cash;
        int coins;
        std::string country, flag;
    };
    // A value of -1 or an empty text means the SDK does not know it, and the cached 7.25, 4, "DE"
    // and "€" stay; 0 is known and replaces them. Countries come back in capitals, "br" as "BR".
    const Case cases[] = {
        {"every value known", R"("cash": 12.5, "coins": 30, "country": "br", "currency": "R$")", true, 12.5f, 30, "BR", "R$"},
        {"negative cash and coins, empty texts", R"("cash": -1, "coins": -1, "country": "", "currency": "")", true, 7.25f, 4, "DE",
         "€"},
        {"zero cash is a value", R"("cash": 0, "coins": 0, "country": "in", "currency": "₹")", true, 0.0f, 0, "IN", "₹"},
        {"the SDK is off", R"("mode": "off", "cash": 99, "country": "br")", false, 7.25f, 4, "DE", "€"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("standins.json", std::string(R"({"cash": {)") + c.account + "}}");
        // Fresh keeps the user data folder, so the account file of the previous case has to go or
        // its balance could carry over.
        std::filesystem::remove(dir.path() / "cash_account.json");
        Fresh();
        TamberSDK* sdk = StartTamber();
        // Filled after the start, whose own refresh would otherwise overwrite it. Whatever is
        // still here at the end was left alone by the refresh under test.
        CacheAccount("7.25", 4, "DE", "€");

        // A list rather than a flag, so a second answer would show up too.
        std::vector<bool> answers;
        sdk->UpdateUserInfo([&](bool ok) { answers.push_back(ok); });
        EXPECT_TRUE(answers.empty());  // the answer comes later, as a message
        Run(2);
        EXPECT_EQ(answers, std::vector<bool>{c.success});
        EXPECT_EQ(TamberSDK::GetCash(), c.cash);
        EXPECT_EQ(TamberSDK::GetCoin(), c.coins);
        EXPECT_EQ(TamberSDK::GetCountry(), c.country);
        EXPECT_EQ(TamberSDK::GetCurrencyFlag(), c.flag);
    }
}

TEST_F(TamberTest, RefreshCallbackRunsOnceAndMayBeEmpty) {
    dir.Write("standins.json", R"({"cash": {"cash": 3, "country": "us"}})");
    Fresh();
    TamberSDK* sdk = StartTamber();
    int first = 0, second = 0;
    sdk->UpdateUserInfo([&](bool) { first++; });
    sdk->UpdateUserInfo([&](bool) { second++; });  // waits behind the first caller
    Run(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // With the cached cash gone, the 3 read below can come only from the refresh that has no
    // callback.
    eng::PlayerPrefs::DeleteKey(TamberSDK::KeyLocalTamberCash);
    sdk->UpdateUserInfo(nullptr);
    Run(2);
    EXPECT_EQ(TamberSDK::GetCash(), 3.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    sdk->OnUpdateUserInfoFinish("1");  // a late repeat: nobody waits, nothing runs
    EXPECT_EQ(first + second, 2);
}

TEST_F(TamberTest, EventAnswersAsTheSdkWritesThem) {
    using R = TamberSDK::CustomEventResult;
    struct Case {
        const char* answer;
        bool success;
        int code;  // failure
        int type;  // success
        const char* content;
    };
    // A first field of 0 is a failure and the second field its code. With 1 or 2 the second field
    // is the reward type and the third its content: "2,5,300" is a coin reward of "300".
    const Case cases[] = {
        {"0,10017", false, R::ALREADY_CONSUMED, 0, ""},
        {"2,5,300", true, 0, TamberSDK::RewardInCustomEvent::RewardTypeCoin, "300"},
        {"1,4,0.25", true, 0, TamberSDK::RewardInCustomEvent::RewardTypeCash, "0.25"},
        {"0,10010", false, R::DUPLICATED_CLAIM, 0, ""},
        // malformed: a failed event with the unknown code
        {"", false, R::UNKNOW, 0, ""},
        {"1", false, R::UNKNOW, 0, ""},
        {"1,x,3", false, R::UNKNOW, 0, ""},
        {"0", false, R::UNKNOW, 0, ""},
        {"0,abc", false, R::UNKNOW, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const auto [success, result] = TamberSDK::ParseEventAnswer(c.answer);
        EXPECT_EQ(success, c.success);
        // Only the fields that belong to the outcome are compared; the others carry no meaning for
        // it.
        if (c.success) {
            EXPECT_EQ(result.Reward.RewardType, c.type);
            EXPECT_EQ(result.Reward.RewardContent, c.content);
        } else {
            EXPECT_EQ(result.ErrorCode, c.code);
        }
    }
}

TEST_F(TamberTest, EachEventCallGetsOneAnswerInOrder) {
    dir.Write("standins.json", R"({"cash": {"cash": 1, "eventCash": 0.25}})");
    Fresh();
    TamberSDK* sdk = StartTamber();
    std::vector<std::string> got;
    // Each entry joins the caller's letter, the success flag and the content: "a", "1" and "0.25"
    // make "a10.25", and 100 for the second caller makes "b1100".
    sdk->LaunchEvent(7, [&](bool ok, const TamberSDK::CustomEventResult& r) { got.push_back("a" + std::to_string(ok) + r.Reward.RewardContent); });
    sdk->LaunchEvent(0, [&](bool ok, const TamberSDK::CustomEventResult& r) { got.push_back("b" + std::to_string(ok) + r.Reward.RewardContent); });
    EXPECT_EQ(Calls(CompanySDKInterfacesTamber::kClass, "uploadTamberStatistics").size(), 2u);  // the SDK's own statistic, per call
    Run(2);
    EXPECT_EQ(got, (std::vector<std::string>{"a10.25", "b1100"}));
    sdk->OnLaunchEventFinish("1,4,0.25");  // a third answer: logged and ignored
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(TamberTest, StartRefreshAndALevelStartEachGetTheirOwnAnswer) {
    TamberSDK* sdk = StartTamber();
    sdk->Init();  // the start-up's refresh, queued without a callback
    // Short enough that the start-up's answer is still on its way when the level start asks.
    Run(0.2);
    int levelStart = 0;
    sdk->UpdateUserInfo([&](bool) { levelStart++; });  // before the start-up's answer has come
    Run(2);
    EXPECT_EQ(levelStart, 1);
    // Two requests and two answers cancel out. An entry left behind would catch the answer meant
    // for a later caller.
    EXPECT_TRUE(sdk->OnUpdateUserInfoFinishAction.empty());
}

TEST_F(TamberTest, PageExitRunsOnceAtOneSecondOrAtTheNotification) {
    TamberSDK* sdk = StartTamber();
    int slot = 0, detail = 0;
    sdk->ShowSlot(1, [&] { slot++; });
    Run(0.5);
    sdk->OpenDetail([&] { detail++; });
    // The notification names no page, so the order of opening decides: the slot was opened first
    // and its callback runs.
    sdk->OnReceiveTamberNotification(TamberSDK::kExitNotification);  // the oldest page closes
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(detail, 0);
    // The slot opened at 0 and the detail page at 0.5, so by 1.1 the slot's timer has fired and
    // the detail's, due at 1.5, has not. The slot's timer must not run the detail callback in its
    // place; the next half second reaches 1.6.
    Run(0.6);  // the slot's own timer finds its callback gone
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(detail, 0);
    Run(0.5);
    EXPECT_EQ(detail, 1);
    sdk->OnReceiveTamberNotification(TamberSDK::kExitNotification);
    EXPECT_EQ(slot + detail, 2);
}

TEST_F(TamberTest, ConsumeSucceedsOnAnythingButZeroWithAnOrderIdFromTheRun) {
    TamberSDK* sdk = StartTamber();
    std::vector<bool> got;
    sdk->Consume("1", TamberSDK::ConsumeType::Token, "g1", 0, [&](bool ok) { got.push_back(ok); });
    sdk->Consume("1", TamberSDK::ConsumeType::Token, "g2", 0, [&](bool ok) { got.push_back(ok); });
    // Answers are matched by order: the empty one goes to "g1" and counts as success, the "0" goes
    // to "g2" and fails.
    sdk->OnConsumeFinish("");
    sdk->OnConsumeFinish("0");
    EXPECT_EQ(got, (std::vector<bool>{true, false}));

    const auto calls = Calls(CompanySDKInterfacesTamber::kClass, "consume");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]["orderId"], "***") << "an order id is tied to money: never journalled in the clear";
    const std::string order = TamberSDK::MakeOrderId();
    // The virtual clock moves only when told to, so the seconds computed here equal those in the
    // order id made just before.
    const std::string prefix = fmt::format("standin-device-{}-", eng::TimeSource::NowMs() / 1000);
    ASSERT_EQ(order.size(), prefix.size() + 6);
    EXPECT_EQ(order.substr(0, prefix.size()), prefix);
    for (char ch : order.substr(prefix.size())) EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << order;
    // The same seed at the same virtual second must give the same whole id, not just the same
    // letters.
    RandomUtils::Seed(7);
    const std::string a = TamberSDK::MakeOrderId();
    RandomUtils::Seed(7);
    EXPECT_EQ(TamberSDK::MakeOrderId(), a);  // the letters follow the run's seed
}

TEST_F(TamberTest, GoodsFillTheirRedeemSets) {
    TamberSDK* sdk = StartTamber();
    // Commas separate the items and bars their nine fields, so a comma inside a text travels as
    // "[comma]". Item 4 has too few fields, and item 5 has "z" where a number belongs.
    const auto goods = TamberSDK::ParseGoods("1|0|Card|c.png|5|0|one[comma] two|3|2,2|0|Gem|g.png|0|50|x|1|1,3|0|Odd|o.png|0|1|y|1|3,4|0|Short|s,5|0|Bad|b|1|z|d|1|0");
    ASSERT_EQ(goods.size(), 3u);  // the short item and the one with a bad number are skipped
    EXPECT_EQ(goods[0].Des, "one, two");
    EXPECT_EQ(goods[2].RedeemWay, 3);

    dir.Write("standins.json",
              R"({"cash": {"goods": [{"id": 1, "name": "Card", "price": "5", "des": "a, b", "stock": 3, "redeemWay": 2},
                                     {"id": 2, "name": "Gem", "pointPrice": 50, "stock": 1, "redeemWay": 1},
                                     {"id": 3, "name": "Odd", "stock": 1, "redeemWay": 3}]}})");
    Fresh();
    // Fresh destroys the engine's objects, so the instance is fetched again instead of being kept
    // across the new run.
    sdk = StartTamber();
    std::vector<bool> got;
    sdk->OnUpdateGoodsInfoFinish("1");  // not fetched yet: the SDK's list is not valid, the sets stay
    EXPECT_TRUE(sdk->GoodsRedeemByCash.empty());
    sdk->UpdateGoodsInfo([&](bool ok) { got.push_back(ok); });
    Run(2);
    EXPECT_EQ(got, std::vector<bool>{true});
    ASSERT_EQ(sdk->GoodsRedeemByCash.size(), 1u);
    EXPECT_EQ(sdk->GoodsRedeemByCash[0].Des, "a, b");
    // Way 2 filled the cash set and way 1 the token set, while the item with way 3 is in neither.
    // Asking for way 3 gives null and not an empty set, so a caller must check the pointer before
    // using it.
    EXPECT_EQ(sdk->GetGoodsInfo(TamberSDK::RedeemWay::Token)->size(), 1u);
    EXPECT_TRUE(sdk->GetGoodsInfo(TamberSDK::RedeemWay::All)->empty());
    EXPECT_EQ(sdk->GetGoodsInfo(3), nullptr);
}

TEST_F(TamberTest, GoodsListNotValidKeepsTheSetsAndAnswersTrue) {
    TamberSDK* sdk = StartTamber();
    // An item placed by hand: its survival shows that the set was not cleared before the list was
    // found not valid.
    sdk->GoodsRedeemByToken.push_back({.Id = 9});
    std::vector<bool> got;
    sdk->UpdateGoodsInfo([&](bool ok) { got.push_back(ok); });
    sdk->OnUpdateGoodsInfoFinish("1");  // the SDK's list is not fetched, so not valid
    // The caller gets true although no goods were read, so true does not mean that the sets are
    // new.
    EXPECT_EQ(got, std::vector<bool>{true});
    ASSERT_EQ(sdk->GoodsRedeemByToken.size(), 1u);
    EXPECT_EQ(sdk->GoodsRedeemByToken[0].Id, 9);
}

TEST_F(TamberTest, RedeemWithdrawAndRecoveryPayOnceEach) {
    dir.Write("standins.json", R"({"cash": {"cash": 10, "coins": 100, "goods": [{"id": 1, "price": "5", "pointPrice": 40, "stock": 5, "redeemWay": 0}]}})");
    Fresh();
    TamberSDK* sdk = StartTamber();
    std::vector<std::string> got;
    // Redeem, withdrawal and recovery each have their own waiting callback, so one answer cannot
    // be taken for another.
    sdk->Redeem(1, [&](bool ok) { got.push_back("r" + std::to_string(ok)); });
    sdk->WithdrawMoney(1, "me@pay", "Me", [&](bool ok) { got.push_back("w" + std::to_string(ok)); }, TamberSDK::CostType::Cash);
    sdk->UpdateGoodsRecovery([&](bool ok) { got.push_back("g" + std::to_string(ok)); });
    Run(2);
    EXPECT_EQ(got, (std::vector<std::string>{"r1", "w1", "g1"}));
    sdk->OnRedeemFinish("1");
    sdk->OnWithdrawMoneyFinish("1");
    sdk->OnUpdateGoodsRecoveryFinish("1");
    EXPECT_EQ(got.size(), 3u);  // late repeats pay nothing
    // A withdrawal reaches the SDK through the same Redeem call, as the second entry; what sets it
    // apart is the cost type and the pay account.
    const auto redeem = Calls(CompanySDKInterfacesTamber::kClass, "Redeem");
    ASSERT_EQ(redeem.size(), 2u);
    EXPECT_EQ(redeem[0]["costType"], TamberSDK::CostType::Token);
    EXPECT_EQ(redeem[1]["payAccount"], "me@pay");
    EXPECT_EQ(redeem[1]["payAccountType"], TamberSDK::PayAccountType::Alipay);
    EXPECT_TRUE(sdk->IsGoodsRecoveryValid());
    EXPECT_EQ(sdk->GetGoodsRecovery(), 0);
}

TEST_F(TamberTest, GoodsRecoveryIsA64BitNumberOrZero) {
    TamberSDK* sdk = StartTamber();
    // 12345678901 is beyond a 32-bit integer and must survive whole. The last number is beyond 64
    // bits and reads as 0 instead of the largest value, and "12.5" is refused, not cut to 12.
    const std::pair<const char*, int64_t> cases[] = {
        {"12345678901", 12345678901LL}, {"-3", -3}, {"0", 0}, {"x", 0}, {"", 0}, {"12.5", 0}, {"99999999999999999999", 0},
    };
    for (const auto& [answer, value] : cases) {
        SCOPED_TRACE(answer);
        // The handler stays registered after this iteration, so it holds its own copy of the text.
        const std::string text = answer;
        eng::JavaBridge::Register(CompanySDKInterfacesTamber::kClass, "getGoodsRecovery", {}, eng::JavaValue::Type::String,
                                  [text](const std::vector<eng::JavaValue>&) { return eng::JavaValue(text); });
        EXPECT_EQ(sdk->GetGoodsRecovery(), value);
    }
}

TEST_F(TamberTest, StartRefreshesAccountAndCurrencyWithoutCallbacks) {
    dir.Write("standins.json", R"({"cash": {"cash": 1.5, "dollarRate": 5.2, "scale": 0}})");
    Fresh();
    // No refresh is asked for by the test, so the values below come from the start alone.
    StartTamber();
    EXPECT_EQ(TamberSDK::GetCash(), 1.5f);
    EXPECT_FLOAT_EQ(TamberSDK::GetDollarCurrencyRate(), 5.2f);
    EXPECT_EQ(TamberSDK::GetScale(), 1.0f);  // a scale of 0 is not stored
}

TEST_F(TamberTest, SlotPageCallsBackOneSecondAfterOpening) {
    TamberSDK* sdk = StartTamber();
    int exits = 0;
    sdk->ShowSlot(1, [&] { exits++; });
    auto calls = Calls(CompanySDKInterfacesTamber::kClass, "showSlot");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["sceneId"], 1);
    // 0.95 and then 1.05 seconds lie on either side of the timer; the two further seconds show
    // that it does not repeat.
    Run(0.95);
    EXPECT_EQ(exits, 0);
    Run(0.1);
    EXPECT_EQ(exits, 1);
    Run(2);
    EXPECT_EQ(exits, 1);
}

TEST_F(TamberTest, CashFeaturesShowForTestUsersUncheckedPlayersOrClassifiedInstalls) {
    struct Case {
        bool debug, testUser;
        std::optional<bool> needCheck;  // none: never stored
        const char* userType;           // the buy-channel SDK's answer
        bool canShow;
    };
    // "-1" stands for an install not yet classified; 0 and 3 both count as classified. The
    // test-user switch helps only in a debug build: with the check on and "-1", debug and test
    // user together show the features, while the test user alone does not.
    const Case cases[] = {
        {false, false, std::nullopt, "-1", true}, {false, false, false, "-1", true}, {false, false, true, "-1", false},
        {false, false, true, "0", true},          {false, false, true, "3", true},   {true, true, true, "-1", true},
        {true, false, true, "-1", false},         {false, true, true, "-1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.debug << c.testUser << c.needCheck.value_or(false) << c.userType);
        Fresh({{"user-type", c.userType}});
        InitBuySDK();
        GameConfig::debug_version = c.debug;
        GameConfig::debug_tamber_user = c.testUser;
        // Left unset for the cases without a value, so that the default for a missing key is
        // tested as well.
        if (c.needCheck) Prefs::Instance().SetBool(PrefsKeyDef::NEED_CHECK_TAMBER, *c.needCheck);
        EXPECT_EQ(TamberHelper::CanShowTamber(), c.canShow);
    }
}

TEST_F(TamberTest, FirstStartWaitsForTheInstallToBeClassified) {
    Fresh({{"user-type", "-1"}});
    InitBuySDK();
    // On a first entry an unclassified install turns the check on, and the features stay hidden
    // while the type is still -1.
    TamberHelper::InitTamber(-1);
    EXPECT_TRUE(Prefs::Instance().GetBool(PrefsKeyDef::NEED_CHECK_TAMBER, false));
    EXPECT_FALSE(TamberHelper::CanShowTamber());

    Fresh({{"user-type", "-1"}});  // a later start: the first entry is already marked
    // Set before the start, because the mark decides whether the check is stored. Without the key
    // the player counts as unchecked and sees the features.
    Prefs::Instance().SetBool(PrefsKeyDef::PLAYER_FIRST_ENTER, false);
    TamberHelper::InitTamber(-1);
    EXPECT_FALSE(Prefs::Instance().ContainsKey(PrefsKeyDef::NEED_CHECK_TAMBER));
    EXPECT_TRUE(TamberHelper::CanShowTamber());
}

TEST_F(TamberTest, LevelCashRewardFollowsTheTableAndTheShowRule) {
    // The table holds level numbers from 1, the positions asked for start at 0: position 9 is
    // level 10 and valid, position 10 is level 11 and not. The doubled 10 makes no difference.
    TamberHelper::rewardLevels = [] { return std::vector<int>{3, 10, 10, 42}; };
    struct Case {
        int position;
        bool canShow;
        bool valid;
    };
    const Case cases[] = {{9, true, true}, {2, true, true}, {41, true, true}, {3, true, false},
                          {10, true, false}, {-1, true, false}, {9, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " " << c.canShow);
        Prefs::Instance().SetBool(PrefsKeyDef::NEED_CHECK_TAMBER, !c.canShow);  // no buy-channel init: unclassified
        EXPECT_EQ(TamberHelper::DidThisLevelTamberLevelRewardValid(c.position), c.valid);
    }
    TamberHelper::rewardLevels = nullptr;  // table not loaded yet
    Prefs::Instance().SetBool(PrefsKeyDef::NEED_CHECK_TAMBER, false);
    EXPECT_FALSE(TamberHelper::DidThisLevelTamberLevelRewardValid(9));
}

TEST_F(TamberTest, ACachedValueThatIsNoNumberReadsItsDefaultLoggedOncePerKey) {
    eng::PlayerPrefs::SetString(TamberSDK::KeyLocalTamberCash, "lots");
    eng::PlayerPrefs::SetString(TamberSDK::KeyLocalTamberScale, "");
    const int before = eng::Log::WarningCount();
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(TamberSDK::GetCash(), 0.0f);
        // The same unreadable text gives whichever default the caller passes, so the fallback is
        // not written into the cache.
        EXPECT_EQ(TamberSDK::GetCash(2.5f), 2.5f);
        EXPECT_EQ(TamberSDK::GetScale(), 1.0f);
    }
    // Nine reads touch two keys, so at most two warnings may appear. It is an upper bound because
    // a key reported earlier in the same process may stay silent.
    EXPECT_LE(eng::Log::WarningCount() - before, 2);
}

TEST_F(TamberTest, CashLimitOfTheCappedCountries) {
    struct Case {
        const char* country;
        const char* flag;
        const char* cash;
        bool limited;
    };
    // The caps are inclusive and depend on country and currency together: 540 in rupees or 8 in
    // dollars for "IN", 31 for "BR", 8 for "US". "DE" has none, not even with "$".
    const Case cases[] = {
        {"IN", "₹", "539.99", false}, {"IN", "₹", "540", true},    {"IN", "$", "8", true},  {"IN", "$", "7.99", false},
        {"BR", "R$", "31", true},     {"BR", "R$", "30.99", false}, {"US", "$", "8", true},  {"DE", "€", "100000", false},
        {"DE", "$", "8", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.country << " " << c.flag << " " << c.cash);
        CacheAccount(c.cash, 0, c.country, c.flag);
        EXPECT_EQ(TamberHelper::DidPlayerArriveLimitedCash(), c.limited);
    }
    eng::PlayerPrefs::DeleteAll();  // no refresh yet: a US player without cash
    EXPECT_FALSE(TamberHelper::DidPlayerArriveLimitedCash());
}

TEST_F(TamberTest, CappedEventIsOneOfTheThreeAtEverySeed) {
    for (uint64_t seed : {1u, 2u, 3u, 99u}) {
        RandomUtils::Seed(seed);
        std::set<int> seen;
        // The set must equal all three ids, so both a missing id and a foreign one fail; 200 draws
        // leave ample room for each to turn up.
        for (int i = 0; i < 200; i++) seen.insert(TamberHelper::GetLimitedCashTamberID());
        EXPECT_EQ(seen, (std::set<int>{1, 2, 3})) << seed;
    }
}

TEST_F(TamberTest, CashTexts) {
    // Below 1000 the text has two decimals, from 1000 on the fraction is cut, so 1234.99 gives
    // "1234". The choice is made before rounding, which is why 999.999 becomes "1000.00" and not
    // "1000".
    const std::pair<float, const char*> cases[] = {
        {0, "0.00"}, {0.25f, "0.25"}, {999.999f, "1000.00"}, {1000, "1000"}, {1234.99f, "1234"}, {12345.6f, "12345"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(TamberHelper::HandleTamberCashStringForDiffrentCountry(number), text) << number;
}

TEST_F(TamberTest, CurrencyGlyphsOfTheNumberFont) {
    // Builds the two-byte UTF-8 form, which holds for code points 0x80 to 0x7FF: 190 becomes the
    // bytes C2 BE.
    const auto glyph = [](char32_t cp) { return std::string{char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))}; };
    // Symbols match by exact case, so "mex$" misses the "Mex$" glyph and falls back to "$", as the
    // empty text does.
    const std::pair<const char*, std::string> cases[] = {
        {"$", "$"}, {"Mex$", glyph(190)}, {"mex$", "$"}, {"R$", glyph(166)}, {"YER", glyph(186)}, {"₫", glyph(184)},
        {"¥", glyph(165)}, {"", "$"},
    };
    for (const auto& [symbol, text] : cases) EXPECT_EQ(TamberHelper::CurrencyFlagConverter(symbol), text) << symbol;
}

TEST_F(TamberTest, CashRowOfThePlayersCountry) {
    auto& rows = TournamentCashData::Instance().cashDatas;
    // The table belongs to a shared instance that the fixture does not reset, so it is put back at
    // the end for later tests.
    const auto saved = rows;
    TournamentCashData us, br;
    us.country = "US";
    us.one = 2;
    br.country = "BR";
    br.one = 10;
    struct Case {
        std::vector<TournamentCashData> table;
        const char* country;
        const char* flag;
        const char* rowCountry;  // null: no row
        std::string glyph;
    };
    // A country without a row gets the US row together with "$", whatever its cached currency.
    // With no US row either, the row is null but the flag is still "$".
    const Case cases[] = {
        {{us, br}, "BR", "R$", "BR", TamberHelper::CurrencyFlagConverter("R$")},
        {{us, br}, "FR", "€", "US", "$"},
        {{br}, "FR", "€", nullptr, "$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        rows = c.table;
        CacheAccount("1", 0, c.country, c.flag);
        std::string flag;
        // Starts at a real row, so a null afterwards must have been written by the call.
        const TournamentCashData* data = &us;
        TamberHelper::GetCashData(flag, data);
        EXPECT_EQ(flag, c.glyph);
        if (c.rowCountry) {
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(data->country, c.rowCountry);
        } else {
            EXPECT_EQ(data, nullptr);
        }
    }
    rows = saved;
}

class CashoutTest : public ServicesFixture {
protected:
    void SetUp() override {
        // The base set-up clears both hooks, so it has to run before they are set.
        ServicesFixture::SetUp();
        CashoutTargetHelper::cashDatas = [] {
            // "US" is listed twice and the first row counts: a balance of 8 is reported, which a
            // target of 1000 would rule out.
            return std::vector<CashoutTargetHelper::CashTarget>{{"BR", 30}, {"US", 8}, {"IN", 500}, {"US", 1000}};
        };
        // Reads the member at each call, so a test changes the day by assigning today.
        CashoutTargetHelper::dateNow = [this] { return today; };
    }
    static void Cache(const std::string& cash, const std::string& country, const std::string& flag) {
        eng::PlayerPrefs::SetString(TamberSDK::KeyLocalTamberCash, cash);
        eng::PlayerPrefs::SetString(TamberSDK::KeyLocalTamberCountry, country);
        eng::PlayerPrefs::SetString(TamberSDK::KeyLocalTamberCurrencyFlag, flag);
    }
    std::string today = "11/14/2023";
};

TEST_F(CashoutTest, ReportsWhenTheBalanceReachesTheCountrysTarget) {
    struct Case {
        const char* cash;
        const char* country;
        const char* flag;
        bool sent;
        const char* entrance;  // the currency reported
    };
    const Case cases[] = {
        {"30", "BR", "R$", true, "R$"},   {"29.99", "BR", "R$", false, ""}, {"8", "US", "$", true, "$"},
        {"8", "DE", "€", true, "$"},      // no row: the US row with "$"
        {"7.5", "DE", "€", false, ""},    {"499", "IN", "₹", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cash << " " << c.country);
        eng::Journal::Clear();
        // Also removes the mark of a report already sent today, which would hold back the next
        // case.
        eng::PlayerPrefs::DeleteAll();
        Cache(c.cash, c.country, c.flag);
        CashoutTargetHelper::Instance().UploadTarget();
        const auto sent = Stats("upload103Statistics");
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (!c.sent) continue;
        EXPECT_EQ(sent[0]["operationCode"], "bubble_cashout_target");
        // Built through the same float and formatter as the report, so the comparison does not
        // depend on how the case spells the number.
        EXPECT_EQ(sent[0]["statisticsObject"], TamberSDK::FloatText(std::stof(c.cash)));
        EXPECT_EQ(sent[0]["entrance"], c.entrance);
        // The tab keeps the player's own country: for "DE" the target and the currency come from
        // the US row, the tab is still "DE".
        EXPECT_EQ(sent[0]["tab"], c.country);
    }
}

TEST_F(CashoutTest, OneReportPerDay) {
    Cache("12.5", "US", "$");
    CashoutTargetHelper::Instance().UploadTarget();
    // The second call on the same day finds the stored date and sends nothing, so the count stays
    // at 1.
    CashoutTargetHelper::Instance().UploadTarget();
    EXPECT_EQ(Codes103().size(), 1u);
    EXPECT_EQ(Prefs::Instance().GetInt(PrefsKeyDef::BUBBLE_CASHOUT_UPLOAD_COUNT, 0), 1);

    today = "11/15/2023";
    CashoutTargetHelper::Instance().UploadTarget();
    CashoutTargetHelper::Instance().UploadTarget();
    EXPECT_EQ(Codes103().size(), 2u);
    EXPECT_EQ(Prefs::Instance().GetString(PrefsKeyDef::BUBBLE_CASHOUT_UPLOAD_TIME, ""), "11/15/2023");

    Cache("1", "US", "$");  // below target: a new day's check sends nothing and counts nothing
    today = "11/16/2023";
    CashoutTargetHelper::Instance().UploadTarget();
    EXPECT_EQ(Codes103().size(), 2u);
    EXPECT_EQ(Prefs::Instance().GetInt(PrefsKeyDef::BUBBLE_CASHOUT_UPLOAD_COUNT, 0), 0);
}

}  // namespace
