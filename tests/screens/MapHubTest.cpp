/*
 * Runs the real map inside the game scene and checks what a show puts in the dialog queue, in
 * which order the entries open, and when EVENT_ON_MAP_SHOW follows them. The rest covers the parts
 * that are redrawn per show: the corner, the cash count-up, the preview, the piggy bank, help and
 * the catalogue. Tests steer the map by prefs and by fixture members that the ScreenServices hooks
 * read, then call Load for the first show and ShowAgain for later ones. Reports collect in stats,
 * and CloseAll drains the queue and returns the dialog names in order.
 */
#include "ScreensFixture.h"

#include "core/AppVersion.h"
#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "core/GameConfig.h"
#include "core/ObstacleTipData.h"
#include "core/UnlockTipData.h"
#include "engine/core/SceneManager.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteAnimator.h"
#include "screens/GameHelpDialog.h"
#include "screens/MapLayer.h"
#include "screens/ObstacleTipDialog.h"
#include "screens/ObstacleTipItem.h"
#include "screens/PiggyBankDialog.h"
#include "screens/PiggyBankHelper.h"
#include "screens/PiggyLockedDialog.h"
#include "screens/placeholders/PlaceholderLayer.h"
#include "services/TamberHelper.h"
#include "ui/SceneUtil.h"

#include <algorithm>

namespace {

// The game scene with its real map hub; the clock, the remote version, the cash features and the
// promotion are stood in for.
class MapHubTest : public ScreensFixture {
protected:
    // Month first: the tests move to the next day with "01/02/2026". The update dialog stores the
    // same day in another form, "20260101".
    std::string today = "01/01/2026";
    // "-1" means that no remote version is known, so no update dialog comes up unless a test sets
    // one.
    std::string remote = "-1";
    bool cash = false;
    int userType = 0;
    // -1 stands for no running promotion; the discount test sets 1 to start one.
    int promotion = -1;
    int mapShows = 0;
    std::vector<std::string> opened;

