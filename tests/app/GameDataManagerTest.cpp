/*
 * Boots the start-up manager against the real data folder and checks what it stores, what it
 * reports and which fallbacks it picks. A test seeds the preference store, opens the "Start" scene
 * through Boot or Restart, steps a counted number of frames, and then reads the store, the
 * manager's fields and the journal of service calls. Restart drops the objects but keeps the
 * store, which separates what happens once per install from what happens on each start. The store,
 * resource root, system language and level-count source outlive a single test, so the fixture sets
 * or saves them beforehand and puts them back or clears them afterwards.
 */
#include "app/GameDataManager.h"
#include "app/GameMain.h"
#include "core/LanguageHelper.h"
#include "core/LevelOrderData.h"
#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Journal.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/runner/Runner.h"
#include "engine/store/PlayerPrefs.h"
#include "play/LevelUtils.h"
#include "services/CompanySDKInterfaces.h"
#include "services/VyxProcessDaemonInterfaces.h"
#include "services/VyxRecommenDialogInterfaces.h"
#include "support/EngineFixture.h"
#include "ui/LayerMain.h"

#include <functional>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Delay in frames at 60 per second, plus three frames for the load and the scene change behind it.
// A delay of 4 s would give 4 * 60 + 3 = 243.
constexpr int kFramesPastTables = int(GameDataManager::kTableLoadDelaySeconds * 60) + 3;

class GameDataManagerTest : public testing_support::EngineFixture {
protected:
    // Saved before SetUp points the resources at the game data, so that TearDown can restore it.
    std::string oldRoot;
    Prefs& prefs = Prefs::Instance();
    // The level count the level data installs at start; tests that replace it put it back.
    std::function<int()> shippedLevelCount = GameDataManager::totalLevelsCountSource;

    // The cache is cleared after the root changes, because entries loaded under the former root
    // could otherwise still be served. The language is pinned to "en" so that tests which don't
    // set one do not depend on the machine they run on.
    void SetUp() override {
        EngineFixture::SetUp();
        oldRoot = eng::Resources::Root();
        eng::Resources::SetRoot(BUBBLES_DATA_DIR);
        eng::Resources::ClearCache();
        eng::Audio::SetDeviceEnabled(false);
        eng::PlayerPrefs::DeleteAll();
        eng::Journal::Clear();
        eng::Runner::mutableOptions().systemLanguage = "en";
    }
    // The base fixture goes first, while the data root and the store are still the ones the test
    // ran with. The level-count source and the language are static state and would leak into the
    // next test if they were left changed.
    void TearDown() override {
        EngineFixture::TearDown();
        GameDataManager::totalLevelsCountSource = shippedLevelCount;
        eng::Runner::mutableOptions().systemLanguage.clear();
        LanguageHelper::ResetCurrentLanguage();
        eng::PlayerPrefs::DeleteAll();
        eng::Resources::SetRoot(oldRoot);
    }

    // The first scene as the app opens it, through its first frame.
    GameDataManager* Boot() {
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
        // method has to return the manager. Callers get null if no manager came up.
        EXPECT_TRUE(eng::SceneManager::LoadSceneNow("Start"));
        Frames(1);
        return GameDataManager::instance.get();
    }
    // A later start of the app on the same store.
    GameDataManager* Restart() {
        // Destroying the objects leaves the preferences alone. The journal is emptied as well, so
        // the reports found afterwards belong to the new start.
        eng::Engine::Get().DestroyAll();
        eng::Journal::Clear();
        return Boot();
    }
    GameDataManager* BootPastTables() {
        GameDataManager* m = Boot();
        Frames(kFramesPastTables);
        return m;
    }

