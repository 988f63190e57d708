/*
 * Plays won levels through the real GameScene and checks what the complete window stores, pays,
 * shows and opens next. SetUp loads the scene and points the service hooks at fixture members, so
 * a test steers a showing by changing those members and the stored prefs before it pushes the
 * window. Time moves only through Frames at 60 to the second, which makes each animation check a
 * matter of counting frames. The piggy bank tests also depend on static state that outlives a
 * window, such as showBankInterval and PiggyBankDialog::typeOfEnter, so they set it themselves
 * before a showing.
 */
#include "ScreensFixture.h"

#include "core/BankData.h"
#include "core/MathHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ParticleSystem.h"
#include "app/GameDataManager.h"
#include "screens/CompleteWindow.h"
#include "screens/PiggyBankDialog.h"
#include "screens/PiggyBankHelper.h"
#include "services/CompanySDKInterfacesTamber.h"
#include "services/TamberHelper.h"
#include "services/TamberSDK.h"

namespace {

constexpr int kFps = 60;

// The complete window of the game scene over a stood-in board score and game-wide data.
class CompleteWindowTest : public ScreensFixture {
protected:
    // The hooks read these members when they are called, not when they are installed, so a test
    // may change them at any moment before Win. The default 250 earns two stars under the
    // thresholds set in SetUp.
    int score = 250;
    bool challenge = false;
    bool moveUser = false;
    std::map<int, int> gold;
    std::vector<int> cashOrders;
    std::vector<std::string> sounds;

