#include "StandinFixture.h"
#include "engine/bridge/JavaBridge.h"
#include "standins/AbTestStandin.h"
#include "standins/BuyChannelStandin.h"
#include "standins/DaemonStandin.h"
#include "standins/PromotionStandin.h"
#include "standins/StatisticsStandin.h"
#include "standins/UtilStandin.h"

#include <gtest/gtest.h>

namespace {
using eng::JavaBridge;
using namespace standins;

class MakerSdkTest : public standins_test::StandinFixture {
protected:
    // Parses the file line by line. A line that is not complete JSON throws and so fails the test,
    // which makes the one-object-per-line format part of what is checked.
    std::vector<nlohmann::json> StatLines() const {
        std::vector<nlohmann::json> out;
        std::istringstream in(Read("stats.jsonl"));
        std::string line;
        while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(MakerSdkTest, EveryStatisticIsOneLineOfStatsJsonl) {
    const char* cls = StatisticsStandin::kClass;
    JavaBridge::CallStatic(cls, "init");
    JavaBridge::CallStatic(cls, "upload19Statistics", true, "200");
    JavaBridge::CallStatic(cls, "upload103Statistics", 1824, "bubble_game_win", "3", "12", "");
    JavaBridge::CallStatic(cls, "upload105Statistics", 435, "ad_requst_re", "unit1", "", "2", "50", "-1");
    JavaBridge::CallStatic(cls, "upload59Statistics", "1822", "a#b", "j005", 1, "", "txn-000001", "", "", "1", "");
    // Two arguments where the method takes five: the call leaves neither a line in the file nor a
    // journal entry, so the counts below stay at four and five.
    JavaBridge::CallStatic(cls, "upload103Statistics", 1824, "bad arguments");  // refused by the bridge
    auto lines = StatLines();
    // An ASSERT, since the lines are indexed directly afterwards.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["protocol"], 19);
    EXPECT_EQ(lines[0]["isNewUser"], true);
    EXPECT_EQ(lines[1]["protocol"], 103);
    EXPECT_EQ(lines[1]["operationCode"], "bubble_game_win");
    EXPECT_EQ(lines[1]["tab"], "12");
    // An empty argument is written as an empty text, not dropped, so a reader finds the same keys
    // in every line of a protocol.
    EXPECT_EQ(lines[1]["entrance"], "");
    EXPECT_EQ(lines[2]["result"], "-1");
    EXPECT_EQ(lines[3]["funId"], "1822");
    EXPECT_EQ(lines[3]["position"], "txn-000001");
    for (auto& l : lines) EXPECT_TRUE(l["time"].is_number_integer());
    // init is journaled but writes no statistic, which is why this count is one higher than the
    // number of lines.
    EXPECT_EQ(eng::Journal::Find(cls).size(), 5u) << "init and the four uploads";
}

TEST_F(MakerSdkTest, AbTestAnswersItsFetchWithTheConfiguredValues) {
    // The answer is due after 0.5 seconds: the checks below look at 0.45, where nothing has come,
    // and at 0.55, where it has.
    Settings(R"({"abtest": {"answerSeconds": 0.5, "values": {"difficulty_number": "009b"}}})");
    auto* r = MakeReceiver("ABTestManager", {"OnFetchFinish"});
    const char* cls = AbTestStandin::kClass;
    JavaBridge::CallStatic(cls, "init", 348, 435);
    // The bridge looks methods up by this text, so its spelling has to stay as it is. The first
    // two arguments name the object and method that receive the answer.
    JavaBridge::CallStatic(cls, "fectch", "ABTestManager", "OnFetchFinish", std::vector<int>{747, 724}, 0, "organic");
    EXPECT_FALSE(JavaBridge::CallStatic<bool>(cls, "containsKey", "difficulty_number")) << "nothing before the answer";
    Seconds(0.45);
    EXPECT_TRUE(r->got.empty());
    Seconds(0.1);
    EXPECT_EQ(r->Texts("OnFetchFinish"), std::vector<std::string>{"1"});
    EXPECT_TRUE(JavaBridge::CallStatic<bool>(cls, "containsKey", "difficulty_number"));
    // The value comes back as the text that was configured, leading zeros included.
    EXPECT_EQ(JavaBridge::CallStatic<std::string>(cls, "getStringCfgValue", "difficulty_number"), "009b");
    EXPECT_FALSE(JavaBridge::CallStatic<bool>(cls, "containsKey", "function_switch"));
    // A missing key gives null rather than an empty text, so the result is taken as a JavaValue
    // that can be asked for it.
    EXPECT_TRUE(JavaBridge::CallStatic<eng::JavaValue>(cls, "getStringCfgValue", "function_switch").isNull());
}

// Both failures look the same to the caller: the answer is still sent, as "0", and no key becomes
// available.
TEST_F(MakerSdkTest, AbTestFailuresAnswerWithoutValues) {
    struct Case {
        const char* name;
        const char* settings;
        bool init;
    };
    const Case cases[] = {
        {"configured failure", R"({"abtest": {"answer": "0"}})", true},
        {"fetch before init", "{}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases make a receiver under the same name, so the one from the previous case is
        // removed first.
        eng::Engine::Get().DestroyAll();
        Settings(c.settings);
        auto* r = MakeReceiver("ABTestManager", {"OnFetchFinish"});
        if (c.init) JavaBridge::CallStatic(AbTestStandin::kClass, "init", 348, 435);
        JavaBridge::CallStatic(AbTestStandin::kClass, "fectch", "ABTestManager", "OnFetchFinish", std::vector<int>{747}, 0, "");
        Seconds(1);
        EXPECT_EQ(r->Texts("OnFetchFinish"), std::vector<std::string>{"0"});
        EXPECT_FALSE(JavaBridge::CallStatic<bool>(AbTestStandin::kClass, "containsKey", "function_switch"));
    }
}

TEST_F(MakerSdkTest, BuyChannelAnswersAfterAnInitWithBothKeys) {
    eng::Log::ResetCounts();
    Settings(R"({"buy": {"channel": "xiaomi", "campaign": "from file", "userType": 2}})");
    // The flag beats the settings file for the same value: the campaign read below is the flag's,
    // not "from file", while channel and user type still come from the file.
    StandinSettings::ApplyFlag("campaign", "bubble_ppelv20us");
    Standins::Reset();
    const char* cls = BuyChannelStandin::kClass;
    EXPECT_EQ(JavaBridge::CallStatic<int>(cls, "getUserType"), -1) << "not classified before init";
    EXPECT_EQ(JavaBridge::CallStatic<std::string>(cls, "getChannel"), "");
    // The product key is empty here and the access key is not, which shows that one missing key is
    // enough to refuse the init. The user type stays -1 until the complete init further down.
    JavaBridge::CallStatic(cls, "init", 1821, "348", "", "ACCESS-0123456789", false);
    EXPECT_EQ(JavaBridge::CallStatic<int>(cls, "getUserType"), -1) << "an init without its product key does not take";
    EXPECT_TRUE(eng::Log::Contains("init without a product key or access key"));
    JavaBridge::CallStatic(cls, "init", 1821, "348", "PRODUCT-0123456789", "ACCESS-0123456789", false);
    EXPECT_EQ(JavaBridge::CallStatic<std::string>(cls, "getChannel"), "xiaomi");
    EXPECT_EQ(JavaBridge::CallStatic<std::string>(cls, "getChannelCampaign"), "bubble_ppelv20us");
    EXPECT_EQ(JavaBridge::CallStatic<int>(cls, "getUserType"), 2);
    JavaBridge::CallStatic(cls, "afStaitistic", "", "", "self_buy");
    EXPECT_EQ(eng::Journal::Find(cls, "afStaitistic").back().args["eventType"], "self_buy");
}

// The journal keeps an argument's name but replaces a secret value with "***"; ordinary arguments
// such as cid remain readable.
TEST_F(MakerSdkTest, SecretsNeverReachTheJournalOrTheLog) {
    JavaBridge::CallStatic(BuyChannelStandin::kClass, "init", 1821, "348", "PRODUCTKEYVALUE", "ACCESSKEYVALUE", false);
    JavaBridge::CallStatic("com.vyx.companysdk.tambersdk.VyxTamberSDK", "init", "348", "340", 435, 0, "APIKEYVALUE",
                           "APISECRETVALUE", true, false, "UPLOADKEYVALUE", "UPLOADSECRETVALUE");
    auto buy = eng::Journal::Find(BuyChannelStandin::kClass, "init");
    ASSERT_EQ(buy.size(), 1u);
    EXPECT_EQ(buy[0].args["productKey"], "***");
    EXPECT_EQ(buy[0].args["accessKey"], "***");
    EXPECT_EQ(buy[0].args["cid"], "348");
    // The whole journal is searched as text, so a key would be found under any argument name and
    // in any entry, not just in the two fields checked above.
    const std::string journal = eng::Journal::ToJson().dump();
    std::string log;
    for (auto& l : eng::Log::Recent()) log += l + "\n";
    // All six are distinctive texts passed in the two init calls, so a match can only come from
    // those calls.
    for (const char* secret : {"PRODUCTKEYVALUE", "ACCESSKEYVALUE", "APIKEYVALUE", "APISECRETVALUE", "UPLOADKEYVALUE", "UPLOADSECRETVALUE"}) {
        EXPECT_EQ(journal.find(secret), std::string::npos) << secret;
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
}

// Reading the flag uses it up: with the setting on, the first read gives true and the second
// false. Without the setting it is false from the start.
TEST_F(MakerSdkTest, PromotionFlagIsTrueOnceForALaunchThroughItsDialog) {
    const char* cls = PromotionStandin::kClass;
    EXPECT_FALSE(JavaBridge::CallStatic<bool>(cls, "GetEnterGameByRecommenDialogFlagAndConsumeIt"));
    Settings(R"({"promotion": {"enteredThroughDialog": true}})");
    EXPECT_TRUE(JavaBridge::CallStatic<bool>(cls, "GetEnterGameByRecommenDialogFlagAndConsumeIt"));
    EXPECT_FALSE(JavaBridge::CallStatic<bool>(cls, "GetEnterGameByRecommenDialogFlagAndConsumeIt"));
    JavaBridge::CallStatic(cls, "SetRecommenDialogShowIntervalTime1", 1440);
    JavaBridge::CallStatic(cls, "SetRecommenDialogShowIntervalTime2", 2880);
    // The two intervals are stored separately, so setting the second must not overwrite the first.
    EXPECT_EQ(PromotionStandin::IntervalMinutes(1), 1440);
    EXPECT_EQ(PromotionStandin::IntervalMinutes(2), 2880);
    JavaBridge::CallStatic(DaemonStandin::kClass, "SetFunction", "FunctionKeyRecommenDialog", true);
    EXPECT_TRUE(DaemonStandin::IsOn("FunctionKeyRecommenDialog"));
    JavaBridge::CallStatic(DaemonStandin::kClass, "SetFunction", "FunctionKeyRecommenDialog", false);
    EXPECT_FALSE(DaemonStandin::IsOn("FunctionKeyRecommenDialog"));
    // back() picks the latest of the two SetFunction calls.
    EXPECT_EQ(eng::Journal::Find(DaemonStandin::kClass, "SetFunction").back().args["function"], "FunctionKeyRecommenDialog");
}

// The body is put together as message, blank line, common info and then the level text, after
// which everything is percent-encoded: a space becomes %20, "&" becomes %26 and a line break %0A.
// An unencoded "&" would end the body and start a new mail field.
TEST_F(MakerSdkTest, FeedbackMailBecomesAnEncodedMailtoLink) {
    JavaBridge::CallStatic(UtilStandin::kClass, "sendEmailWithCustomCommonInfo", "help@example.org", "Feedback (Android)", "Level 12",
                           "Tell us & more", "Info");
    // The link is checked through the journal entry of the URL opener, so no mail program is
    // needed.
    auto opened = eng::Journal::Find("UrlOpener", "Open");
    ASSERT_EQ(opened.size(), 1u);
    const std::string url = opened[0].args["url"];
    // rfind with position 0 matches only at the start, so this is a prefix test and leaves open
    // what may follow the level text. The check for spaces below covers the rest of the link.
    EXPECT_EQ(url.rfind("mailto:help@example.org?subject=Feedback%20%28Android%29&body=Tell%20us%20%26%20more%0A%0AInfo%0ALevel%2012", 0), 0u)
        << url;
    EXPECT_EQ(url.find(' '), std::string::npos);
}

}  // namespace