    // Gathers the object of each statistics upload with this operation code. Comparing the whole
    // vector therefore checks the number of reports as well as their content; at() throws if a
    // field is absent.
    static std::vector<std::string> Reported(const std::string& code) {
        std::vector<std::string> objects;
        for (const auto& e : eng::Journal::Find(CompanySDKInterfaces::Statistics::kClass, "upload103Statistics"))
            if (e.args.at("operationCode") == code) objects.push_back(e.args.at("statisticsObject"));
        return objects;
    }
    // One entry per SetFunction call, so the length tells how often the switch was sent and the
    // last entry tells its latest state.
    static std::vector<bool> RecommenSwitches() {
        std::vector<bool> out;
        for (const auto& e : eng::Journal::Find(VyxProcessDaemonInterfaces::kClass, "SetFunction")) out.push_back(e.args.at("enable"));
        return out;
    }
    // Digits where `pattern` has '9', the same character elsewhere.
    static bool Matches(const std::string& text, const std::string& pattern) {
        // Equal lengths are needed before pattern[i] may be indexed by the text's positions. "a1"
        // matches "a9", while "ax" and "a12" do not. The cast matters because isdigit is undefined
        // for negative char values.
        if (text.size() != pattern.size()) return false;
        for (size_t i = 0; i < text.size(); i++)
            if (pattern[i] == '9' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != pattern[i]) return false;
        return true;
    }
    // False covers a missing canvas, a missing child and an inactive child alike.
    static bool LoadingPictureShown(const std::string& child) {
        eng::GameObject* pictures = eng::GameObject::FindGlobal("LoadingCanvas/LoadingText");
        return pictures && pictures->Find(child) && pictures->Find(child)->activeSelf();
    }
};

TEST_F(GameDataManagerTest, FirstStartOnAGermanDeviceStoresAndReportsTheLanguageOnce) {
    eng::Runner::mutableOptions().systemLanguage = "de";
    GameDataManager* m = Boot();
    ASSERT_NE(m, nullptr);
    // The default of -1 tells a missing key from a stored 0, which is English. "de" gives index 2,
    // and the same index goes through GetStatisticsIndex for the report.
    EXPECT_EQ(prefs.GetInt(PrefsKeyDef::GAME_LANGUAGE, -1), 2);
    EXPECT_EQ(Reported("bubble_language_start"), (std::vector<std::string>{MathHelper::GetStatisticsIndex(2)}));
    EXPECT_EQ(m->currentLanguage, Language::German);
    EXPECT_EQ(LanguageHelper::CurrentLanguage(), Language::German);
    EXPECT_EQ(m->currentFont, "Fonts/NotoSans-Regular");
    EXPECT_TRUE(LoadingPictureShown("German"));
    EXPECT_FALSE(LoadingPictureShown("English"));
    EXPECT_TRUE(eng::GameObject::FindGlobal("LoadingCanvas/LoadingImage/LoadingNormal"));
    EXPECT_FALSE(eng::GameObject::FindGlobal("LoadingCanvas/LoadingImage/LoadingChristmas"));

    // The device language changes; the stored choice stays and nothing is reported again.
    eng::Runner::mutableOptions().systemLanguage = "pt";
    m = Restart();
    EXPECT_TRUE(Reported("bubble_language_start").empty());
    EXPECT_EQ(m->currentLanguage, Language::German);
    EXPECT_EQ(prefs.GetInt(PrefsKeyDef::GAME_LANGUAGE, -1), 2);
}

TEST_F(GameDataManagerTest, AStoredLanguageOutsideTheFourFallsBackToEnglish) {
    // Valid indices run from 0 to 3: 4 is the first one past the end, -1 the first one below, and
    // 7 lies well outside. The fallback also overwrites the stored value with 0. No report is
    // made, since a stored choice means this is not a first start.
    for (int stored : {7, -1, 4}) {
        SCOPED_TRACE(stored);
        eng::PlayerPrefs::DeleteAll();
        prefs.SetInt(PrefsKeyDef::GAME_LANGUAGE, stored);
        GameDataManager* m = Restart();
        EXPECT_EQ(m->currentLanguage, Language::English);
        EXPECT_EQ(prefs.GetInt(PrefsKeyDef::GAME_LANGUAGE, -1), 0);
        EXPECT_TRUE(LoadingPictureShown("English"));
        EXPECT_TRUE(Reported("bubble_language_start").empty());
    }
}

