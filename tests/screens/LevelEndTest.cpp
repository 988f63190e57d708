/*
 * Presses the buttons of the failed window, the pause menu and the restart and quit confirmations,
 * and checks where each path leads. The hooked services write to one call log or bump a counter,
 * and read the fixture's flags when they are called, so a test steers a window by setting a flag
 * before showing it. A typical test pushes a layer, clears the logs, presses a button, lets things
 * settle and compares the calls, the stats and the layer stack. The order matters: showing the
 * failed window already logs a failure, so a test of a button has to clear the log first.
 */
#include "ScreensFixture.h"

#include "core/LanguageKey.h"
#include "core/MathHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Image.h"
#include "screens/FailedDialog.h"
#include "screens/GameSettingDialog.h"
#include "screens/QuitGame.h"
#include "screens/RestartGame.h"

#include <array>

namespace {

using Strings = std::vector<std::string>;

// The failed window, the pause menu and its two confirmations over a level. The board, the interstitial
// gate and the live events are stood in for; the gate either lets through at once or holds its
// callback, as a showing interstitial does.
class LevelEndTest : public ScreensFixture {
protected:
    // The hooks are assigned after the base set-up and Build, so they are the last word on these
    // services. They append to calls in the order they run, which lets one list comparison check
    // both what ran and in which sequence.
    void SetUp() override {
        ScreensFixture::SetUp();
        Build();
        board = eng::SceneLoader::Build(nlohmann::json{{"name", "Board"}, {"components", {{{"type", "LayerMain"}}}}}, nullptr, "board")
                    ->GetComponent<LayerMain>();
        // The Ref is read at each lookup instead of a pointer being captured once, because one
        // test destroys the board while a window is open.
        ScreenServices::findBoard = [this]() -> eng::Component* { return board.get(); };
        // The suffix appears only for a board other than the one findBoard gives, so a plain
        // "replay 6" proves both the position and the board.
        ScreenServices::replayLevel = [this](eng::Component* b, int position) {
            calls.push_back("replay " + std::to_string(position) + (b == board.get() ? "" : " on another board"));
        };
        // Each request is counted, held or not. With holdGate set the continuation is parked in
        // held and the test runs it later; otherwise it runs inside this very call, before the
        // button's handler returns.
        ScreenServices::onGameFinish = [this](std::function<void()> then) {
            gates++;
            if (holdGate) held = std::move(then);
            else then();
        };
        ScreenServices::updateFailedCount = [this] { calls.push_back("failed count"); };
        ScreenServices::clearWinningStreakLevel = [this] { calls.push_back("streak lost"); };
        // Capturing this rather than the value means a test can flip the flag after set-up, even
        // between two showings.
        ScreenServices::isSnakeLevelMode = [this] { return snake; };
        ScreenServices::isBossLevel = [this] { return boss; };
        ScreenServices::hasWinningBuff = [this] { return streak; };
        ScreenServices::snakeSetOriLevel = [this] { calls.push_back("level before snake"); };
        ScreenServices::hideBanner = [this] { calls.push_back("banner hidden"); };
        ScreenServices::getHideRestartBtn = [this] { return hideRestart; };
        ScreenServices::setHideRestartBtn = [this](bool h) { hideRestart = h; };
        // The type is used directly as an index into three grades, so it has to be 0, 1 or 2.
        MathHelper::skillBubbleGrade = [this](int type) { return grades[size_t(type)]; };
        PrefsHelper::Instance().SetCurrentLevelId(6);  // level id 7 (the fixture's), tab "8"
    }
    void TearDown() override {
        // The lambda points into this fixture, so it is dropped before the fixture dies; a later
        // call would read a grades array that no longer exists.
        MathHelper::skillBubbleGrade = nullptr;
        ScreensFixture::TearDown();
    }

    // Pushes the layer and finishes its entry, so buttons can be pressed right away. The result is
    // null when the layer is not a T; tests that skip the null check rely on naming the matching
    // type.
    template <typename T>
    T* Show(const std::string& layer) {
        gm->PushLayer(layer);
        EndAnimations();
        return dynamic_cast<T*>(gm->GetLayer(layer));
    }
    /// Presses and lets the closing and the replay's short wait run.
    void PressAndSettle(LayerMain* layer, const std::string& path) {
        Press(layer, path);
        Settle();
    }
    void Settle() {
        // The first call finishes the closing, the twelve frames let the short wait run out, and
        // the second call finishes whatever animation began during those frames. Without it the
        // stack could be read in the middle of a transition.
        EndAnimations();
        Frames(12);
        EndAnimations();
    }
    // Picks the reported stats with exactly this code. The bar is part of the prefix, so a longer
    // code that merely begins with the same words does not match, and rfind from position 0 looks
    // at the start of the string only.
    Strings StatsOf(const std::string& code) const {
        Strings out;
        for (const auto& s : stats)
            if (s.rfind(code + "|", 0) == 0) out.push_back(s);
        return out;
    }

