#include "ServicesFixture.h"
#include "core/PrefsKeyDef.h"
#include "services/CompanySDKInterfacesTamber.h"
#include "services/TamberSDK.h"

#include <optional>

namespace {
using services_test::ServicesFixture;

class TamberTest : public ServicesFixture {
protected:
    // The cash-reward SDK started as the ad set-up starts it; its first refresh has come back.
    TamberSDK* StartTamber() {
        TamberHelper::InitTamber(0);
        Run(1);
        return TamberSDK::Instance();
    }
    // The cache as a previous refresh left it.
    static void CacheAccount(const std::string& cash, int coins, const std::string& country, const std::string& flag) {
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
        std::filesystem::remove(dir.path() / "cash_account.json");
        Fresh();
        TamberSDK* sdk = StartTamber();
        CacheAccount("7.25", 4, "DE", "€");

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
    sdk->UpdateUserInfo([&](bool) { second++; });  // replaces the first caller's callback
    Run(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);  // both answers arrived; the stored callback ran for the first and was forgotten

    eng::PlayerPrefs::DeleteKey(TamberSDK::KeyLocalTamberCash);
    sdk->UpdateUserInfo(nullptr);
    Run(2);
    EXPECT_EQ(TamberSDK::GetCash(), 3.0f);
    EXPECT_EQ(second, 1);
}

TEST_F(TamberTest, StartRefreshesAccountAndCurrencyWithoutCallbacks) {
    dir.Write("standins.json", R"({"cash": {"cash": 1.5, "dollarRate": 5.2, "scale": 0}})");
    Fresh();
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
        if (c.needCheck) Prefs::Instance().SetBool(PrefsKeyDef::NEED_CHECK_TAMBER, *c.needCheck);
        EXPECT_EQ(TamberHelper::CanShowTamber(), c.canShow);
    }
}

TEST_F(TamberTest, FirstStartWaitsForTheInstallToBeClassified) {
    Fresh({{"user-type", "-1"}});
    InitBuySDK();
    TamberHelper::InitTamber(-1);
    EXPECT_TRUE(Prefs::Instance().GetBool(PrefsKeyDef::NEED_CHECK_TAMBER, false));
    EXPECT_FALSE(TamberHelper::CanShowTamber());

    Fresh({{"user-type", "-1"}});  // a later start: the first entry is already marked
    Prefs::Instance().SetBool(PrefsKeyDef::PLAYER_FIRST_ENTER, false);
    TamberHelper::InitTamber(-1);
    EXPECT_FALSE(Prefs::Instance().ContainsKey(PrefsKeyDef::NEED_CHECK_TAMBER));
    EXPECT_TRUE(TamberHelper::CanShowTamber());
}

TEST_F(TamberTest, LevelCashRewardFollowsTheTableAndTheShowRule) {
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

class CashoutTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        CashoutTargetHelper::cashDatas = [] {
            return std::vector<CashoutTargetHelper::CashTarget>{{"BR", 30}, {"US", 8}, {"IN", 500}, {"US", 1000}};
        };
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
        eng::PlayerPrefs::DeleteAll();
        Cache(c.cash, c.country, c.flag);
        CashoutTargetHelper::Instance().UploadTarget();
        const auto sent = Stats("upload103Statistics");
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (!c.sent) continue;
        EXPECT_EQ(sent[0]["operationCode"], "bubble_cashout_target");
        EXPECT_EQ(sent[0]["statisticsObject"], TamberSDK::FloatText(std::stof(c.cash)));
        EXPECT_EQ(sent[0]["entrance"], c.entrance);
        EXPECT_EQ(sent[0]["tab"], c.country);
    }
}

TEST_F(CashoutTest, OneReportPerDay) {
    Cache("12.5", "US", "$");
    CashoutTargetHelper::Instance().UploadTarget();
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