    void SetUp() override {
        ScreensFixture::SetUp();
        // The coin relays and the bank's values, as the start-up installs them.
        GameDataManager::InstallCompleteWindowHooks();
        PiggyBankHelper::ResetForTest();
        CompleteWindow::showBankInterval = 0;
        ASSERT_TRUE(eng::SceneManager::LoadSceneNow("GameScene"));
        gm = GameMain::Instance;
        // Lets the freshly loaded scene run for 40 frames before the hooks below are replaced and
        // a window is pushed.
        Frames(40);
        TamberHelper::rewardLevels = [this] { return cashOrders; };
        ScreenServices::boardScore = [this] { return score; };
        // Asks count first because operator[] on the map would insert a zero entry for every order
        // looked up.
        ScreenServices::levelGold = [this](int order) { return gold.count(order) ? gold[order] : 0; };
        ScreenServices::orderToLevel = [](int order) { return order; };
        ScreenServices::getNeedMoveUser = [this] { return moveUser; };
        ScreenServices::setNeedMoveUser = [this](bool on) { moveUser = on; };
        ScreenServices::playSound = [this](const std::string& s) { sounds.push_back(s); };
        ScreenServices::addBombCount = [this](int n) { calls.push_back("bombs " + std::to_string(n)); };
        ScreenServices::addBeamCount = [this](int n) { calls.push_back("beams " + std::to_string(n)); };
        // With no thresholds set for the current level, the ones from the prefs hook apply: 50
        // earns no star, 150 one, 220 two and 320 three.
        MathHelper::currentLevelStarThresholds = nullptr;
        PrefsHelper::Instance().levelStarThresholds = [](int) { return std::vector<int>{100, 200, 300}; };
        PrefsHelper::Instance().isChallengeMode = [this] { return challenge; };
    }
    // The hooks, the bank table and the interval are global and would leak into the next test. Two
    // of the lambdas cleared here hold this fixture's pointer, which dangles once the test ends,
    // and LoadData runs again because Band replaces the table's rows.
    void TearDown() override {
        GameDataManager::InstallCompleteWindowHooks(false);
        CompleteWindow::showBankInterval = 0;
        PiggyBankHelper::ResetForTest();
        BankData::Instance().LoadData();
        TamberHelper::rewardLevels = nullptr;
        PrefsHelper::Instance().levelStarThresholds = nullptr;
        PrefsHelper::Instance().isChallengeMode = nullptr;
        ScreensFixture::TearDown();
    }
    Prefs& P() { return Prefs::Instance(); }
    // The prefs must be written before the push, since the window works out its result while it is
    // being shown. Only one frame runs, so callers see the stored result before the stars and
    // coins have played. Returns null if the layer is missing or of another type.
    CompleteWindow* Win(int position, int maxUnlocked) {
        P().SetInt("current_level_id", position);
        P().SetInt("max_unlocked_level_id", maxUnlocked);
        gm->PushLayer("CompleteWindow");
        Frames(1);
        return dynamic_cast<CompleteWindow*>(gm->GetLayer("CompleteWindow"));
    }
    /// One band for every level: `gems` a star, one coin worth `oneCoin` gems.
    static void Band(int gems, int oneCoin = 1) {
        // Replaces the whole table with a single row. A star's gems are split into coins rounded
        // up: Band(3, 2) gives two coins a star, Band(2) also two. The helper is reset last, after
        // the new row is in place.
        auto& map = BankData::Instance().dataMap;
        map.Clear();
        BankData row;
        row.id = 1;
        row.star1 = row.star2 = row.star3 = gems;
        row.oneCoinGems = oneCoin;
        map.Add(1, row);
        PiggyBankHelper::ResetForTest();
    }
    // Puts the bank in the middle of its life: switched on, at a given level and fill. With
    // presented left true, the unlock page that belongs to the very first fill stays out of the
    // way.
    void Bank(int level, int gems, bool presented = true) {
        P().SetBool(PrefsKeyDef::PIGGY_BANK_SWITCH, true);
        P().SetBool(PrefsKeyDef::PIGGY_BANK_UNLOCK, presented);
        P().SetInt(PrefsKeyDef::CURRENT_BANK_LEVEL, level);
        P().SetInt(PrefsKeyDef::CURRENT_BANK_GEMS, gems);
    }
    /// A first three-star win of `position`, played on until every coin has landed.
    CompleteWindow* FirstWin(int position, int frames = 8 * kFps) {
        // 320 passes the top threshold of 300, which gives three stars. They count as new only if
        // the position has no stored stars, so callers that do not clear the prefs use a different
        // position each time.
        score = 320;
        CompleteWindow* w = Win(position, position);
        Frames(frames);
        return w;
    }
    void Close() {
        // The size check ends the loop at the last layer, even if that layer is not the map. Each
        // pop gets 30 frames to finish before the top layer is asked for again.
        while (!gm->IsCurrentLayer("Map") && gm->layerStack().size() > 1) {
            gm->PopLayer(false);
            Frames(30);
        }
    }
    int Count(const std::string& sound) const { return int(std::count(sounds.begin(), sounds.end(), sound)); }
    // A slot with two or more children shows the earned star as its second child; a slot with a
    // single child uses that one.
    static bool Earned(CompleteWindow* w, int slot) {
        eng::GameObject* s = w->stars->GetChild(slot);
        return s->GetChild(s->childCount() > 1 ? 1 : 0)->activeSelf();
    }
};

// Each case starts from empty prefs. Stars and score keep their own best, so a replay at 220 over
// a stored 150 with one star is a record that adds one star, while 150 over 300 changes nothing.
TEST_F(CompleteWindowTest, AWinStoresItsBestAndStampsOnlyANewRecord) {
    struct Case {
        const char* what;
        int storedScore, storedStars, score;
        bool record;
        int stars;
    } cases[] = {
        {"first win, three stars", 0, 0, 320, true, 3},
        {"first win, no star", 0, 0, 50, true, 0},
        {"replay below the best", 300, 3, 150, false, 1},
        {"replay above the best", 150, 1, 220, true, 2},
    };
    for (const Case& c : cases) {
        eng::PlayerPrefs::DeleteAll();
        // A stored score of 0 writes no keys at all, so the first-win cases run on the defaults of
        // a fresh save.
        if (c.storedScore) {
            P().SetInt("level_score_4", c.storedScore);
            P().SetInt("level_stars_4", c.storedStars);
        }
        score = c.score;
        std::vector<int> added;
        ScreenServices::userAddStar = [&added](int n) { added.push_back(n); };
        CompleteWindow* w = Win(4, 4);
        ASSERT_NE(w, nullptr) << c.what;
        // Only stars new to this win reach the league.
        const int fresh = std::max(0, c.stars - c.storedStars);
        // No new star means no call at all, not a call with 0. The replay below the best gives
        // max(0, 1 - 3) = 0 and expects an empty list.
        EXPECT_EQ(added, fresh ? std::vector<int>{fresh} : std::vector<int>{}) << c.what;
        EXPECT_EQ(w->addStar, fresh) << c.what;
        EXPECT_EQ(w->newRecord, c.record) << c.what;
        EXPECT_EQ(w->starCount, c.stars) << c.what;
        EXPECT_EQ(P().GetInt("level_score_4", 0), c.record ? c.score : c.storedScore) << c.what;
        EXPECT_EQ(P().GetInt("level_stars_4", 0), std::max(c.stars, c.storedStars)) << c.what;
        // A record on the newest level unlocks the next one even without a star; the replay that
        // misses its best leaves the unlocked level at 4.
        EXPECT_EQ(P().GetInt("max_unlocked_level_id", 0), c.record ? 5 : 4) << c.what;
        // The stamp comes at n + 0.5 s, not before.
        Frames(int(kFps * (c.stars + 0.5)) - 4);
        // For three stars the stamp is due at 3.5 s, frame 210. The wait is 206 frames on top of
        // the one in Win, so this looks just before it, and the ten frames below carry the check
        // past it.
        EXPECT_FALSE(w->newRecordEffect->activeSelf()) << c.what;
        for (int i = 0; i < 3; i++) EXPECT_EQ(Earned(w, i), i < c.stars) << c.what << " star " << i;
        Frames(10);
        EXPECT_EQ(w->newRecordEffect->activeSelf(), c.record) << c.what;
        gm->PopLayer(false);
        Frames(30);
    }
}

// An ordinary level pays the gold of its order, while a challenge level pays by its position and
// here has no gold entry of its own. Each payout sets a flag per position, and that flag is what
// stops a second payment.
TEST_F(CompleteWindowTest, LevelCoinsArePaidOnceWithTheirFlag) {
    struct Case {
        const char* what;
        int position;
        bool challenge, taken;
        int gold, coins, bombs, beams;
    } cases[] = {
        {"coins untaken", 3, false, false, 25, 25, 0, 0},
        {"coins taken", 3, false, true, 25, 0, 0, 0},
        {"no coins", 3, false, false, 0, 0, 0, 0},
        {"challenge 10004", 10004, true, false, 0, 10, 0, 0},
        {"challenge 10009", 10009, true, false, 0, 20, 1, 1},
        {"challenge 10014", 10014, true, false, 0, 40, 2, 2},
        {"challenge 10001", 10001, true, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        eng::PlayerPrefs::DeleteAll();
        calls.clear();
        challenge = c.challenge;
        gold.clear();
        // Orders start at 1 while positions start at 0, so position 3 takes its coins from order
        // 4.
        gold[c.position + 1] = c.gold;
        const std::string flag = "level_rewardGet_" + std::to_string(c.position);
        if (c.taken) P().SetBool(flag, true);
        CompleteWindow* w = Win(c.position, c.position);
        ASSERT_NE(w, nullptr);
        // Read right after the show's frame: the flag and the goods were stored together.
        EXPECT_EQ(PrefsHelper::Instance().GetCoins() - 0, c.coins) << c.what;
        // The flag is set only by a payment or by the case itself. A level without coins stays
        // unflagged.
        EXPECT_EQ(P().GetBool(flag, false), c.taken || c.coins > 0) << c.what;
        std::vector<std::string> boosters;
        if (c.bombs) boosters = {"bombs " + std::to_string(c.bombs), "beams " + std::to_string(c.beams)};
        EXPECT_EQ(calls, boosters) << c.what;
        // A payment queues exactly one follow-up and raises the mask over the dialog; without one
        // the window is free at once.
        EXPECT_EQ(w->queuedFollowUps(), c.coins > 0 ? 1u : 0u) << c.what;
        EXPECT_EQ(w->dialogMask->activeSelf(), c.coins > 0) << c.what;
        gm->PopLayer(false);
        Frames(30);
        // A second showing pays nothing more.
        Win(c.position, c.position);
        // The prefs were not cleared between the two showings, so the stored flag and the coin
        // total both carry over, and the total must not grow.
        EXPECT_EQ(PrefsHelper::Instance().GetCoins(), c.coins) << c.what;
        gm->PopLayer(false);
        Frames(30);
    }
}

TEST_F(CompleteWindowTest, NextMovesTheAvatarOnlyFromTheNewestLevel) {
    struct Case {
        const char* what;
        int position, maxUnlocked;
        const char* button;
        bool move;
    } cases[] = {
        {"next on the newest", 6, 6, "Next", true},
        {"next on an older level", 2, 6, "Next", false},
        {"home on the newest", 6, 6, "Home", false},
    };
    for (const Case& c : cases) {
        eng::PlayerPrefs::DeleteAll();
        moveUser = false;
        // No star is earned at 50, so the 90 frames below, 1.5 s, are enough before the button is
        // clicked.
        score = 50;
        CompleteWindow* w = Win(c.position, c.maxUnlocked);
        Frames(90);
        eng::GameObject* button = w->gameObject()->Find(std::string("Panel/") + c.button);
        ASSERT_NE(button, nullptr) << c.what;
        w->OnClick(button);
        Frames(30);
        EXPECT_EQ(moveUser, c.move) << c.what;
        // Either button leads back to the map, which is why this loop needs no pop before its next
        // case.
        EXPECT_TRUE(gm->IsCurrentLayer("Map")) << c.what;
    }
}

// The same window is shown three times and then read after its last pop. Adding the raise to the
// current order on each showing would end at three raises; it has to be counted from the original
// order.
TEST_F(CompleteWindowTest, ParticleOrdersAreRaisedOnceOverShowings) {
    CompleteWindow* w = nullptr;
    for (int i = 0; i < 3; i++) {
        w = Win(1, 1);
        Frames(30);
        gm->PopLayer(false);
        Frames(30);
    }
    ASSERT_NE(w, nullptr);
    for (const auto& root : w->parents)
        for (eng::ParticleSystem* ps : root->GetComponentsInChildren<eng::ParticleSystem>(true))
            EXPECT_EQ(ps->sortingOrder, w->OriginalOrder(ps) + CompleteWindow::kParticleRaise);
}

TEST_F(CompleteWindowTest, NoBoardScoresZeroAndTheButtonsStillWork) {
    // An unset hook cannot be called, so the window has to fall back to a score of 0 and stay
    // usable.
    ScreenServices::boardScore = nullptr;
    CompleteWindow* w = Win(0, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->starCount, 0);
    EXPECT_EQ(w->scoreText->text, "0");
    Frames(90);
    w->OnClick(w->gameObject()->Find("Panel/Home"));
    Frames(30);
    EXPECT_FALSE(gm->IsCurrentLayer("CompleteWindow"));
    EXPECT_NE(std::find(stats.begin(), stats.end(), "bubble_game_quit||2|2"), stats.end());
}

// The prefs are kept from one position to the next, so positions 0 to 4 also show that stars won
// early do not switch the bank on later by themselves.
TEST_F(CompleteWindowTest, TheBankSwitchesOnWithTheFirstNewStarFromPositionFive) {
    Band(1);
    for (int position = 0; position <= 5; position++) {
        // Cleared for each win, so the unlock event is counted for this position alone.
        stats.clear();
        CompleteWindow* w = FirstWin(position);
        const bool on = position == 5;
        EXPECT_EQ(P().GetBool(PrefsKeyDef::PIGGY_BANK_SWITCH, false), on) << position;
        EXPECT_EQ(P().GetInt(PrefsKeyDef::CURRENT_BANK_LEVEL, 0), on ? 1 : 0) << position;
        EXPECT_EQ(w->piggyBtn->activeSelf(), on) << position;
        EXPECT_EQ(std::count(stats.begin(), stats.end(), "bubble_piggybank_unlock|||"), on ? 1 : 0) << position;
        // The first fill opens the unlock page, whatever the fill, and marks the bank presented.
        EXPECT_EQ(gm->IsCurrentLayer("PiggyBankDialog"), on) << position;
        EXPECT_EQ(P().GetBool(PrefsKeyDef::PIGGY_BANK_UNLOCK, false), on) << position;
        if (on) {
            // Type 0 is the unlock page. The fill is three stars at one gem each, which makes 3.
            EXPECT_EQ(PiggyBankHelper::showBankType, 0);
            EXPECT_EQ(P().GetInt(PrefsKeyDef::CURRENT_BANK_GEMS, 0), 3);
        }
        Close();
    }
}

TEST_F(CompleteWindowTest, AWinWithoutNewStarsShowsOnlyTheButton) {
    Band(1);
    Bank(1, 10);
    // Three stars and 900 points are already stored, so the default score of 250 brings neither a
    // new star nor a record, and the ten banked gems must stay as they are.
    P().SetInt("level_stars_7", 3);
    P().SetInt("level_score_7", 900);
    CompleteWindow* w = Win(7, 7);
    EXPECT_TRUE(w->piggyBtn->activeSelf());
    // The score sits in the first container when no coins will fly, and in the second when the win
    // feeds the bank.
    EXPECT_EQ(w->scoreObj->parent(), w->scoreContainer[0].get());
    EXPECT_EQ(w->queuedFollowUps(), 0u);
    Frames(6 * kFps);
    EXPECT_EQ(P().GetInt(PrefsKeyDef::CURRENT_BANK_GEMS, 0), 10);
    EXPECT_EQ(Count("PiggyBank/coin collect"), 0);
    EXPECT_TRUE(gm->IsCurrentLayer("CompleteWindow"));
}

// A level 2 bank holds 110 gems, so the marks lie at 55, 88 and 110. A win opens the dialog when
// its three stars carry the fill over a mark, and the lowest mark crossed decides typeOfEnter: 11
// + 87 = 98 passes both 55 and 88 and still reports 1. From 60 to 66 no mark is crossed.
TEST_F(CompleteWindowTest, TheDialogOpensAtTheHalfTheEightyPercentAndTheFullMark) {
    struct Case {
        const char* what;
        int gems, perStar;
        bool due;
        int enter;
    } cases[] = {
        {"40 to 55 %", 44, 5, true, 1},   // 44 -> 59 of 110
        {"55 to 85 %", 61, 10, true, 2},  // 61 -> 91
        {"to full", 100, 10, true, 3},    // 100 -> 110
        {"45 to 55 % crosses nothing", 60, 2, false, -1},
        {"10 to 90 % opens at the half", 11, 29, true, 1},
    };
    for (const Case& c : cases) {
        eng::PlayerPrefs::DeleteAll();
        CompleteWindow::showBankInterval = 0;
        // Starts at -1 so that a win that is not due can be seen to leave it untouched.
        PiggyBankDialog::typeOfEnter = -1;
        Band(c.perStar, 5);
        Bank(2, c.gems);
        score = 320;  // three new stars
        CompleteWindow* w = Win(7, 7);
        // Whether the dialog is due is settled during the showing, before any coin flies; the
        // dialog itself opens only after the animation.
        EXPECT_EQ(w->needShowPiggyBankDialog, c.due) << c.what;
        EXPECT_EQ(PiggyBankDialog::typeOfEnter, c.enter) << c.what;
        EXPECT_EQ(w->scoreObj->parent(), w->scoreContainer[1].get()) << c.what;
        EXPECT_EQ(w->dialogMask->activeSelf(), c.due) << c.what;
        Frames(8 * kFps);
        EXPECT_EQ(gm->IsCurrentLayer("PiggyBankDialog"), c.due) << c.what;
        if (c.due) {
            EXPECT_EQ(PiggyBankHelper::showBankType, 3) << c.what;
        }
        // Filling the bank starts the count of wins at 1. The other marks leave it at 0.
        EXPECT_EQ(CompleteWindow::showBankInterval, c.enter == 3 ? 1 : 0) << c.what;
        Close();
    }
}

// The filling win counts as 1, so wins 11 and 12 pass quietly and 13, the third after it, opens
// the dialog with type 4. Win 14 is quiet again. With the count back at 0, win 15 is treated like
// a fresh fill and reports 3.
TEST_F(CompleteWindowTest, AFullBankSpillsItsCoinsAndReturnsEveryThirdWin) {
    Band(2);
    Bank(2, 110);
    CompleteWindow::showBankInterval = 1;  // the win that filled it
    struct Step {
        int position;
        bool restart, due;
        int enter;
    } steps[] = {{11, false, false, 0}, {12, false, false, 0}, {13, false, true, 4}, {14, false, false, 0}, {15, true, true, 3}};
    for (const Step& s : steps) {
        if (s.restart) CompleteWindow::showBankInterval = 0;  // memory only: a new run starts at 0
        PiggyBankDialog::typeOfEnter = 0;
        sounds.clear();
        CompleteWindow* w = FirstWin(s.position);
        EXPECT_EQ(w->needShowPiggyBankDialog, s.due) << s.position;
        EXPECT_EQ(PiggyBankDialog::typeOfEnter, s.enter) << s.position;
        // A full bank swaps in the second set of coin particles, the ones that spill over.
        EXPECT_EQ(w->currentCoinParticles.front().get(), w->coinParticles2.front().get()) << s.position;
        EXPECT_EQ(P().GetInt(PrefsKeyDef::CURRENT_BANK_GEMS, 0), 110) << s.position;
        EXPECT_EQ(w->currentBankJewelText->text, "110/110") << s.position;
        // Two coins a star hit the full pig.
        EXPECT_EQ(Count("PiggyBank/coin spillover"), 6) << s.position;
        EXPECT_EQ(Count("PiggyBank/coin collect"), 0) << s.position;
        EXPECT_EQ(gm->IsCurrentLayer("PiggyBankDialog"), s.due) << s.position;
        Close();
    }
}

TEST_F(CompleteWindowTest, TheCoinsFlyIntoThePigAndTheGemTextNeverPassesTheStoredGems) {
    for (int seed : {1, 2, 3}) {
        eng::PlayerPrefs::DeleteAll();
        sounds.clear();
        // Replaces chance with a fixed value per seed inside the half-open range: seed 1 over 0 to
        // 10 gives 7. The range must not be empty, as its width is the divisor.
        MathHelper::randomRange = [seed](int lo, int hi) { return lo + (seed * 37) % (hi - lo); };
        Band(3, 2);  // two coins of two gems for each star of three gems
        Bank(1, 0);
        score = 320;
        CompleteWindow* w = Win(7, 7);
        ASSERT_NE(w->currentBankJewelText.get(), nullptr);
        EXPECT_EQ(w->currentBankJewelText->text, "0/30");
        int shownMax = 0;
        // Reads the text on every frame because an overshoot could be corrected before the end.
        // Six coins of two gems are worth 12 by face value, but only 9 gems were earned, so the
        // text has to stop at 9.
        for (int i = 0; i < 8 * kFps; i++) {
            Frames(1);
            const std::string& t = w->currentBankJewelText->text;
            shownMax = std::max(shownMax, std::stoi(t.substr(0, t.find('/'))));
        }
        EXPECT_EQ(Count("PiggyBank/coin collect"), 6) << seed;
        EXPECT_EQ(shownMax, 9) << seed;
        EXPECT_EQ(w->currentBankJewelText->text, "9/30") << seed;
        // 9 of 30 is below the half mark, so no dialog covers the window.
        EXPECT_TRUE(gm->IsCurrentLayer("CompleteWindow")) << seed;
        MathHelper::randomRange = nullptr;
        Close();
    }
}

TEST_F(CompleteWindowTest, ABreakOpenedFromTheWindowRefreshesItsGemText) {
    // Three stars at ten gems fill the 30 of a level 1 bank exactly.
    Band(10);
    Bank(1, 0);
    CompleteWindow* w = FirstWin(7);
    EXPECT_EQ(w->currentBankJewelText->text, "30/30");
    // Full: the dialog opened by itself; closed, the window's own button opens it again.
    ASSERT_TRUE(gm->IsCurrentLayer("PiggyBankDialog"));
    EXPECT_EQ(PiggyBankDialog::typeOfEnter, 3);
    gm->PopLayer(false);
    Frames(30);
    ASSERT_TRUE(gm->IsCurrentLayer("CompleteWindow"));
    w->OnClick(w->gameObject()->Find("Panel/PiggyBtn"));
    Frames(60);
    ASSERT_TRUE(gm->IsCurrentLayer("PiggyBankDialog"));
    // Type 2 marks a dialog opened from the window's button, against 3 for one that opened by
    // itself.
    EXPECT_EQ(PiggyBankHelper::showBankType, 2);
    EXPECT_EQ(PiggyBankDialog::typeOfEnter, 5);
    auto* d = dynamic_cast<PiggyBankDialog*>(gm->GetLayer("PiggyBankDialog"));
    d->OnClick(d->gameObject()->Find("Panel/Buy"));
    Frames(3 * kFps);
    EXPECT_EQ(PrefsHelper::Instance().GetCoins(), 30);
    // The purchase can leave more than one layer above the window, so layers are popped until it
    // is on top again.
    while (!gm->IsCurrentLayer("CompleteWindow")) {
        gm->PopLayer(false);
        Frames(30);
    }
    // Breaking the bank empties it and moves it to level 2, which holds 110. The window was never
    // shown anew, so its text must be refreshed on return.
    EXPECT_EQ(w->currentBankJewelText->text, "0/110");
}

}  // namespace