    eng::Ref<LayerMain> board;
    int gates = 0;
    bool holdGate = false;
    // The parked continuation, filled only while holdGate is set. It must be checked before it is
    // called, since calling an empty std::function throws.
    std::function<void()> held;
    bool snake = false, boss = false, streak = false, hideRestart = false;
    std::array<int, 3> grades{0, 0, 0};
};

TEST_F(LevelEndTest, TheSkillHintShowsUnlessNoSkillOrAllAtTheTop) {
    struct Case {
        std::array<int, 3> grades;
        bool hint;
    };
    // No skill at all and three skills at grade 3 both hide the hint. In the last row one skill
    // has grade 1 and another still has room below 3, so it shows.
    const Case cases[] = {{{0, 0, 0}, false}, {{3, 3, 3}, false}, {{1, 0, 3}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.grades[0]) + std::to_string(c.grades[1]) + std::to_string(c.grades[2]));
        grades = c.grades;
        auto* failed = Show<FailedDialog>("FailedDialog");
        ASSERT_NE(failed, nullptr);
        // The hint and the plain description take turns: exactly one of them is active. The hint's
        // text is filled in either way, which is why it is compared in the hidden rows too.
        EXPECT_EQ(failed->skillTips->activeSelf(), c.hint);
        EXPECT_EQ(failed->description->gameObject()->activeSelf(), !c.hint);
        EXPECT_EQ(failed->skillDescription->text, L(LanguageKey::FAILED_TIPS));
        BackToMap();
    }
}

TEST_F(LevelEndTest, TheFailedWindowCountsTheFailureAndReportsIt) {
    auto* failed = Show<FailedDialog>("FailedDialog");
    // Comparing with a one-element list also proves that a single showing counts the failure once,
    // not twice.
    EXPECT_EQ(calls, Strings{"failed count"});
    EXPECT_EQ(StatsOf("bubble_game_fail"), Strings{"bubble_game_fail|0||8"});
    EXPECT_TRUE(failed->restartBtn->activeSelf());
    BackToMap();
    // The flag is set between the two showings, so the window has to decide about its restart
    // button anew each time it is shown.
    snake = true;
    failed = Show<FailedDialog>("FailedDialog");
    EXPECT_FALSE(failed->restartBtn->activeSelf()) << "a snake level cannot be restarted";
}

TEST_F(LevelEndTest, ALauncherChangedUnderTheFailedWindowHidesRestartOnce) {
    grades = {1, 0, 0};
    auto* failed = Show<FailedDialog>("FailedDialog");
    Press(failed, "Panel/SkillTips/Skill");
    EndAnimations();
    ASSERT_EQ(Top(), "SkillBubbleDialog");
    // The flag is raised while the skill screen is on top. The failed window acts on it when it is
    // uncovered by the pop below, hiding its button and lowering the flag again.
    hideRestart = true;  // the skill screen changed the launcher
    gm->PopLayer();
    EndAnimations();
    EXPECT_FALSE(failed->restartBtn->activeSelf());
    EXPECT_FALSE(hideRestart) << "consumed";
    // The button is switched on by hand because the first return left it hidden; only then can the
    // second round trip show that nothing hides it again.
    failed->restartBtn->SetActive(true);
    Press(failed, "Panel/SkillTips/Skill");
    EndAnimations();
    gm->PopLayer();
    EndAnimations();
    EXPECT_TRUE(failed->restartBtn->activeSelf()) << "only once";
}

// While an interstitial shows, no button of the failed window acts; each acts when it closes.
TEST_F(LevelEndTest, EveryFailedWindowButtonWaitsForTheInterstitial) {
    struct Case {
        const char* path;
        Strings stackAfter;
        Strings calls;
    };
    // The skill button leaves the failed window underneath, while restart and exit take it off the
    // stack. Only restart reaches the replay hook.
    const Case cases[] = {
        {"Panel/Restart", {"Map", "GameInfoDialog"}, {"replay 6"}},
        {"Panel/Exit", {"Map"}, {}},
        {"Panel/SkillTips/Skill", {"Map", "FailedDialog", "SkillBubbleDialog"}, {}},
    };
    holdGate = true;
    grades = {1, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        gates = 0;
        auto* failed = Show<FailedDialog>("FailedDialog");
        // Showing the window has just logged a failure, which would otherwise spoil the check that
        // nothing happens while waiting.
        calls.clear();
        stats.clear();
        PressAndSettle(failed, c.path);
        EXPECT_EQ(gates, 1);
        EXPECT_EQ(Stack(), (Strings{"Map", "FailedDialog"})) << "waiting for the ad";
        EXPECT_TRUE(calls.empty());
        // Stops the test here if the gate was never asked, before the empty function would be
        // called.
        ASSERT_TRUE(held);
        // The exchange empties held before the continuation runs, so the next case starts without
        // a leftover and a new request made from inside could be parked without being overwritten.
        std::exchange(held, nullptr)();
        Settle();
        EXPECT_EQ(Stack(), c.stackAfter);
        EXPECT_EQ(calls, c.calls);
        BackToMap();
    }
}