    // The hooks capture the fixture and read its members on each call, so a test can change today,
    // remote or cash between two shows.
    void SetUp() override {
        ScreensFixture::SetUp();
        TamberHelper::rewardLevels = [] { return std::vector<int>{}; };
        ScreenServices::totalLevelsCount = [] { return 320; };
        ScreenServices::dateNow = [this] { return today; };
        ScreenServices::remoteAppVersion = [this] { return remote; };
        ScreenServices::canShowTamber = [this] { return cash; };
        ScreenServices::buyUserType = [this] { return userType; };
        ScreenServices::updateActivity = [this] { return promotion; };
        AppVersion::Set("1.5.0");
        // A static flag that outlives a single test, so it is reset both here and in TearDown;
        // left true, it would put an extra dialog in front of the next test's queue.
        MapLayer::NeedShowTamberBecauseOfRecommenDialog = false;
        ObstacleTipData::Instance().LoadData();
        UnlockTipData::Instance().LoadData();
        // Today's reward is taken unless a test wants the daily entry.
        Prefs::Instance().SetString("daily_reward", today);
        EventDispatcher::AddEventListener(EventDef::EVENT_ON_MAP_SHOW, EventDispatcher::Func(static_cast<const void*>(this), [this] { mapShows++; }));
    }
    void TearDown() override {
        // This lambda is a different object from the one added in SetUp, and closures can't be
        // compared. The fixture pointer passed as the first argument is what the two have in
        // common, so it must be the same in both calls.
        EventDispatcher::RemoveEventListener(EventDef::EVENT_ON_MAP_SHOW, EventDispatcher::Func(static_cast<const void*>(this), [this] { mapShows++; }));
        TamberHelper::rewardLevels = nullptr;
        AppVersion::Set("");
        // From here down to the window size, the values are static and would carry over into the
        // next test: the debug flag would bring back the Test button, and a changed window would
        // alter the canvas match.
        GameConfig::debug_version = false;
        MapLayer::NeedShowTamberBecauseOfRecommenDialog = false;
        PiggyBankHelper::showBankType = 0;
        PiggyBankDialog::typeOfEnter = 0;
        eng::Screen::SetWindowSize({720, 1280});
        ScreensFixture::TearDown();
    }
    // Needs the full path from the map's root. It suits nodes that stay in place, while SpriteOf
    // and ParentOf search by name because the corner buttons change their parent.
    eng::GameObject* Find(const std::string& path) const { return Map()->gameObject()->Find(path); }
    std::string SpriteOf(const std::string& path) const {
        eng::GameObject* g = SceneUtil::FindChild(Map()->gameObject(), path);
        auto* image = g ? g->GetComponent<eng::Image>() : nullptr;
        return image ? image->sprite : "<none>";
    }
    // Tells which corner place currently holds a button, as the name of its parent.
    std::string ParentOf(const std::string& name) const {
        eng::GameObject* g = SceneUtil::FindChild(Map()->gameObject(), name);
        return g && g->parent() ? g->parent()->name : "<none>";
    }
    std::string TextOf(LayerMain* layer, const std::string& path) const {
        eng::GameObject* g = layer ? layer->gameObject()->Find(path) : nullptr;
        auto* t = g ? g->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    /// Today's daily reward taken, so the daily entry stays out of the way.
    void DailyTaken() const { Prefs::Instance().SetString("daily_reward", today); }
    // Compares whole strings, so a report with a different entrance or tab is not counted.
    int Count(const std::string& stat) const { return int(std::count(stats.begin(), stats.end(), stat)); }
};

TEST_F(MapHubTest, NothingDueFiresTheEventAtOnce) {
    Load();
    EXPECT_EQ(Top(), "Map");
    EXPECT_EQ(mapShows, 1);
    EXPECT_EQ(Map()->queuedDialogs(), 0u);
    // The fallback is true, so an absent key would fail here; the show must really have stored
    // false.
    EXPECT_FALSE(Prefs::Instance().GetBool("first_play_game", true)) << "the install's first map show is over";
}

TEST_F(MapHubTest, ThreeDueOpenOneAfterAnotherAndTheEventFiresAfterTheLast) {
    // Undoes what SetUp did and makes the daily entry due. The line below is needed as well,
    // because the daily dialog is never queued on an install's first show.
    Prefs::Instance().RemoveKey("daily_reward");
    Prefs::Instance().SetBool("first_play_game", false);
    MapLayer::NeedShowTamberBecauseOfRecommenDialog = true;
    // Newer than the 1.5.0 that SetUp gives the app, which makes the update dialog due.
    remote = "1.6.0";
    Load();
    // The flag is used up when the entry is queued, not when the dialog closes, so a second show
    // would not repeat it.
    EXPECT_FALSE(MapLayer::NeedShowTamberBecauseOfRecommenDialog);
    EXPECT_EQ(Top(), "RecommendTableDialog");
    // The open dialog has already left the queue. The event is an entry of its own at the end,
    // which is what makes it wait for all the dialogs.
    EXPECT_EQ(Map()->QueueLabels(), (std::vector<std::string>{"UpdateGameDialog", "DailyRewardDialog", "event_on_map_show"}));
    EXPECT_EQ(mapShows, 0);
    std::vector<std::string> names;
    for (int i = 0; i < 3; i++) {
        names.push_back(Top());
        EXPECT_EQ(mapShows, 0) << "before " << Top() << " closes";
        gm->PopLayer(true);
        // Gives the map time to come back and open the next entry before Top is read again.
        Seconds(1);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"RecommendTableDialog", "UpdateGameDialog", "DailyRewardDialog"}));
    EXPECT_EQ(Top(), "Map");
    EXPECT_EQ(mapShows, 1);
    EXPECT_TRUE(Map()->QueueLabels().empty());
}

// Covers the ways an entry can open nothing: it returns false, it throws, or its template is not
// found and ShowDialog gives null. Each must be passed over, or the event behind it would never
// run.
TEST_F(MapHubTest, AnEntryThatOpensNothingDoesNotStallTheQueue) {
    Load();
    int afterThrow = 0;
    Map()->Enqueue("missing", [] { return false; });
    Map()->Enqueue("throws", []() -> bool { throw std::runtime_error("Can not find layer Nowhere"); });
    Map()->Enqueue("update", [] { return PlaceholderLayer::ShowDialog("UpdateGameDialog") != nullptr; });
    Map()->Enqueue("no template", [] { return PlaceholderLayer::ShowDialog("NoSuchDialog") != nullptr; });
    Map()->Enqueue("event", [&] {
        // Counts the runs of this last entry, which stands in the queue where the map's own event
        // would.
        afterThrow++;
        return true;
    });
    // The one start given by hand. What follows has to come from the queue moving on by itself
    // after a skip or a close.
    Map()->ShowDialog();
    Seconds(1);
    EXPECT_EQ(Top(), "UpdateGameDialog") << "the two entries before it were skipped";
    // Still 0, because an open dialog holds the queue; the entries behind it wait for the close
    // below.
    EXPECT_EQ(afterThrow, 0);
    gm->PopLayer(true);
    Seconds(1);
    EXPECT_EQ(afterThrow, 1) << "the missing template is skipped too";
    EXPECT_EQ(Top(), "Map");
}