TEST_F(GameDataManagerTest, DebugPresetsMoveTheVideoTimeBackOnlyWhenItIsANumber) {
    struct Case {
        std::string stored, expected;
    };
    // With timeSecond at 100, "1000" becomes 1000 - 100 = 900. A stored "0" stays as it is, and so
    // do text and the empty string.
    for (const Case& c : std::vector<Case>{{"1000", "900"}, {"0", "0"}, {"soon", "soon"}, {"", ""}}) {
        SCOPED_TRACE(c.stored);
        eng::Engine::Get().DestroyAll();
        eng::PlayerPrefs::DeleteAll();
        prefs.SetString(PrefsKeyDef::WATCHVIDEO_RECOVERTIME, c.stored);
        // The component is created bare, without the scene, so that its preset fields can be
        // filled in before the first frame, during which they are applied.
        auto* m = eng::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
        m->timeSecond = 100;
        m->level = 3;
        m->coin = 500;
        m->num = 4;
        Frames(1);
        // The fallback "-" tells a removed key from a stored empty string, which the last case
        // expects to keep.
        EXPECT_EQ(prefs.GetString(PrefsKeyDef::WATCHVIDEO_RECOVERTIME, "-"), c.expected);
        EXPECT_EQ(PrefsHelper::Instance().GetCurrentLevelId(), 3);
        // Level 3 as a preset also unlocks the levels before it, so 0, 1, 2 and 3 must be open.
        // Further down, the single num of 4 fills both the bomb and the beam count.
        for (int i = 0; i <= 3; i++) EXPECT_TRUE(PrefsHelper::Instance().isLevelUnlocked(i)) << i;
        EXPECT_EQ(prefs.GetInt(PrefsKeyDef::COINS_NUM, 0), 500);
        EXPECT_EQ(prefs.GetInt(PrefsKeyDef::BOMB_COUNT, 0), 4);
        EXPECT_EQ(prefs.GetInt(PrefsKeyDef::BEAM_COUNT, 0), 4);
    }
}

TEST_F(GameDataManagerTest, TheTablesLoadAfterFourSecondsAndTheGameSceneFollows) {
    GameDataManager* m = Boot();
    // Stops ten frames short of the delay to show that nothing has loaded yet; the 13 frames below
    // then carry the clock three frames past it.
    Frames(int(GameDataManager::kTableLoadDelaySeconds * 60) - 10);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Start");
    EXPECT_EQ(m->total_levels_count, 0);
    Frames(13);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "GameScene");
    // The manager has to survive the scene change: the pointer taken in "Start" is still the
    // instance in "GameScene".
    ASSERT_EQ(GameDataManager::instance.get(), m);
    EXPECT_EQ(m->total_levels_count, LevelUtils::GetTotalLevelsCount()) << "the level count comes from the levels shipped";
    EXPECT_GT(m->total_levels_count, 0);
    EXPECT_EQ(m->OrderToLevel(1), LevelOrderData::Instance().levelOrderA.GetOr(1, -2));
    EXPECT_FALSE(m->challengeLevel);
    EXPECT_EQ(m->currentEmitter, 1);
    EXPECT_EQ(eng::GameObject::FindGlobal("LoadingCanvas"), nullptr);
}

TEST_F(GameDataManagerTest, ACurrentPositionBeyondTheLastLevelIsClamped) {
    struct Case {
        int current, maxUnlocked, expected;
    };
    // With 100 levels the last position is 99. A position past it drops to the smaller of the
    // highest unlocked level and 99: 150 with 40 gives 40, 150 with 120 gives 99. Position 100 is
    // already out of range, while 60 and 99 stay.
    for (const Case& c : std::vector<Case>{{150, 40, 40}, {150, 120, 99}, {100, 100, 99}, {60, 70, 60}, {99, 99, 99}}) {
        SCOPED_TRACE(testing::Message() << c.current << " " << c.maxUnlocked);
        eng::Engine::Get().DestroyAll();
        eng::PlayerPrefs::DeleteAll();
        // Must be in place before the start, which reads the level count when the tables load.
        GameDataManager::totalLevelsCountSource = [] { return 100; };
        PrefsHelper::Instance().SetMaxUnlockedLevelId(c.maxUnlocked);
        PrefsHelper::Instance().SetCurrentLevelId(c.current);
        BootPastTables();
        EXPECT_EQ(PrefsHelper::Instance().GetCurrentLevelId(), c.expected);
    }
}