// The streak is lost, and the failure counted, only by leaving a normal level from the pause menu.
TEST_F(LevelEndTest, RestartsAndQuitsReportAndLoseTheStreakByTheirPath) {
    struct Case {
        const char* name;
        // The presses are made in order, and a later layer is expected to be opened by the press
        // before it.
        std::vector<std::pair<std::string, std::string>> presses;  // layer, button
        int position;
        Strings calls;
        Strings stats;
        Strings stackAfter;
    };
    // The number after the stat's code tells the paths apart: a replay reports 2 from the failed
    // window and 1 from a confirmation, a quit reports 3 and 1. Position 10000 is a challenge,
    // which changes the replay's code but not the quit's, and costs neither a failure nor the
    // streak.
    const Case cases[] = {
        {"failed window restart", {{"FailedDialog", "Panel/Restart"}}, 6, {"replay 6"}, {"bubble_game_replay|2||8"}, {"Map", "GameInfoDialog"}},
        {"failed window exit", {{"FailedDialog", "Panel/Exit"}}, 6, {}, {"bubble_game_quit||3|8"}, {"Map"}},
        {"pause restart", {{"GameSettingDialog", "Panel/Restart"}, {"RestartGameDialog", "Panel/Restart"}}, 6,
         {"failed count", "streak lost", "replay 6"}, {"bubble_game_replay|1||8"}, {"Map", "GameInfoDialog"}},
        {"quit restart", {{"GameSettingDialog", "Panel/Home"}, {"QuitGameDialog", "Panel/Restart"}}, 6,
         {"failed count", "streak lost", "replay 6"}, {"bubble_game_replay|1||8"}, {"Map", "GameInfoDialog"}},
        {"quit home", {{"GameSettingDialog", "Panel/Home"}, {"QuitGameDialog", "Panel/Home"}}, 6, {"failed count", "streak lost"},
         {"bubble_game_quit||1|8"}, {"Map"}},
        {"challenge restart", {{"GameSettingDialog", "Panel/Restart"}, {"RestartGameDialog", "Panel/Restart"}}, 10000, {"replay 10000"},
         {"bubble_challenge_replay|1||8"}, {"Map", "GameInfoDialog"}},
        {"challenge home", {{"GameSettingDialog", "Panel/Home"}, {"QuitGameDialog", "Panel/Home"}}, 10000, {}, {"bubble_game_quit||1|8"}, {"Map"}},
    };
    // The buff is on in every row, so a row without "streak lost" owes that to its path or
    // position, not to a missing streak.
    streak = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsHelper::Instance().SetCurrentLevelId(c.position);
        for (const auto& [layer, button] : c.presses) {
            // Only the first layer is pushed by hand. For "pause restart" the first press has
            // already brought up RestartGameDialog, so the second round finds it on top.
            if (Top() != layer) Show<LayerMain>(layer);
            // Cleared before each press, so the comparison below sees the effects of the last
            // press alone.
            calls.clear();
            stats.clear();
            PressAndSettle(gm->GetLayer(layer), button);
        }
        // Other stats may be reported along the way, so only those that mention a replay or a quit
        // are kept for the comparison.
        Strings replayAndQuit;
        for (const auto& s : stats)
            if (s.find("replay") != std::string::npos || s.find("quit") != std::string::npos) replayAndQuit.push_back(s);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(replayAndQuit, c.stats);
        EXPECT_EQ(Stack(), c.stackAfter);
        BackToMap();
    }
}