TEST_F(MapHubTest, DailyEntryNeverOnTheFirstShowThenOnEveryShowUntilTaken) {
    Prefs::Instance().RemoveKey("daily_reward");
    Load();
    EXPECT_EQ(Count("bubble_dailyreward_show||1|1"), 0);
    EXPECT_EQ(Top(), "Map");
    // Load was show 1, so the loop starts at 2 and the report count is always one less than the
    // show number.
    for (int show = 2; show <= 3; show++) {
        ShowAgain();
        EXPECT_EQ(Top(), "DailyRewardDialog") << "show " << show;
        EXPECT_EQ(Count("bubble_dailyreward_show||1|1"), show - 1);
        // Remembered before closing, since the event has fired in earlier shows and only the step
        // of one matters.
        const int before = mapShows;
        CloseAll();
        EXPECT_EQ(mapShows, before + 1) << "the event follows the daily dialog";
    }
    Prefs::Instance().SetString("daily_reward", today);
    // One reward taken so far. On the next date the report's last field is therefore 2, where it
    // was 1 before any reward.
    Prefs::Instance().SetInt("daily_reward_count", 1);
    ShowAgain();
    EXPECT_EQ(Top(), "Map") << "today's reward is taken";
    today = "01/02/2026";
    ShowAgain();
    EXPECT_EQ(Top(), "DailyRewardDialog");
    EXPECT_EQ(Count("bubble_dailyreward_show||1|2"), 1) << "the tab is the next reward day";
}

// Each row gives the remote version, the app version, the version of the last check and the date
// of the last update dialog. Two different dialogs can result: UpdateSuccessDialog when the app
// has reached the remote version since the last check, and UpdateGameDialog when the remote is
// ahead and today's date isn't stored yet. "1.x.1" reads as 1.0.1, which is still newer than
// 1.0.0.
TEST_F(MapHubTest, VersionTable) {
    struct Case {
        const char* name;
        std::string remote, app, last, shownDate;
        std::vector<std::string> opened;
        std::string shownDateAfter;
    } cases[] = {
        {"remote -1", "-1", "1.5.0", "1.4.0", "", {}, ""},
        {"remote empty counts as -1", "", "1.5.0", "1.4.0", "", {}, ""},
        {"as new, first run", "1.5.0", "1.5.0", "", "", {}, ""},
        {"as new, updated", "1.5.0", "1.5.0", "1.4.0", "", {"UpdateSuccessDialog"}, ""},
        {"newer than remote, same version", "1.4.0", "1.5.0", "1.5.0", "", {}, ""},
        {"remote newer", "1.5.0", "1.4.0", "1.4.0", "", {"UpdateGameDialog"}, "20260101"},
        {"remote newer, already today", "1.5.0", "1.4.0", "1.4.0", "20260101", {}, "20260101"},
        {"remote newer, yesterday", "1.5.0", "1.4.0", "1.4.0", "20251231", {"UpdateGameDialog"}, "20260101"},
        {"a part that is no number reads 0", "1.x.1", "1.0.0", "1.0.0", "", {"UpdateGameDialog"}, "20260101"},
    };
    DailyTaken();
    // Uses up the first show. The prefs it writes don't matter, because each pass sets its own
    // before showing the map again.
    Load();
    for (const Case& c : cases) {
        remote = c.remote;
        AppVersion::Set(c.app);
        Prefs::Instance().SetString("last_check_version", c.last);
        // The key must keep exactly this spelling, which is the one the map reads and writes.
        Prefs::Instance().SetString("udpate_dialog_show_date", c.shownDate);
        stats.clear();
        ShowAgain();
        EXPECT_EQ(CloseAll(), c.opened) << c.name;
        // Holds in every row, dialog or not: each show stores the running version, so the success
        // dialog can't come twice for one update.
        EXPECT_EQ(Prefs::Instance().GetString("last_check_version", ""), c.app) << c.name;
        // An empty shownDateAfter means that the stored date must be unchanged.
        EXPECT_EQ(Prefs::Instance().GetString("udpate_dialog_show_date", ""), c.shownDateAfter.empty() ? c.shownDate : c.shownDateAfter) << c.name;
        EXPECT_EQ(Count("bubble_update_show|||"), c.opened == std::vector<std::string>{"UpdateGameDialog"} ? 1 : 0) << c.name;
    }
}

