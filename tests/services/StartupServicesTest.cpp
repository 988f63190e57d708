#include "ServicesFixture.h"
#include "core/PrefsKeyDef.h"
#include "services/ABTestManager.h"
#include "services/ABTestRemoteConfig.h"
#include "services/VyxProcessDaemonInterfaces.h"
#include "services/VyxRecommenDialog.h"
#include "services/VyxRecommenDialogInterfaces.h"
#include "standins/DaemonStandin.h"

namespace {
using services_test::ServicesFixture;

class StartupServicesTest : public ServicesFixture {};

TEST_F(StartupServicesTest, FirstSuccessfulAbAnswerFixesTheVariant) {
    dir.Write("standins.json", R"({"abtest": {"values": {"difficulty_number": "009b", "function_switch": "0"}}})");
    Fresh();
    ABTestRemoteConfig::InitABTest();
    Run(2.9);
    EXPECT_TRUE(eng::Journal::Find(CompanySDKInterfaces::ABTest::kClass, "fectch").empty());  // the first fetch waits 3 s
    Run(1);
    ASSERT_EQ(eng::Journal::Find(CompanySDKInterfaces::ABTest::kClass, "fectch").size(), 1u);
    // The variant is stored as an index: "009b" gives 1, and -1 here would mean that nothing was
    // stored.
    EXPECT_EQ(Prefs::Instance().GetInt(PrefsKeyDef::ABTestValueKey, -1), 1);
    EXPECT_FALSE(ABTestRemoteConfig::CanShowVideoCount());
    EXPECT_EQ(ABTestRemoteConfig::GetLevelOrder(), 0);  // the variant selects nothing

    // A later start whose answer names the first variant keeps the stored one.
    dir.Write("standins.json", R"({"abtest": {"values": {"difficulty_number": "009a"}}})");
    // Not Fresh, which would wipe the store and with it the variant this second start has to find.
    eng::Engine::Get().DestroyAll();
    standins::Standins::Reset();
    ABTestRemoteConfig::InitABTest();
    Run(4);
    EXPECT_EQ(ABTestManager::Instance()->GetStringValue(ABTestRemoteConfig::LevelOrderTag), "009a");
    EXPECT_EQ(Prefs::Instance().GetInt(PrefsKeyDef::ABTestValueKey, -1), 1);
    EXPECT_TRUE(ABTestRemoteConfig::CanShowVideoCount());  // the answer lacked it: back to the default 1
}

TEST_F(StartupServicesTest, CrossPromotionCallsBackOnlyForALaunchThroughItsDialog) {
    for (bool entered : {false, true}) {
        SCOPED_TRACE(entered);
        dir.Write("standins.json", std::string(R"({"promotion": {"enteredThroughDialog": )") + (entered ? "true" : "false") + "}}");
        Fresh();
        int calls = 0;
        VyxRecommenDialog::Instance()->Init([&] { calls++; });
        // 25 seconds take in the beats at 0, 10 and 20 and stop before one at 30.
        Run(25);
        EXPECT_EQ(calls, entered ? 1 : 0);
        EXPECT_EQ(eng::Journal::Find(VyxRecommenDialogInterfaces::kClass, "HeartBeat").size(), 3u);  // at once, 10 s, 20 s
        const auto funId = Calls(VyxRecommenDialogInterfaces::kClass, "Set103ProtocolFunID");
        ASSERT_EQ(funId.size(), 1u);
        // The id is text here, while the statistics calls carry the same 1824 as a number.
        EXPECT_EQ(funId[0]["funId"], "1824");
    }
}

TEST_F(StartupServicesTest, DaemonSwitchReachesTheService) {
    VyxProcessDaemonInterfaces::SetFunction(VyxProcessDaemonInterfaces::FunctionKeyRecommenDialog, true);
    EXPECT_TRUE(standins::DaemonStandin::IsOn("FunctionKeyRecommenDialog"));
    // Switched off after being on, so the result cannot be just the initial state.
    VyxProcessDaemonInterfaces::SetFunction(VyxProcessDaemonInterfaces::FunctionKeyRecommenDialog, false);
    EXPECT_FALSE(standins::DaemonStandin::IsOn("FunctionKeyRecommenDialog"));
}

}  // namespace