TEST_F(LevelEndTest, OnlyAConfirmationsExitSkipsTheInterstitial) {
    struct Case {
        const char* layer;
        const char* button;
        int gates;
    };
    // The buttons that return to the level ask for no interstitial; restarting and going home ask
    // exactly once.
    const Case cases[] = {
        {"RestartGameDialog", "Panel/Exit", 0}, {"RestartGameDialog", "Panel/Restart", 1},
        {"QuitGameDialog", "Panel/Exit", 0},    {"QuitGameDialog", "Panel/Restart", 1},
        {"QuitGameDialog", "Panel/Home", 1},    {"GameSettingDialog", "Panel/Resume", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layer) + " " + c.button);
        gates = 0;
        PressAndSettle(Show<LayerMain>(c.layer), c.button);
        EXPECT_EQ(gates, c.gates);
        // The stack is compared only for the buttons that return to the level, because the others
        // go on to a replay or an exit that other tests cover.
        if (c.gates == 0) {
            EXPECT_EQ(Stack(), Strings{"Map"}) << "back to the level";
        }
        BackToMap();
    }
}

TEST_F(LevelEndTest, ASnakeLevelHasNoRestartAndLeavesToTheSnakeBoard) {
    snake = true;
    auto* pause = Show<GameSettingDialog>("GameSettingDialog");
    EXPECT_FALSE(pause->restartBtn->activeSelf());
    PressAndSettle(pause, "Panel/Home");
    auto* quit = dynamic_cast<QuitGame*>(gm->GetLayer("QuitGameDialog"));
    // The cast above gives null if another layer came up, so this check has to stop the test
    // before quit is used.
    ASSERT_EQ(Top(), "QuitGameDialog");
    EXPECT_FALSE(quit->restartBtn->activeSelf());
    EXPECT_TRUE(quit->hpDescription->gameObject()->activeSelf());
    EXPECT_EQ(quit->hpDescription->text, L(LanguageKey::SNAKELADDER_QUIT));
    calls.clear();
    PressAndSettle(quit, "Panel/Home");
    // The loss is booked first, then the level from before the snake mode is restored and the
    // banner hidden.
    EXPECT_EQ(calls, (Strings{"failed count", "streak lost", "level before snake", "banner hidden"}));
    EXPECT_EQ(Stack(), (Strings{"Map", "SnakeGame"}));
    BackToMap();

    // Cleared before the showing this time, so the "failed count" below comes from the window
    // appearing and not from its exit button. Leaving this way does not lose the streak.
    calls.clear();
    PressAndSettle(Show<FailedDialog>("FailedDialog"), "Panel/Exit");
    EXPECT_EQ(calls, (Strings{"failed count", "level before snake", "banner hidden"}));
    EXPECT_EQ(Stack(), (Strings{"Map", "SnakeGame"}));
}

TEST_F(LevelEndTest, TheWarningLineOfTheConfirmations) {
    struct Case {
        bool boss, snake, streak;
        int position;
        std::string restartKey, quitKey;
        bool restartShown, quitShown, quitRestart;
    };
    // In these rows the restart warning is visible exactly when there is a streak, while the quit
    // warning also appears for a boss or snake level without one. Those two levels also lose the
    // quit window's restart button. Challenge position 10000 changes the restart text only.
    const Case cases[] = {
        {false, false, false, 6, LanguageKey::BLESSING_FAIL, LanguageKey::BLESSING_FAIL, false, false, true},
        {false, false, true, 6, LanguageKey::BLESSING_FAIL, LanguageKey::BLESSING_FAIL, true, true, true},
        {false, false, true, 10000, LanguageKey::CHALLENGE_RESTRAT, LanguageKey::BLESSING_FAIL, true, true, true},
        {true, false, false, 6, LanguageKey::BLESSING_FAIL, LanguageKey::BOSS_QUITTIPS, false, true, false},
        {false, true, false, 6, LanguageKey::BLESSING_FAIL, LanguageKey::SNAKELADDER_QUIT, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quitKey + (c.streak ? " streak" : "") + std::to_string(c.position));
        boss = c.boss;
        snake = c.snake;
        streak = c.streak;
        PrefsHelper::Instance().SetCurrentLevelId(c.position);
        auto* restart = Show<RestartGame>("RestartGameDialog");
        // The text is compared even where the line is hidden, so it has to be set regardless of
        // visibility.
        EXPECT_EQ(restart->hpDescription->text, L(c.restartKey));
        EXPECT_EQ(restart->hpDescription->gameObject()->activeSelf(), c.restartShown);
        EXPECT_EQ(restart->description->text, L(LanguageKey::RESTARTGAME_DESCRIPTION));
        BackToMap();
        auto* quit = Show<QuitGame>("QuitGameDialog");
        EXPECT_EQ(quit->hpDescription->text, L(c.quitKey));
        EXPECT_EQ(quit->hpDescription->gameObject()->activeSelf(), c.quitShown);
        EXPECT_EQ(quit->restartBtn->activeSelf(), c.quitRestart);
        EXPECT_EQ(quit->description->text, L(LanguageKey::QUITGAME_DESCRIPTION));
        BackToMap();
    }
}

