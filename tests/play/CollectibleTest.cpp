/*
 * Plays through the life of what a bubble can carry: the coin and hammer tokens, the item-collect
 * creatures and the socks. A carrier is chosen from a list of bubbles, a flag on that bubble marks
 * it, and a release, catch or round end then moves the carried thing on to the score bar or to the
 * coin offer. The first fixture calls these steps directly on a bare view, while the second runs
 * them inside a played level to see whether the turn waits and goes on again. The activities,
 * preferences, journal and service hooks are shared by the whole process, so cases set what they
 * need first and the teardowns put much of it back.
 */
#include "GameViewProbe.h"
#include "LevelFlowFixture.h"
#include "MatchFixture.h"

#include "app/GameDataManager.h"
#include "core/LevelOrderData.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/Engine.h"
#include "events/GoldenEggActivity.h"
#include "events/ItemCollectActivity.h"
#include "events/SockCollectActivity.h"
#include "play/CoinRender.h"
#include "play/HammerRender.h"
#include "play/ScorpionRender.h"
#include "play/SockRender.h"
#include "screens/ADCoinHelper.h"
#include "screens/RewardDialog.h"
#include "screens/ScreenServices.h"
#include "services/CompanySDKInterfaces.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
// One frame at 60 per second; Run turns seconds into a number of these.
constexpr double kStep = 1.0 / 60.0;

// The protocol-103 records sent so far, as "code|object|tab".
std::vector<std::string> Records() {
    // The journal keeps adding up until it is cleared, so a case that wants only its own records
    // must clear it first.
    std::vector<std::string> out;
    for (auto& e : eng::Journal::Find(CompanySDKInterfaces::Statistics::kClass, "upload103Statistics"))
        out.push_back(e.args["operationCode"].get<std::string>() + "|" + e.args["statisticsObject"].get<std::string>() + "|" +
                      e.args["tab"].get<std::string>());
    return out;
}

// The bonus-coin rules in a state that lets the offer show; each case then breaks one rule.
void OfferAllowed() {
    // The refusal count is what is left for the day, not what was used: the full allowance lets
    // the offer show, and the case with both refusals used sets it to 0. It is set after the reset
    // so that the reset cannot overwrite it.
    Prefs::Instance().SetBool(PrefsKeyDef::AD_COIN_UNLOCK, true);
    eng::PlayerPrefs::SetFloat(PrefsKeyDef::TOTAL_PAY_COUNT, 0);
    ADCoinHelper::ResetForTest();
    ADCoinHelper::SetRefuseCoinCount(ADCoinHelper::kRefusalsPerDay);
    ScreenServices::SetAdIntervalTime(0);
    ScreenServices::isRewardedVideoValid = [] { return true; };
}

// Gives each test a board with fixed level numbers and with empty preferences and journal. The
// helpers fill part of a row and step the engine by whole frames.
class CollectibleTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        eng::PlayerPrefs::DeleteAll();
        eng::Journal::Clear();
        // The coin records below end in 42, one above this id, so changing it changes the expected
        // strings.
        view->levelId = 41;
        view->levelOrder = 40;
        // Bounds wide enough to keep the few cells used here in view, which a creature's jump
        // depends on.
        view->viewportTop = 100;
        view->viewportBottom = -100;
    }
    // The hooks and activities outlive the fixture, so an open item-collect or a replaced video
    // check would otherwise reach the next test.
    void TearDown() override {
        ScreenServices::Reset();
        ADCoinHelper::ResetForTest();
        ItemCollectActivity::Instance()->itemCollectOpen = false;
        eng::PlayerPrefs::DeleteAll();
        MatchFixture::TearDown();
    }
    // Adding 0.5 before the cut rounds to the nearest frame: 1.4 seconds is 84 steps even if the
    // division gives slightly less than 84.
    void Run(double seconds) {
        for (int i = 0; i < int(seconds / kStep + 0.5); i++) eng::Engine::Get().Step(kStep);
    }
    std::vector<Bubble*> Row(int row, int count) {
        std::vector<Bubble*> out;
        for (int c = 0; c < count; c++) out.push_back(Place(row, c, {Color::Red}));
        return out;
    }
};

// ---- tokens at the level's build ----