TEST_F(MapHubTest, UpdateDialogOncePerLocalDayAndAgainTheNext) {
    remote = "1.5.0";
    AppVersion::Set("1.4.0");
    DailyTaken();
    Load();
    EXPECT_EQ(CloseAll(), (std::vector<std::string>{"UpdateGameDialog"}));
    ShowAgain();
    EXPECT_TRUE(CloseAll().empty()) << "the second show of the day";
    today = "01/02/2026";
    // The new date makes the reward stored for the day before count as old. Without this line the
    // daily dialog would join the list below.
    DailyTaken();
    ShowAgain();
    EXPECT_EQ(CloseAll(), (std::vector<std::string>{"UpdateGameDialog"}));
    EXPECT_EQ(Count("bubble_update_show|||"), 2);
}

// Both the flag and a running promotion are needed. A show without a promotion leaves the flag
// set, so the offer isn't lost but comes with the first show during a promotion, which then clears
// it.
TEST_F(MapHubTest, DiscountOncePerFlagAndOnlyWhileAPromotionRuns) {
    Prefs::Instance().SetBool("need_show_activity", true);
    DailyTaken();
    Load();
    EXPECT_EQ(Top(), "Map") << "no promotion runs";
    EXPECT_TRUE(Prefs::Instance().GetBool("need_show_activity", false));
    promotion = 1;
    ShowAgain();
    EXPECT_EQ(CloseAll(), (std::vector<std::string>{"DiscountDialog"}));
    EXPECT_FALSE(Prefs::Instance().GetBool("need_show_activity", true));
    ShowAgain();
    EXPECT_EQ(Top(), "Map") << "once per flag";
    Prefs::Instance().SetBool("need_show_activity", true);
    ShowAgain();
    EXPECT_EQ(CloseAll(), (std::vector<std::string>{"DiscountDialog"}));
}

// Switching the cash features on swaps the two corner buttons: the catalogue moves to UnderPlace,
// and the button there moves to TipPlace and becomes the cash entry. The sprites change along with
// the places, so both are checked.
TEST_F(MapHubTest, CornerWithCashFeaturesOffAndOn) {
    Prefs::Instance().RemoveKey("daily_reward");
    Load();
    EXPECT_EQ(ParentOf("Under"), "UnderPlace");
    EXPECT_EQ(SpriteOf("Under"), "Textures/Hub/daily_waiting");
    EXPECT_EQ(ParentOf("Tip"), "TipPlace");
    EXPECT_EQ(SpriteOf("Tip"), "Textures/Hub/btn_tip");
    EXPECT_FALSE(SceneUtil::FindChild(Map()->gameObject(), "TipText")->activeSelf());
    EXPECT_EQ(Count("bubble_tamber_show||1|"), 0);
    // Changes the pref behind the map's back and then opens and closes an unrelated dialog; the
    // button has to pick up the new state without a full show.
    Prefs::Instance().SetString("daily_reward", today);
    gm->PushLayer("SkillBubbleDialog");
    Seconds(1);
    gm->PopLayer(true);
    Seconds(1);
    EXPECT_EQ(SpriteOf("Under"), "Textures/Hub/daily_taken") << "refreshed when a dialog above closes";

    cash = true;
    ShowAgain();
    EXPECT_EQ(ParentOf("Tip"), "UnderPlace") << "the catalogue takes the corner place";
    EXPECT_EQ(SpriteOf("Tip"), "Textures/Hub/btn_tip_corner");
    EXPECT_EQ(ParentOf("Under"), "TipPlace");
    EXPECT_EQ(SpriteOf("Under"), "Textures/Hub/cash_entry");
    eng::GameObject* tip = SceneUtil::FindChild(Map()->gameObject(), "TipText");
    EXPECT_TRUE(tip->activeSelf());
    EXPECT_EQ(tip->parent()->name, "TipPlace");
    // The amount must come directly after the cash button among the children of TipPlace, so an
    // index one higher is expected rather than just a shared parent.
    EXPECT_EQ(tip->transform()->GetSiblingIndex(), SceneUtil::FindChild(Map()->gameObject(), "Under")->transform()->GetSiblingIndex() + 1);
    EXPECT_EQ(tip->GetComponent<eng::Text>()->text, "$0.00");
    EXPECT_EQ(Count("bubble_tamber_show||1|"), 1);
    EXPECT_FALSE(Find("Preview")->activeSelf()) << "no preview with cash features";
}