TEST_F(LevelEndTest, ABossQuitWarnsAndGoesToTheMap) {
    boss = true;
    auto* pause = Show<GameSettingDialog>("GameSettingDialog");
    // A boss level hides the pause menu's restart as a snake level does, but its quit ends on the
    // map instead of the snake board.
    EXPECT_FALSE(pause->restartBtn->activeSelf());
    PressAndSettle(pause, "Panel/Home");
    PressAndSettle(gm->GetLayer("QuitGameDialog"), "Panel/Home");
    EXPECT_EQ(Stack(), Strings{"Map"});
    EXPECT_EQ(StatsOf("bubble_game_quit"), Strings{"bubble_game_quit||1|8"});
}

TEST_F(LevelEndTest, AReplayWhoseBoardIsGoneGoesToTheMap) {
    auto* failed = Show<FailedDialog>("FailedDialog");
    eng::GameObject::Destroy(board->gameObject());
    // Gives the destruction a frame to complete before the press looks for the board.
    Frames(1);
    calls.clear();
    PressAndSettle(failed, "Panel/Restart");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Stack(), Strings{"Map"});
}

TEST_F(LevelEndTest, ARestartWithoutChallengeLivesOffersThem) {
    // With the lives check failing, the restart stops before any replay: the failed window stays
    // and the purchase window opens over it.
    ScreenServices::checkChallengeHP = [] { return false; };
    PressAndSettle(Show<FailedDialog>("FailedDialog"), "Panel/Restart");
    EXPECT_EQ(Stack(), (Strings{"Map", "FailedDialog", "HPBuyDialog"}));
    EXPECT_EQ(HPBuyDialog::enterType, 1);
}

// The switches act on the app root's own sources.
TEST_F(LevelEndTest, TheMusicSwitchFlipsAndStoresTheMuteEachTime) {
    Strings writes;
    // Logs the stored value at each change notification, so the list shows both how often the mute
    // was written and what was written.
    Prefs::Instance().AddOnValueChangeListener(PrefsKeyDef::BGM_MUTE, Prefs::Listener(this, [&writes](const std::string& key) {
        writes.push_back(Prefs::Instance().GetBool(key, false) ? "mute" : "play");
    }));
    auto* pause = Show<GameSettingDialog>("GameSettingDialog");
    ASSERT_TRUE(GameMain::m_BgmAudioSource);
    // The highlight means the music is on, so it is the opposite of the mute.
    EXPECT_TRUE(pause->bgmHighLight->activeSelf());
    Press(pause, "Panel/BGM");
    EXPECT_TRUE(GameMain::m_BgmAudioSource->mute());
    EXPECT_FALSE(pause->bgmHighLight->activeSelf());
    Press(pause, "Panel/BGM");
    EXPECT_FALSE(GameMain::m_BgmAudioSource->mute());
    EXPECT_TRUE(pause->bgmHighLight->activeSelf());
    EXPECT_EQ(writes, (Strings{"mute", "play"}));
    EXPECT_TRUE(pause->CanClickButton()) << "a switch leaves the menu open";
}

TEST_F(LevelEndTest, TheSoundSwitchFollowsTheFirstSource) {
    // The added source starts muted while the first one plays. The lit highlight shows that the
    // first source decides, and after one press both are muted, whereas flipping each source
    // separately would have turned this one on.
    auto* extra = gm->gameObject()->AddComponent<eng::AudioSource>();
    extra->SetMute(true);
    GameMain::m_SoundAudioSource.Add(extra);
    auto* pause = Show<GameSettingDialog>("GameSettingDialog");
    EXPECT_TRUE(pause->soundHighLight->activeSelf());
    Press(pause, "Panel/SOUND");
    for (eng::AudioSource* s : GameMain::m_SoundAudioSource.sources()) EXPECT_TRUE(s->mute());
    EXPECT_TRUE(Prefs::Instance().GetBool(PrefsKeyDef::SOUND_MUTE, false));
    EXPECT_FALSE(pause->soundHighLight->activeSelf());
    Press(pause, "Panel/SOUND");
    for (eng::AudioSource* s : GameMain::m_SoundAudioSource.sources()) EXPECT_FALSE(s->mute());
    // The default is the opposite of the expected value, here and in the check after the first
    // press, so a key that was never stored fails the test.
    EXPECT_FALSE(Prefs::Instance().GetBool(PrefsKeyDef::SOUND_MUTE, true));
}

}  // namespace