TEST_F(CollectibleTest, WithoutACoinTokenTheStatisticNamesTheFirstRuleThatFailed) {
    struct Case {
        const char* name;
        bool emptyList;
        std::function<void()> breakRule;
        const char* record;
    };
    // The middle field of a record tells which rule stopped the coin, and it is empty when the
    // coin was placed.
    const Case cases[] = {
        {"no plain bubble in the last rows", true, [] {}, "bubble_bonus_disappear|4|42"},
        {"the offer is locked", false, [] { Prefs::Instance().SetBool(PrefsKeyDef::AD_COIN_UNLOCK, false); },
         "bubble_bonus_disappear|1|42"},
        {"a paying player", false, [] { eng::PlayerPrefs::SetFloat(PrefsKeyDef::TOTAL_PAY_COUNT, 4.99f); },
         "bubble_bonus_disappear|2|42"},
        {"no video ready", false, [] { ScreenServices::isRewardedVideoValid = [] { return false; }; },
         "bubble_bonus_disappear|3|42"},
        {"both refusals of the day used", false, [] { ADCoinHelper::SetRefuseCoinCount(0); }, "bubble_bonus_disappear|0|42"},
        {"every rule holds", false, [] {}, "bubble_bonus_appear||42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->ClearBubbles();
        eng::Journal::Clear();
        // The allowed state must come before the broken rule, or it would repair what the case has
        // just broken.
        OfferAllowed();
        c.breakRule();
        const std::vector<Bubble*> lower = c.emptyList ? std::vector<Bubble*>{} : Row(0, 4);
        Bubble* coin = view->AddADCoinBubble(lower);
        EXPECT_EQ(Records(), std::vector<std::string>{c.record});
        // The expected record also decides whether a coin is due: "bubble_bonus_appear||42" has
        // this prefix, while "bubble_bonus_disappear|4|42" already differs at the "d".
        const bool placed = std::string(c.record).starts_with("bubble_bonus_appear");
        ASSERT_EQ(coin != nullptr, placed);
        if (placed) {
            EXPECT_TRUE(coin->coinFlag);
            EXPECT_NE(coin->gameObject()->GetComponentInChildren<CoinRender>(true), nullptr);
        }
    }
}

TEST_F(CollectibleTest, TheHammerGoesOnABubbleOnlyWhileTheGoldenEggGrantsOneAndAListExists) {
    // Whether a level has a hammer is read from the order table, so the table has to be loaded
    // before the first case.
    ASSERT_TRUE(LevelOrderData::Instance().LoadData());
    Prefs::Instance().SetBool(PrefsKeyDef::GOLDEN_EGG_UNLOCK, true);
    const int hammerOrder = 2;  // its order-table row marks a hammer
    struct Case {
        const char* name;
        int order;
        bool emptyList, placed;
    };
    const Case cases[] = {
        {"a hammer level", hammerOrder, false, true},
        {"a hammer level without plain bubbles below", hammerOrder, true, false},
        {"a level without a hammer", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->ClearBubbles();
        // AddHammerBubble receives only the list, so the level's position reaches it through the
        // view.
        view->levelOrder = c.order;
        const std::vector<Bubble*> lower = c.emptyList ? std::vector<Bubble*>{} : Row(0, 3);
        Bubble* hammer = view->AddHammerBubble(lower);
        ASSERT_EQ(hammer != nullptr, c.placed);
        if (hammer) {
            EXPECT_TRUE(hammer->hammerFlag);
        }
    }
}

// ---- token release ----

TEST_F(CollectibleTest, ReleasingAHammerCountsItOnceAndItsFlightAddsItToTheBar) {
    GoldenEggActivity* egg = GoldenEggActivity::Instance();
    // The activity is a singleton, and a count left by an earlier test would spoil the expected 1.
    egg->ClearHammerCountFlag();
    eng::GameObject* slot = eng::GameObject::Create("HammerSlot");
    eng::GameObject* collected = eng::GameObject::Create("HammerImg");
    // Starts hidden, so finding it active at the end shows that the arrival switched it on.
    collected->SetActive(false);
    score->hammer = slot;
    score->hammerImg = collected;
    Bubble* b = Place(0, 0);
    ASSERT_NE(b->AddNormalRender("HammerRender"), nullptr);
    b->hammerFlag = true;
    view->BubbleRenderStart(b);
    view->BubbleRenderStart(b);  // a drop after the pop releases nothing more
    EXPECT_EQ(egg->hammerCountFlag, 1);
    EXPECT_NE(GameViewProbe::hammerRender(*view).get(), nullptr);
    // The carrier goes while its hammer is still under way; the flight has to finish without it.
    eng::GameObject::Destroy(b->gameObject());
    Run(1.4);
    EXPECT_EQ(GameViewProbe::hammerRender(*view).get(), nullptr) << "the token goes after its leave animation";
    // Stops the test here if nothing arrived, since the next line reads the first child.
    ASSERT_EQ(slot->childCount(), 1) << "the flying hammer reached the bar's slot";
    EXPECT_LT(slot->children()[0]->transform()->localPosition().xy().Length(), 0.01f);
    EXPECT_TRUE(collected->activeSelf());
}

TEST_F(CollectibleTest, ReleasingACoinTokenHoldsTheTurnUntilItsOfferIsOver) {
    Bubble* b = Place(0, 0);
    ASSERT_NE(b->AddNormalRender("CoinRender"), nullptr);
    b->coinFlag = true;
    view->BubbleRenderStart(b);
    // False means the turn is held. The release clears the flag and CoinBubbleEnd sets it again.
    EXPECT_FALSE(GameViewProbe::_coinBubbleFlag(*view));
    EXPECT_EQ(GameViewProbe::adcoinCloseCount(*view), 11);
    ASSERT_EQ(GameViewProbe::coinOfferCarriers(*view).size(), 1u) << "the token itself holds it until the offer opens";
    view->CoinBubbleEnd();
    EXPECT_TRUE(GameViewProbe::_coinBubbleFlag(*view));
}

// ---- the item-collect creatures ----

TEST_F(CollectibleTest, ACreatureJumpsToAFreeNeighbourInViewAndStaysWithoutOne) {
    ItemCollectActivity* items = ItemCollectActivity::Instance();
    items->OnNewLevelStart();
    struct Case {
        const char* name;
        std::vector<std::string> board;  // the creature sits on (0, 1); 'x' cells carry one too
        bool jumps;
    };
    const Case cases[] = {
        {"no neighbour", {".R."}, false},
        {"every neighbour carries one", {"RRR", "RR."}, false},
        {"one free neighbour", {"RRR", "RR."}, true},
    };
    // Both looks of the creature must follow the same jump rules, so each board is played twice.
    for (const bool ghost : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (ghost ? ", ghost" : ""));
        items->halloweenVersion = ghost;
        view->ClearBubbles();
        // The fixture's lookups are emptied along with the board, so that At finds the new carrier
        // and not a bubble of the case before.
        at.clear();
        cellOf.clear();
        items->scorpions.clear();
        Draw(c.board);
        Bubble* carrier = At(0, 1);
        // With a single bubble in the list, the creature can only land on the wanted carrier.
        std::vector<Bubble*> list{carrier};
        items->GenerateScorpions(list, 1, true);
        ASSERT_EQ(items->scorpions.size(), 1u);
        ScorpionRender* creature = items->scorpions.front().get();
        Bubble* free = nullptr;
        // Occupied cells are made here by flags, not by the board's letters. In a jumping case the
        // first neighbour found stays free and the others are marked, so there is just one
        // possible target. On ".R." the loop has nothing to visit and the creature must stay.
        for (Bubble* n : view->FindNeighbors(carrier)) {
            if (c.jumps && !free) {
                free = n;
                continue;
            }
            n->scorpionFlag = true;
        }
        creature->Move();
        // Thirty frames let the jump end before the position is measured; the centre check below
        // holds for a creature that stayed as well.
        Run(0.5);
        if (c.jumps) {
            EXPECT_EQ(creature->parent.get(), free);
            EXPECT_FALSE(carrier->scorpionFlag);
            EXPECT_TRUE(free->scorpionFlag);
            EXPECT_EQ(creature->gameObject()->parent(), free->gameObject());
        } else {
            EXPECT_EQ(creature->parent.get(), carrier);
            EXPECT_TRUE(carrier->scorpionFlag);
        }
        EXPECT_LT(creature->transform()->localPosition().xy().Length(), 0.01f) << "sits at its carrier's centre";
    }
    items->halloweenVersion = false;
}

TEST_F(CollectibleTest, ACaughtCreatureLeavesItsBubbleCountsOnceAndFliesToTheBar) {
    ItemCollectActivity* items = ItemCollectActivity::Instance();
    items->OnNewLevelStart();
    items->itemCollectOpen = true;
    eng::GameObject* icon = eng::GameObject::Create("ItemIcon");
    score->scorpionTipIcons = {icon, icon, icon};
    std::vector<Bubble*> list = Row(0, 3);
    // Two of the three bubbles become carriers and are taken out of the list, which leaves one.
    items->GenerateScorpions(list, 2, true);
    EXPECT_EQ(list.size(), 1u) << "the carriers leave the list";
    Bubble* carrier = items->scorpions.front()->parent.get();
    // The hit itself catches the creature, so the direct Collect call after it is the second
    // report.
    carrier->TakeHit(nullptr, 0);
    items->Collect(carrier);  // a second report of the same bubble catches nothing more
    EXPECT_EQ(items->roundCollectCount, 1);
    // The round's count rises at the catch, but the bar's count is read only after the flight has
    // had a second to arrive.
    Run(1.0);
    EXPECT_EQ(score->currentScorpionCount, 1);
    // Closing the round carries its catch into the level's total; a 2 there would mean that the
    // repeated report had counted.
    items->OnRoundEnd({}, false);
    EXPECT_EQ(items->levelCollectCount, 1);
}

// ---- socks ----

TEST_F(CollectibleTest, AShotWithoutPopOrCatchSendsOneRandomSockAway) {
    SockCollectActivity* socks = SockCollectActivity::Instance();
    socks->OnNewLevelStart();
    socks->sockCollectOpen = true;
    std::vector<Bubble*> list = Row(0, 4);
    socks->GenerateSocks(list, 3, true);
    ASSERT_EQ(socks->socks.size(), 3u);
    // The second argument is true for a shot that popped nothing. One sock leaves the activity's
    // list at once, 3 down to 2, and the bubbles' flags are counted after its departure has
    // played.
    socks->OnRoundEnd({}, true);
    EXPECT_EQ(socks->socks.size(), 2u);
    Run(1.6);
    int carrying = 0;
    // Each flag adds 0 or 1, so the sum is the number of bubbles that still carry a sock.
    for (int c = 0; c < 4; c++) carrying += view->GetBubbleAtCell(0, c)->sockFlag;
    EXPECT_EQ(carrying, 2);
    socks->OnRoundEnd({}, false);
    EXPECT_EQ(socks->socks.size(), 2u) << "a shot that popped keeps every sock";
    socks->sockCollectOpen = false;
}

// ---- in the level sequence ----

class CollectibleFlowTest : public LevelFlowFixture {
protected:
    void TearDown() override {
        ScreenServices::Reset();
        ADCoinHelper::ResetForTest();
        ItemCollectActivity::Instance()->itemCollectOpen = false;
        LevelFlowFixture::TearDown();
    }
    // Each row is the one above shifted by one colour, so no two bubbles side by side in a row
    // match.
    static LevelModel Mixed() {
        return Board({"RGBYRGBYRGB", "GBYRGBYRGBY", "BYRGBYRGBYR", "YRGBYRGBYRG"}, 10);
    }
    // Cells without a bubble hold an empty reference and are skipped.
    std::vector<Bubble*> Bubbles() {
        std::vector<Bubble*> out;
        for (const auto& row : view->rows())
            for (const auto& ref : row.bubbles)
                if (Bubble* b = ref.get()) out.push_back(b);
        return out;
    }
    static int Shots(Emitter* e) { return e->currentLevelShootCount; }
};

TEST_F(CollectibleFlowTest, AHardLevelGetsFiveCreaturesAndAnotherFour) {
    Open(901);
    ASSERT_TRUE(LevelOrderData::Instance().LoadData());
    LevelOrderData::Instance().InitDictionary();
    if (!GameDataManager::instance) eng::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    ItemCollectActivity* items = ItemCollectActivity::Instance();
    struct Case {
        int order;
        size_t creatures;
    };
    for (const Case c : {Case{9, 5}, Case{0, 4}}) {  // position 9 plays level 10, marked hard
        SCOPED_TRACE(c.order);
        // The activity is closed while the level starts, so that the build places no creatures of
        // its own and the count comes from the direct call below alone.
        items->itemCollectOpen = false;
        Play(Mixed());
        items->itemCollectOpen = true;
        view->levelOrder = c.order;
        view->GenerateScorpions(Bubbles());
        EXPECT_EQ(items->scorpions.size(), c.creatures);
        int carriers = 0;
        // Counting flagged bubbles as well as creatures shows that no two creatures share a
        // carrier.
        for (Bubble* b : Bubbles()) carriers += b->scorpionFlag;
        EXPECT_EQ(size_t(carriers), c.creatures);
    }
}

// The coin token's offer holds the turn while it shows; an offer that cannot open holds nothing.
TEST_F(CollectibleFlowTest, TheCoinOfferHoldsTheTurnUntilItsDialogHidesAndNeverWhenItCannotOpen) {
    struct Case {
        const char* name;
        const char* ads;
        bool opens;
    };
    for (const Case c : {Case{"a video is ready", "ready", true}, Case{"no video is ready", "never", false}}) {
        SCOPED_TRACE(c.name);
        UseAds(c.ads);
        // The hook outlives this pass of the loop, so it captures a copy instead of the loop's own
        // case.
        const bool ready = c.opens;
        ScreenServices::isRewardedVideoValid = [ready] { return ready; };
        Reopen(901);
        Play(Mixed());
        ASSERT_TRUE(RunUntil([this] { return Aiming(); }, 5));
        Bubble* coin = view->GetBubbleAtCell(0, 0);
        ASSERT_NE(coin->AddNormalRender("CoinRender"), nullptr);
        coin->coinFlag = true;
        MarkLog();
        Shoot(0);
        // Releases the coin by hand during the shot, so the outcome does not depend on what the
        // shot hits.
        view->BubbleRenderStart(coin);
        const double shotAt = eng::Time::time;
        if (c.opens) {
            ASSERT_TRUE(RunUntil([this] { return Stacked("ADCoinDialog"); }, 3)) << "the offer never opened";
            Run(GameView::kTurnWaitLimit + 2);  // a player may read the offer for longer than any wait lasts
            EXPECT_FALSE(Aiming()) << "the turn went on under the offer";
            // Taking the dialog off the stack is what ends the offer; only then may the turn go
            // on.
            ASSERT_NE(gm->PopLayer(), nullptr);
        }
        // Aiming alone could still be the state from before the shot, so the shot must also have
        // been counted.
        ASSERT_TRUE(RunUntil([this] { return Shots(emitter) == 1 && Aiming(); }, 4)) << "the level hangs";
        EXPECT_FALSE(Logged("no end of the coin offer")) << "the turn waited for the limit";
        if (!c.opens) {
            EXPECT_FALSE(Stacked("ADCoinDialog"));
            EXPECT_LT(eng::Time::time - shotAt, 4.0);
            EXPECT_TRUE(Logged("no rewarded video is ready"));
        }
    }
}

// An offer whose push is only queued behind a running transition does not hold the turn: it may
// still show later, and its hiding then ends nothing that waits.
TEST_F(CollectibleFlowTest, AnOfferQueuedBehindATransitionLetsTheTurnGoOn) {
    Open(901);
    ASSERT_TRUE(RunUntil([this] { return !gm->isAnimating(); }, 5));
    ScreenServices::isRewardedVideoValid = [] { return true; };
    // Another dialog is pushed first only to keep the layer manager in a transition, which the
    // next line confirms.
    ASSERT_NE(RewardDialog::Show(0, RewardDialog::kAdsNotReady, false), nullptr);
    ASSERT_TRUE(gm->isAnimating());
    // Puts the turn on hold by hand, so the true found afterwards can only come from
    // OnShowADCoinDialog letting it go.
    GameViewProbe::_coinBubbleFlag(*view) = false;
    MarkLog();
    view->OnShowADCoinDialog();
    EXPECT_TRUE(GameViewProbe::_coinBubbleFlag(*view));
    EXPECT_TRUE(Logged("the coin offer is queued"));
    EXPECT_TRUE(GameViewProbe::coinOfferCarriers(*view).empty());
}

}  // namespace