// Balance 1.5 against a last shown 1 is a gain of 0.50, counted up in ten steps of 0.05. The text
// therefore starts at $1.00, reads $1.05 and $1.10 after the first two steps and stops at $1.50.
TEST_F(MapHubTest, BadgeAndCountUpStepOnTheClock) {
    cash = true;
    Load();
    Seconds(3);  // the cash SDK's first answer has stored its balance
    eng::GameObject* tip = SceneUtil::FindChild(Map()->gameObject(), "TipText");
    eng::GameObject* badge = SceneUtil::FindChild(Map()->gameObject(), "Badge");
    auto text = [&] { return tip->GetComponent<eng::Text>()->text; };
    EXPECT_FALSE(badge->activeSelf());

    Prefs::Instance().SetString("TamberSDK.LocalTamberCash", "1.5");
    Prefs::Instance().SetString("last_map_show_tamber_cash", "1");
    Prefs::Instance().SetBool("need_play_map_tamber_ani", true);
    // Goes to another layer and back, because the count-up begins when the map is shown again.
    gm->PushLayer("SnakeGame");
    Seconds(1);
    gm->PopLayer(false);
    // Just one frame, so the starting amount is read before the first 0.1 s step.
    Frames(1);
    EXPECT_EQ(text(), "$1.00");
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(SceneUtil::FindChild(Map()->gameObject(), "AddCash")->GetComponent<eng::Text>()->text, "+0.50");
    EXPECT_FALSE(Prefs::Instance().GetBool("need_play_map_tamber_ani", true));
    // The full balance is stored at the start of the animation, not at its end, so leaving the map
    // halfway doesn't count the same gain twice.
    EXPECT_EQ(Prefs::Instance().GetString("last_map_show_tamber_cash", ""), "1.5");
    // A little more than one step; with the 0.1 below it makes 0.22 s, safely between the second
    // and third steps and not on a border.
    Seconds(0.12);
    EXPECT_EQ(text(), "$1.05") << "a tenth of the gain every 0.1 s";
    Seconds(0.1);
    EXPECT_EQ(text(), "$1.10");
    Seconds(1);
    EXPECT_EQ(text(), "$1.50") << "never past the balance";

    // A cash-out since: less than shown, no "+-".
    Prefs::Instance().SetString("TamberSDK.LocalTamberCash", "0.25");
    // The play flag is set although the balance fell from 1.5 to 0.25. The map has to show the
    // lower amount at once, without a badge, and still clear the flag.
    Prefs::Instance().SetBool("need_play_map_tamber_ani", true);
    ShowAgain();
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(text(), "$0.25");
    EXPECT_FALSE(Prefs::Instance().GetBool("need_play_map_tamber_ani", true));
}

// A tenth of 0.05 would be half a cent, which the two decimals can't show. The step is a whole
// cent instead, so five steps reach the balance in about half a second.
TEST_F(MapHubTest, SmallGainCountsUpInCents) {
    cash = true;
    Prefs::Instance().SetString("TamberSDK.LocalTamberCash", "0.05");
    Prefs::Instance().SetString("last_map_show_tamber_cash", "0");
    Prefs::Instance().SetBool("need_play_map_tamber_ani", true);
    Load();
    eng::GameObject* tip = SceneUtil::FindChild(Map()->gameObject(), "TipText");
    EXPECT_EQ(tip->GetComponent<eng::Text>()->text, "$0.05") << "0.05 in steps of 0.01 within the first second";
}