TEST_F(GameDataManagerTest, SkillGradesOnFirstStartAndTheUnlockOfTheLastTypeLater) {
    PrefsHelper::Instance().SetMaxUnlockedLevelId(30);
    Prefs::Instance().SetBool(PrefsKeyDef::FIRST_OPEN_POWERBALL, true);  // no lottery dialog over the map
    GameDataManager* m = BootPastTables();
    ASSERT_NE(m, nullptr);
    // Reports number the types from 1 while the grades are indexed from 0, so "1" and "2" stand
    // for indices 0 and 1. At level 30 the type at index 2 is still locked with grade 0.
    EXPECT_EQ(Reported("bubble_skill_unlock"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(m->skillBubbleGrade, (std::array<int, 3>{1, 1, 0}));
    EXPECT_TRUE(m->skillBubbleSwitch);
    EXPECT_EQ(prefs.GetInt("skill_bubble_grade_2", -1), 0);
    EXPECT_EQ(m->GetSkillBubbleGrade(2), 0);
    EXPECT_EQ(MathHelper::skillBubbleGrade(1), 1);

    eng::Journal::Clear();
    // Unlocks a level while the game runs, so the grade has to change without a new start; a few
    // frames are given for the dialog to open.
    PrefsHelper::Instance().UnlockLevel(50);
    Frames(3);
    EXPECT_EQ(Reported("bubble_skill_unlock"), (std::vector<std::string>{"3"}));
    EXPECT_EQ(prefs.GetInt("skill_bubble_grade_2", -1), 1);
    EXPECT_EQ(m->currentUnlockType, 2);
    // The type just unlocked reads as grade 3 although 1 is stored. Index 0 is unaffected, and
    // after the restart below index 2 reads its stored 1 again.
    EXPECT_EQ(m->GetSkillBubbleGrade(2), 3);
    EXPECT_EQ(MathHelper::skillBubbleGrade(2), 3);
    EXPECT_EQ(m->GetSkillBubbleGrade(0), 1);
    ASSERT_NE(GameMain::Instance, nullptr);
    bool dialogOpen = false;
    // Searches the whole stack instead of its top, so the check does not depend on what else is
    // open.
    for (const auto& l : GameMain::Instance->layerStack())
        if (l && l->gameObject()->name.find("SkillUnlockDialog") != std::string::npos) dialogOpen = true;
    EXPECT_TRUE(dialogOpen);

    // A later start keeps the stored grades and reports nothing.
    m = Restart();
    Frames(kFramesPastTables);
    EXPECT_TRUE(Reported("bubble_skill_unlock").empty());
    EXPECT_EQ(m->skillBubbleGrade, (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(m->GetSkillBubbleGrade(2), 1);
}

TEST_F(GameDataManagerTest, TheLauncherSkinMigrationRunsOncePerInstall) {
    // Without the flag, launcher 1 is granted and selected. With it, launcher 2 is granted too and
    // becomes the current one.
    for (bool newEmitter : {false, true}) {
        SCOPED_TRACE(newEmitter);
        eng::Engine::Get().DestroyAll();
        eng::PlayerPrefs::DeleteAll();
        if (newEmitter) prefs.SetBool(PrefsKeyDef::USER_NEW_EMITTER, true);
        GameDataManager* m = BootPastTables();
        EXPECT_TRUE(GameDataManager::HasEmitter(1));
        EXPECT_EQ(GameDataManager::HasEmitter(2), newEmitter);
        EXPECT_EQ(m->currentEmitter, newEmitter ? 2 : 1);
        EXPECT_EQ(m->ThreeBubbleEmitter(), newEmitter);
        EXPECT_TRUE(prefs.GetBool(GameDataManager::kEmitterMigrationKey, false));

        // Already migrated: nothing is granted again.
        prefs.RemoveKey(PrefsKeyDef::WithId(PrefsKeyDef::USER_GET_EMITTER_PRE, 1));
        // The ownership key of launcher 1 is gone but the migration key remains. If the migration
        // ran again, HasEmitter(1) would be true, so false shows that it was skipped.
        m = Restart();
        Frames(kFramesPastTables);
        EXPECT_FALSE(GameDataManager::HasEmitter(1));
        EXPECT_EQ(m->currentEmitter, newEmitter ? 2 : 1);
    }
}

TEST_F(GameDataManagerTest, TheCrossPromotionSwitchesOnOnlyOnceTheLanguageIsEnglish) {
    eng::Runner::mutableOptions().systemLanguage = "ar";
    GameDataManager* m = Boot();
    EXPECT_EQ(RecommenSwitches(), (std::vector<bool>{false}));
    // 25 seconds add two more "off" calls to the one at boot, which fits a check every 10 seconds,
    // at about 10 and 20.
    Frames(60 * 25);
    EXPECT_EQ(RecommenSwitches(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(eng::Journal::Find(VyxRecommenDialogInterfaces::kClass, "SetRecommenDialogShowIntervalTime1").empty());

    // Changed at about 25 s, so the next check near 30 s falls inside the ten seconds stepped
    // below and switches on. The two intervals, 1440 and 2880 minutes, are 24 and 48 hours.
    m->SetCurrentLanguage(int(Language::English));
    Frames(60 * 10 + 2);
    EXPECT_EQ(RecommenSwitches(), (std::vector<bool>{false, false, false, true}));
    auto i1 = eng::Journal::Find(VyxRecommenDialogInterfaces::kClass, "SetRecommenDialogShowIntervalTime1");
    auto i2 = eng::Journal::Find(VyxRecommenDialogInterfaces::kClass, "SetRecommenDialogShowIntervalTime2");
    ASSERT_EQ(i1.size(), 1u);
    ASSERT_EQ(i2.size(), 1u);
    EXPECT_EQ(i1[0].args.dump(), (nlohmann::json{{"minute", 1440}}.dump()));
    EXPECT_EQ(i2[0].args.dump(), (nlohmann::json{{"minute", 2880}}.dump()));
    // Three more check periods add no call: once switched on, the repeating check has ended.
    Frames(60 * 30);
    EXPECT_EQ(RecommenSwitches().size(), 4u);
}

TEST_F(GameDataManagerTest, UnknownOrdersAndLevelsFallBackInsteadOfThrowing) {
    GameDataManager* m = BootPastTables();
    ASSERT_NE(m, nullptr);
    for (int order : {0, -5, 99999, 10005}) EXPECT_EQ(m->OrderToLevel(order), GameDataManager::kUnknownLevelId) << order;
    EXPECT_FALSE(m->IsLevelHard(123456));
    EXPECT_FALSE(m->IsLevelHard(GameDataManager::kUnknownLevelId));
    // Set after the start-up clamp has run, so the oversized position really reaches the lookup
    // and comes back as the unknown level id.
    PrefsHelper::Instance().SetCurrentLevelId(m->total_levels_count + 50);
    EXPECT_EQ(m->GetCurrentLevelId(), GameDataManager::kUnknownLevelId);
    for (const auto& [id, hard] : *m->levelDifficulty) EXPECT_EQ(m->IsLevelHard(id), hard > 0);
}

TEST_F(GameDataManagerTest, VersionTextsWithFewerLocalPartsCountTheMissingPartAsZero) {
    struct Case {
        const char* remote;
        const char* local;
        bool notNewer;
    };
    // notNewer is true when the remote version is equal or older. "1.2.1" against "1.2" compares 1
    // with a missing part taken as 0, so it is newer. "1.2.0" against "1.10.0" is older because 2
    // < 10 as numbers, though not as text.
    for (const Case& c : std::vector<Case>{{"1.2.1", "1.2", false}, {"1.2.0", "1.2", true}, {"1.2", "1.2", true},
                                           {"1.1.9", "1.2", true}, {"1.2.0", "1.10.0", true}, {"2", "1", false}}) {
        EXPECT_EQ(MathHelper::CheckNumStr(c.remote, c.local), c.notNewer) << c.remote << " vs " << c.local;
    }
}

TEST_F(GameDataManagerTest, FirstAndReturningPlayersAreToldApart) {
    GameDataManager* m = Boot();
    // The first call reports a date with slashes, stores one with dashes and the year in front,
    // and turns the first-enter flag off. That stored flag is what makes the later calls take the
    // returning branch.
    m->HandlePlayerFirstEnter();
    ASSERT_EQ(Reported("player_first_enter").size(), 1u);
    EXPECT_TRUE(Matches(Reported("player_first_enter")[0], "99/99/9999"));
    EXPECT_TRUE(Matches(prefs.GetString(PrefsKeyDef::PLAYER_FIRST_ENTER_DATE, ""), "9999-99-99"));
    EXPECT_FALSE(prefs.GetBool(PrefsKeyDef::PLAYER_FIRST_ENTER, true));
    EXPECT_TRUE(eng::Journal::Find(CompanySDKInterfaces::BuySDK::kClass, "afStaitistic").empty());

    eng::Journal::Clear();
    // Called twice on purpose: the returning player is reported through the other service, and the
    // second call must not add another entry.
    m->HandlePlayerFirstEnter();
    m->HandlePlayerFirstEnter();
    EXPECT_TRUE(Reported("player_first_enter").empty());
    EXPECT_EQ(eng::Journal::Find(CompanySDKInterfaces::BuySDK::kClass, "afStaitistic").size(), 1u);
}

}  // namespace