// The stored position is one below the level in the text: 4 gives "Unlocks at level 5", 29 gives
// "Unlocks at level 30". Positions 0 and 50 lie outside the previewed unlocks and hide the panel.
TEST_F(MapHubTest, PreviewRowForTheNewestPosition) {
    struct Case {
        int newest;
        int item;  // -1: panel hidden
        std::string tip;
    } cases[] = {{0, -1, ""}, {4, 1, "Unlocks at level 5"}, {5, 2, "Unlocks at level 6"}, {29, 3, "Unlocks at level 30"}, {50, -1, ""}};
    Load();
    for (const Case& c : cases) {
        Prefs::Instance().SetInt("max_unlocked_level_id", c.newest);
        ShowAgain();
        eng::GameObject* panel = Find("Preview");
        EXPECT_EQ(panel->activeSelf(), c.item > 0) << c.newest;
        // A hidden panel's items and text have no meaning, so they are not checked.
        if (c.item < 0) continue;
        // Looks at all four items, so one left visible from the previous row is caught too.
        for (int i = 1; i <= 4; i++) EXPECT_EQ(Find("Preview/Items/Item" + std::to_string(i))->activeSelf(), i == c.item) << c.newest << " item " << i;
        EXPECT_EQ(Find("Preview/PreviewText")->GetComponent<eng::Text>()->text, c.tip);
    }
}

// Position 5 still gives the first hint and 6 the second, which pins the border between the two
// texts. Only the piggy_bank_unlock key opens the bank itself.
TEST_F(MapHubTest, PiggyButtonLockedAndUnlocked) {
    struct Case {
        int newest;
        bool unlock;
        std::string top, tipKey;
    } cases[] = {{3, false, "PiggyLockedDialog", "PiggyBank_btn_UnlockTips1"},
                 {5, false, "PiggyLockedDialog", "PiggyBank_btn_UnlockTips1"},
                 {6, false, "PiggyLockedDialog", "PiggyBank_btn_UnlockTips2"},
                 {8, true, "PiggyBankDialog", ""}};
    Load();
    for (const Case& c : cases) {
        Prefs::Instance().SetInt("max_unlocked_level_id", c.newest);
        Prefs::Instance().SetBool("piggy_bank_unlock", c.unlock);
        Press(Map(), "Piggy");
        Seconds(1);
        EXPECT_EQ(Top(), c.top) << c.newest;
        // An empty tipKey marks the unlocked row, which opens a different dialog and so needs
        // other checks.
        if (!c.tipKey.empty()) {
            EXPECT_EQ(TextOf(gm->GetCurrentLayer(), "Panel/UnlockText"), L(c.tipKey)) << c.newest;
            Press(gm->GetCurrentLayer(), "Panel/btn_ok");
            Seconds(1);
            EXPECT_EQ(Top(), "Map") << "\"btn_ok\" closes it";
        } else {
            // Both statics have to be set by the click, since the dialog takes no arguments here;
            // 6 is the entrance value that belongs to this button.
            EXPECT_EQ(PiggyBankHelper::showBankType, 1);
            EXPECT_EQ(PiggyBankDialog::typeOfEnter, 6);
            CloseAll();
        }
    }
    auto* pig = Find("Piggy")->GetComponent<eng::SpriteAnimator>();
    EXPECT_EQ(pig->currentState(), "PigIcon");
    Prefs::Instance().SetInt("current_bank_level", 2);
    // Level 2 holds 110 gems, so this is exactly full and checks that the limit itself counts. The
    // icon changes only with the show that follows.
    Prefs::Instance().SetInt("current_bank_gems", 110);
    ShowAgain();
    EXPECT_EQ(pig->currentState(), "PigIcon1") << "full at 110 of 110";
}

TEST_F(MapHubTest, TestButtonOnlyInADebugBuild) {
    Load();
    EXPECT_EQ(SceneUtil::FindChild(Map()->gameObject(), "Test"), nullptr);
    // An object made by hand with the button's name. The absent button alone would not prove that
    // the click handler ignores the name outside a debug build.
    eng::GameObject* probe = eng::GameObject::Create("Test");
    Map()->OnClick(probe);
    eng::GameObject::Destroy(probe);
    Seconds(1);
    EXPECT_EQ(Top(), "Map") << "a click of that name opens nothing";
}

TEST_F(MapHubTest, TestButtonOfADebugBuildOpensTheWheel) {
    // Set before Load, so the flag already holds when the map is built; TearDown puts it back.
    GameConfig::debug_version = true;
    Load();
    ASSERT_NE(SceneUtil::FindChild(Map()->gameObject(), "Test"), nullptr);
    Press(Map(), "Test");
    Seconds(1);
    EXPECT_EQ(Top(), "RecommendTableDialog");
}

// The four rows cover each condition with and without the other: cash features alone or user type
// -1 alone must keep the button hidden.
TEST_F(MapHubTest, HelpButtonOnlyWithCashFeaturesAndUserTypeMinusOne) {
    struct Case {
        bool cash;
        int userType;
        bool shown;
    } cases[] = {{true, -1, true}, {true, 0, false}, {false, -1, false}, {false, 2, false}};
    Load();
    for (const Case& c : cases) {
        cash = c.cash;
        userType = c.userType;
        ShowAgain();
        EXPECT_EQ(Find("Help")->activeSelf(), c.shown) << c.cash << " " << c.userType;
        if (c.shown) EXPECT_EQ(Find("Help/Text")->GetComponent<eng::Text>()->text, L("Help_Title"));
    }
}

// The match turns from 0 to 1 once the screen is wider than 9:16: 1080 x 1920 is 0.5625 and gives
// 0, 1200 x 1920 is 0.625 and gives 1.
TEST_F(MapHubTest, HelpPageMatchesTheScreen) {
    struct Case {
        int w, h;
        float match;
    } cases[] = {{1080, 1920, 0}, {1080, 2340, 0}, {1200, 1920, 1}, {720, 1280, 0}, {1280, 720, 1}};
    for (const Case& c : cases) EXPECT_EQ(GameHelpDialog::MatchFor(c.w, c.h), c.match) << c.w << " x " << c.h;

    cash = true;
    userType = -1;
    Load();
    // Changed after Load and before the click, so it is opening the dialog that has to move the
    // scaler.
    eng::Screen::SetWindowSize({1200, 1920});
    Press(Map(), "Help");
    Seconds(1);
    ASSERT_EQ(Top(), "GameHelpDialog");
    // Taken from the game manager's object and not from the dialog, so the scaler outlives the
    // dialog; that is why closing must set the match back to 0.
    auto* scaler = gm->gameObject()->GetComponentInChildren<eng::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->matchWidthOrHeight, 1);
    LayerMain* help = gm->GetCurrentLayer();
    EXPECT_EQ(TextOf(help, "Panel/Tip3"), L("Help_Description3"));
    EXPECT_EQ(TextOf(help, "Panel/OK/Text"), L("Rating_btn_ok"));
    Press(help, "Panel/OK");
    Seconds(1);
    EXPECT_EQ(Top(), "Map");
    EXPECT_EQ(scaler->matchWidthOrHeight, 0) << "back to width when it closes";
}

TEST_F(MapHubTest, CatalogueHasOneItemPerRowWithItsIcon) {
    Load();
    // With the cash features off the catalogue button sits in TipPlace; with them on this path
    // would not exist.
    Press(Map(), "TipPlace/Tip");
    Seconds(1);
    ASSERT_EQ(Top(), "ObstacleTipDialog");
    EXPECT_EQ(Count("bubble_catalogue_click|||"), 1);
    auto* dialog = dynamic_cast<ObstacleTipDialog*>(gm->GetCurrentLayer());
    ASSERT_NE(dialog, nullptr);
    std::vector<ObstacleTipItem*> items = dialog->content->GetComponentsInChildren<ObstacleTipItem>(true);
    ASSERT_EQ(items.size(), ObstacleTipData::Instance().dataMap.size());
    // A fixed number beside the comparison with the table, because two empty lists would be equal
    // as well.
    ASSERT_EQ(items.size(), 15u);
    // Walks the items alongside the table, so the items have to stand in the table's own order,
    // not just match it in number.
    size_t i = 0;
    for (const auto& [id, row] : ObstacleTipData::Instance().dataMap) {
        EXPECT_EQ(items[i]->icon->sprite, "Textures/ObstacleTipIcon/" + row.IconPath) << id;
        EXPECT_EQ(items[i]->title->text, L(row.TitleKey)) << id;
        EXPECT_EQ(items[i]->description->text, L(row.TipKey)) << id;
        i++;
    }
    Press(dialog, "Panel/Exit");
    Seconds(1);
    EXPECT_EQ(Top(), "Map");
}

}  // namespace
