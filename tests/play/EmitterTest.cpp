/*
 * Exercises the launcher on a real board: the angle limit, the bubble queue, the dotted aim line,
 * firing, and finally three whole turns with pops and drops. Most cases set a number of moves,
 * load and settle the queue, give the launcher control, and then feed finger events frame by frame
 * so that input takes the same path as a player's touch. Order matters throughout: moves come
 * before reloads, settling before swaps or shots, and control before either. The tests share the
 * fixture's board and launcher, the global input state and the static colour and sprite of the aim
 * dots.
 */
#include "BoardFixture.h"
#include "EmitterProbe.h"
#include "GameViewProbe.h"

#include "app/GameDataManager.h"
#include "core/ColorHelper.h"
#include "core/MathHelper.h"
#include "engine/core/Input.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/runner/Runner.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "play/BubbleMovement.h"
#include "play/Emitter.h"
#include "play/GameScoreManager.h"
#include "play/LevelModel.h"
#include "play/TipLinePoint.h"
#include "screens/DropTipDialog.h"
#include "screens/ScreenServices.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using Color = BubbleModel::Color;
using Colors = BubbleModel::Colors;
using Power = Bubble::SuperPower;

// The finger id behind the simulated touches; a test that needs a second finger uses the next id
// up.
constexpr int kFinger = 0;
// Frames allowed for queue bubbles to reach their places: two seconds at the 60 frames per second
// that the toast wait further down also assumes.
constexpr int kSettleFrames = 120;
// An upper bound rather than a fixed wait: the loops that use it stop as soon as the shot has come
// to rest, so a shot that never lands fails a check instead of hanging the run.
constexpr int kFlightFrames = 600;

// The board from its template with a launcher, a score keeper and touch input; queue bubbles come in
// one colour (no skill bubbles) so every case knows what it shoots.
class EmitterTest : public BoardFixture {
protected:
    // Belongs to the board and is only borrowed here. A test that replaces the board must point
    // this at the new launcher, since the helpers below all go through it.
    Emitter* emitter = nullptr;

    // The base set-up has to run first because it provides the view that the launcher is taken
    // from. If the launcher is missing, the fatal check stops the test before its body can use the
    // null pointer.
    void SetUp() override {
        BoardFixture::SetUp();
        eng::EventSystem::Get().Reset();
        emitter = view->emitter();
        ASSERT_NE(emitter, nullptr);
        emitter->colorRange = {Color::Blue};
        EmitterProbe::skillBubbleCount(*emitter) = 0;
    }

    // Clears input before the board goes, so a test that stops halfway through a touch does not
    // leave a finger down for the next one.
    void TearDown() override {
        eng::Input::Reset();
        eng::EventSystem::Get().Reset();
        BoardFixture::TearDown();
    }

    /// Moves and `count` bubbles loaded, each move one bubble in, settled at their places.
    void Load(int moves, int count) {
        // The moves have to be set before the reloads, because a reload loads nothing once the
        // moves are used up. Asking for more reloads than fit is harmless: with 30 moves and three
        // reloads the two-bubble launcher still ends up with two.
        emitter->SetBubbleCount(moves);
        for (int i = 0; i < count; i++) emitter->PushUpBubble(emitter->colorRange, true, false);
        Settle();
    }

    // Needed before a swap or a position check: a bubble still on its way blocks the swap, and a
    // freshly loaded one is hidden until the one ahead has arrived.
    void Settle() { SettleQueue(*emitter, kSettleFrames); }

    /// A screen point `distance` world units from the head along the aim.
    eng::Vec2 AimPoint(float degrees, float distance) const {
        // The offset is added in world space and then projected at the head's own depth, so the
        // touch maps back to the same aim. At 0 degrees and distance 3 the point is three units
        // straight above the head; at 30 degrees it lies about 1.5 left and 2.6 up.
        eng::Vec3 from = emitter->firstContainer()->position();
        eng::Vec2 p = from.xy() + Emitter::AimDirection(degrees) * distance;
        eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint({p.x, p.y, from.z});
        return {s.x, s.y};
    }

    /// A player's finger: down over the board along the aim, a move farther out, up there.
    void Fire(float degrees) {
        // Each event gets a frame of its own so the launcher sees down, move and up as separate
        // steps. The move goes from 3 to 4.5 units out along the same angle, so it changes the
        // touch point but not the aim.
        eng::Input::FeedDown(kFinger, AimPoint(degrees, 3));
        Frames(1);
        eng::Input::FeedMove(kFinger, AimPoint(degrees, 4.5f));
        Frames(1);
        eng::Input::FeedUp(kFinger, AimPoint(degrees, 4.5f));
        Frames(1);
    }

    // An emptied slot is reported as Random rather than skipped, which keeps the positions and the
    // length of the result equal to those of the queue.
    std::vector<Color> QueueColors() const {
        std::vector<Color> out;
        for (auto& b : emitter->bubbleList()) out.push_back(b ? b->bubbleModel.colors.front() : Color::Random);
        return out;
    }

    // Changes the model and then calls ChangeColors so the bubble's look follows it. The slot must
    // lie within the queue; the check only catches a slot that has been emptied. Its failure
    // leaves this helper, not the calling test.
    void Paint(size_t slot, Color c) {
        Bubble* b = emitter->bubbleList()[slot].get();
        ASSERT_NE(b, nullptr);
        b->bubbleModel.colors = {c};
        b->ChangeColors();
    }

    // Reads the render object rather than the bubble's root, since that is where the big and small
    // queue sizes are applied; x stands for the whole scale.
    static float LocalScale(const Bubble* b) { return b->renderObject()->transform()->localScale().x; }

    // A dot can be out of sight in two ways, by its sorting order or by being inactive, so the
    // tests look at both this and Shown.
    static int OrderOf(const TipLinePoint* dot) { return dot->sortGroup->sortingOrder; }
    static bool Shown(const TipLinePoint* dot) { return dot->gameObject()->activeSelf(); }
};

// ---------------------------------------------------------------- the angle limit

TEST_F(EmitterTest, AnAimIsAcceptedOnlyStrictlyInsideTheAngleLimit) {
    // The table below is written around a limit of 80, so a changed limit in the prefab should
    // fail here first instead of as a row of puzzling mismatches.
    ASSERT_FLOAT_EQ(emitter->angle, 80);
    struct Case {
        float degrees;
        bool accepted;
    } cases[] = {{0, true},     {30, true},     {-30, true},    {79.9f, true},  {-79.9f, true},
                 {80, false},   {-80, false},   {80.1f, false}, {95, false},    {-135, false},
                 {180, false}};
    for (const Case& c : cases) {
        // Scaled to length 3 so that the check and the angle are tried on something other than a
        // unit vector.
        const eng::Vec2 dir = Emitter::AimDirection(c.degrees) * 3.0f;
        EXPECT_EQ(emitter->CheckAngleThreshold(dir), c.accepted) << c.degrees;
        // Straight down is left out because 180 and -180 name the same direction, so the sign that
        // comes back is not worth pinning.
        if (std::fabs(c.degrees) < 180) {
            EXPECT_NEAR(Emitter::AimAngle(dir), c.degrees, 1e-3) << c.degrees;
        }
    }
    // Counter-clockwise: left of straight up is positive; a touch on the launcher itself aims nowhere.
    EXPECT_NEAR(Emitter::AimAngle({-1, 1}), 45, 1e-4);
    EXPECT_NEAR(Emitter::AimAngle({1, 1}), -45, 1e-4);
    EXPECT_FALSE(emitter->CheckAngleThreshold({0, 0}));
}

TEST_F(EmitterTest, AnUnusableAngleLimitFallsBackSoEveryShotRises) {
    // Covers zero, a negative limit, exactly level, past level, and NAN, which answers false to
    // ordinary comparisons and so can slip through a simple range test.
    for (float bad : {0.0f, -10.0f, 90.0f, 200.0f, NAN}) {
        // The limit is written while construction is still open, and the fallback is expected as
        // soon as EndConstruct returns. Setting it afterwards would test a change at run time
        // instead of a bad value from the scene.
        eng::Engine::Get().BeginConstruct();
        auto* e = eng::GameObject::Create("Launcher")->AddComponent<Emitter>();
        e->angle = bad;
        eng::Engine::Get().EndConstruct();
        EXPECT_FLOAT_EQ(e->angle, Emitter::kDefaultAngle) << bad;
        // At 89.5 degrees a shot would be almost level, so refusing it shows that the limit in
        // force, not just the stored number, is the lower default.
        EXPECT_FALSE(e->CheckAngleThreshold(Emitter::AimDirection(89.5f))) << bad;
    }
}

// ---------------------------------------------------------------- the queue

TEST_F(EmitterTest, AReloadLoadsOneBubbleAtTheBackAndMovesTheQueueUp) {
    // One bubble only, so its place at the head can be checked before a second one arrives.
    Load(5, 1);
    ASSERT_EQ(emitter->bubbleList().size(), 1u);
    Bubble* head = emitter->firstBubble();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->gameObject()->parent(), emitter->gameObject());
    EXPECT_NEAR(head->transform()->position().x, emitter->firstContainer()->position().x, 1e-4);
    EXPECT_NEAR(head->transform()->position().y, emitter->firstContainer()->position().y, 1e-4);
    EXPECT_TRUE(head->gameObject()->activeSelf());
    EXPECT_FALSE(head->collider()->enabled()) << "a queue bubble must not stop shots or aim lines";
    EXPECT_EQ(head->gameObject()->GetComponent<eng::SortingGroup>()->sortingOrder, Emitter::kQueueSortingOrder);

    // Calls the reload directly instead of going through Load, because Load settles the queue and
    // the hidden state checked next would already be over.
    emitter->PushUpBubble(emitter->colorRange, true, false);
    Bubble* second = emitter->secondBubble();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->gameObject()->activeSelf()) << "a new bubble waits hidden until the one ahead has arrived";
    Settle();
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_NEAR(second->transform()->position().x, emitter->secondContainer()->position().x, 1e-4);
    EXPECT_FLOAT_EQ(LocalScale(head), Emitter::big.x);
    EXPECT_FLOAT_EQ(LocalScale(second), Emitter::small.x);
    EXPECT_EQ(emitter->loadedBubbleCount(), 2);

    // Full: a third reload of the two-bubble launcher loads nothing.
    emitter->PushUpBubble(emitter->colorRange, true, false);
    // Five moves are still available, so it is the launcher's two places and not the move count
    // that refuses the third bubble.
    EXPECT_EQ(emitter->bubbleList().size(), 2u);
}

TEST_F(EmitterTest, MovesLimitTheBubblesLoaded) {
    // The expected size is the smallest of moves, reloads and the launcher's two places: 1 move
    // with 2 reloads gives 1, while 30 moves with 3 reloads gives 2.
    struct Case {
        int moves, reloads;
        size_t queued;
    } cases[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {30, 3, 2}};
    for (const Case& c : cases) {
        // Empties the queue left by the previous case; otherwise its bubbles would count towards
        // this one.
        emitter->ResetParam();
        Load(c.moves, c.reloads);
        EXPECT_EQ(emitter->bubbleList().size(), c.queued) << c.moves;
        EXPECT_EQ(emitter->loadedBubbleCount(), int(c.queued)) << c.moves;
    }
}

// Each refusal is set up so that a single cause can explain it: missing control, a bubble still
// moving, a running animation, and a power head. The queue is settled and the earlier cause
// removed before the next one is tried.
TEST_F(EmitterTest, SwappingExchangesTheTwoBubblesAndIsRefusedWhenItCannot) {
    Load(5, 2);
    Paint(0, Color::Red);
    Paint(1, Color::Green);
    emitter->SwapBubble();
    EXPECT_EQ(QueueColors(), (std::vector<Color>{Color::Red, Color::Green})) << "no control, no swap";

    emitter->GainControl();
    emitter->SwapBubble();
    EXPECT_EQ(QueueColors(), (std::vector<Color>{Color::Green, Color::Red}));
    EXPECT_FLOAT_EQ(LocalScale(emitter->firstBubble()), Emitter::big.x);
    EXPECT_FLOAT_EQ(LocalScale(emitter->secondBubble()), Emitter::small.x);
    // The line colour is static, shared by all the dots, so it can be read without an aim line on
    // screen.
    EXPECT_EQ(TipLinePoint::lineColor, ColorHelper::ColorToScenaColor(Color::Green)) << "the dots take the new head's colour";

    emitter->SwapBubble();
    EXPECT_EQ(QueueColors(), (std::vector<Color>{Color::Green, Color::Red})) << "the second bubble is still moving";
    Settle();
    EXPECT_NEAR(emitter->firstBubble()->transform()->position().x, emitter->firstContainer()->position().x, 1e-4);
    EXPECT_NEAR(emitter->secondBubble()->transform()->position().x, emitter->secondContainer()->position().x, 1e-4);

    // The queue has settled by now and control is still held, which leaves this flag as the only
    // reason to refuse.
    emitter->isPlayAnim = true;
    emitter->SwapBubble();
    EXPECT_EQ(QueueColors(), (std::vector<Color>{Color::Green, Color::Red})) << "a launcher animation runs";
    emitter->isPlayAnim = false;

    emitter->firstBubble()->UpgradeBubble(int(Power::Bomb));
    emitter->SwapBubble();
    EXPECT_EQ(QueueColors(), (std::vector<Color>{Color::Green, Color::Red})) << "a booster bubble stays at the head";
}

TEST_F(EmitterTest, WithOneMoveLeftThereIsNothingToSwapWith) {
    // Two reloads are asked for, but the single move lets only one bubble in, so the swap meets a
    // queue with no second slot.
    Load(1, 2);
    emitter->GainControl();
    ASSERT_EQ(emitter->bubbleList().size(), 1u);
    Bubble* head = emitter->firstBubble();
    emitter->SwapBubble();
    EXPECT_EQ(emitter->firstBubble(), head);
}

TEST_F(EmitterTest, TappingTheLauncherSwaps) {
    Load(5, 2);
    Paint(0, Color::Red);
    Paint(1, Color::Green);
    emitter->GainControl();
    // Goes through the scripted tap instead of calling SwapBubble, so the button's wiring is
    // covered too. A result of 0 means the script ran through.
    ASSERT_EQ(eng::Runner::RunScriptText("tap SwapButton\n", "swap.txt"), 0);
    EXPECT_EQ(QueueColors(), (std::vector<Color>{Color::Green, Color::Red}));
    EXPECT_EQ(emitter->bubbleCount(), 5) << "a tap on the launcher is no shot";
}

TEST_F(EmitterTest, TheThreeBubbleLauncherRotatesItsQueue) {
    // The skin has to be chosen before the new board is instantiated below; the board made in
    // SetUp already carries the two-bubble launcher.
    auto* data = eng::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    data->currentEmitter = Emitter::kSkinThreeBubble;
    eng::GameObject::Destroy(view->gameObject());
    eng::GameObject* board = eng::SceneLoader::Instantiate("Layers/Prefab/GameView");
    ASSERT_NE(board, nullptr);
    // Both pointers still refer to the destroyed board, and the helpers work through them, so they
    // must be replaced before Load or GainControl is used.
    view = board->GetComponent<GameView>();
    emitter = view->emitter();
    ASSERT_TRUE(emitter->threeBubbleSkin());
    EXPECT_TRUE(EmitterProbe::launchers(*emitter)[1]->activeSelf());
    EXPECT_FALSE(EmitterProbe::launchers(*emitter)[0]->activeSelf());
    EXPECT_TRUE(EmitterProbe::swapBtns(*emitter)[1]->activeSelf());
    EXPECT_FALSE(EmitterProbe::swapBtns(*emitter)[0]->activeSelf());
    EXPECT_FLOAT_EQ(EmitterProbe::_bubbleCountText(*emitter)->transform()->localPosition().y, -0.5f);
    // SetUp applied these to the old launcher, so the new one needs them again.
    emitter->colorRange = {Color::Blue};
    EmitterProbe::skillBubbleCount(*emitter) = 0;

    // The fourth reload finds all three places taken and adds nothing.
    Load(5, 4);
    ASSERT_EQ(emitter->bubbleList().size(), 3u);
    Paint(0, Color::Red);
    Paint(1, Color::Green);
    Paint(2, Color::Yellow);
    EXPECT_NEAR(emitter->thirdBubble()->transform()->position().x, emitter->thirdContainer()->position().x, 1e-4);
    EXPECT_TRUE(emitter->thirdBubble()->gameObject()->activeSelf());
    emitter->GainControl();
    emitter->SwapBubble();
    // The head goes to the back and the others move up one: Red, Green, Yellow becomes Green,
    // Yellow, Red.
    EXPECT_EQ(QueueColors(), (std::vector<Color>{Color::Green, Color::Yellow, Color::Red}));
    Settle();
    const eng::Transform* places[] = {emitter->firstContainer(), emitter->secondContainer(), emitter->thirdContainer()};
    for (size_t i = 0; i < 3; i++)
        EXPECT_NEAR(emitter->bubbleList()[i]->transform()->position().x, places[i]->position().x, 1e-4) << i;

    // With two slots it exchanges them like the two-bubble launcher.
    emitter->ResetParam();
    // Here the moves are the limit: with two left, the third reload adds nothing even though the
    // launcher has a third place.
    Load(2, 3);
    ASSERT_EQ(emitter->bubbleList().size(), 2u);
    Paint(0, Color::Red);
    Paint(1, Color::Green);
    emitter->GainControl();
    emitter->SwapBubble();
    EXPECT_EQ(QueueColors(), (std::vector<Color>{Color::Green, Color::Red}));
}

TEST_F(EmitterTest, ReloadingDropsAnEmptyHeadSlotFirst) {
    Load(5, 2);
    Bubble* second = emitter->secondBubble();
    // Takes the head away and spends a move, 5 to 4, but does not move the queue up. The reload
    // that follows drops the empty slot, lets the second bubble take the lead and fills the back,
    // so the size ends at 2 again.
    emitter->ClearFirstBubble(true);
    EXPECT_EQ(emitter->firstBubble(), nullptr);
    EXPECT_EQ(emitter->bubbleCount(), 4);
    emitter->PushUpBubble(emitter->colorRange, true, false);
    EXPECT_EQ(emitter->firstBubble(), second);
    EXPECT_EQ(emitter->bubbleList().size(), 2u);
    EXPECT_EQ(emitter->loadedBubbleCount(), 2);
}

TEST_F(EmitterTest, TheSecondColourRangeLeavesOutTheHeadsColour) {
    emitter->colorRange = {Color::Blue, Color::Green, Color::Red};
    // Green is taken out of Blue, Green, Red and the remaining colours keep their order, which the
    // comparison depends on.
    emitter->SetSecondBubbleColorRange(Color::Green);
    EXPECT_EQ(emitter->secondBubbleColorRange, (Colors{Color::Blue, Color::Red}));

    emitter->colorRange = {Color::Yellow, Color::Purple};
    emitter->SetBubbleCount(3);
    emitter->PushUpBubble(emitter->colorRange, false, true);
    ASSERT_NE(emitter->firstBubble(), nullptr);
    // The head may come out as either colour of the range, so the expected remainder is worked out
    // from the one drawn.
    const Color head = emitter->firstBubble()->bubbleModel.colors.front();
    EXPECT_EQ(emitter->secondBubbleColorRange, (Colors{head == Color::Yellow ? Color::Purple : Color::Yellow}));
}

TEST_F(EmitterTest, TheDotsTakeTheHeadsColour) {
    emitter->SetBubbleCount(3);
    emitter->PushUpBubble({Color::Red}, false, false);
    EXPECT_EQ(TipLinePoint::lineColor, ColorHelper::ColorToScenaColor(Color::Red));
    EXPECT_EQ(TipLinePoint::centerSprite, EmitterProbe::centerSprites(*emitter).at(0));

    // Writing the model directly does not tell the launcher, so SetLineColor is called to make the
    // dots catch up with the new head.
    emitter->firstBubble()->bubbleModel = BubbleModel::CreateRainbowBubbleModel();
    emitter->SetLineColor();
    EXPECT_EQ(TipLinePoint::lineColor, eng::Color::White());
    EXPECT_EQ(TipLinePoint::centerSprite, EmitterProbe::centerSprites(*emitter).at(1));

    // A power given as argument wins over the head: the head is still the rainbow one, yet the
    // dots get the Lightning colour and go back to sprite 0.
    emitter->SetLineColor(int(Power::Lightning));
    EXPECT_EQ(TipLinePoint::lineColor, ColorHelper::GetSuperPowerColor(int(Power::Lightning)));
    EXPECT_EQ(TipLinePoint::centerSprite, EmitterProbe::centerSprites(*emitter).at(0));
}

TEST_F(EmitterTest, TheLevelStartSetsTheSkillBubblesByTheMoves) {
    // The expected count is a tenth of the moves rounded up: 30 gives 3, 31 gives 4, 9 gives 1 and
    // 0 gives none.
    struct Case {
        int moves, skill;
    } cases[] = {{30, 3}, {31, 4}, {9, 1}, {0, 0}};
    for (const Case& c : cases) {
        // Both counters start away from zero so that the checks below prove InitParam resets them.
        emitter->currentLevelShootCount = 7;
        emitter->bombUseCount = 2;
        emitter->InitParam(c.moves);
        EXPECT_EQ(EmitterProbe::skillBubbleCount(*emitter), c.skill) << c.moves;
        EXPECT_EQ(emitter->currentLevelShootCount, 0);
        EXPECT_EQ(emitter->bombUseCount, 0);
    }
}

TEST_F(EmitterTest, BoughtMovesFillTheQueueAtOnceThroughTheScreensHook) {
    // The screens reach the launcher only through this hook, so it has to be installed by the time
    // the board is up.
    ASSERT_TRUE(ScreenServices::addBubbleCount);
    ScreenServices::AddBubbleCount(10);
    EXPECT_EQ(emitter->bubbleCount(), 10);
    EXPECT_EQ(emitter->bubbleList().size(), 1u) << "one reload with the two-bubble launcher";
    EXPECT_EQ(EmitterProbe::_bubbleCountText(*emitter)->text, "10");
}

TEST_F(EmitterTest, FiveBoughtMovesStartTheLevelSequenceAgain) {
    // Zero here means that no sequence is running yet; without this check the last expectation
    // could pass on one that had already started.
    ASSERT_EQ(view->gameFlow, 0);
    emitter->SetBubbleCount(0);
    ScreenServices::AddBubbleCount(5);
    EXPECT_EQ(emitter->bubbleCount(), 5);
    EXPECT_NE(view->gameFlow, 0) << "the continue offer runs the turns again";
}

TEST_F(EmitterTest, TheBoardsClearEmptiesTheQueueAndReleasesControl) {
    Load(5, 2);
    emitter->GainControl();
    // Kept from before the clear, because afterwards the queue no longer leads to it. The object
    // is only marked for destruction at that point, so it can still be asked within the same
    // frame.
    eng::GameObject* head = emitter->firstBubble()->gameObject();
    emitter->ResetParam();
    EXPECT_TRUE(emitter->bubbleList().empty());
    EXPECT_EQ(emitter->loadedBubbleCount(), 0);
    EXPECT_FALSE(emitter->isControlGained());
    EXPECT_TRUE(head->pendingDestroy());
}

// ---------------------------------------------------------------- the aim line

// The dots from a path of points, without the physics: each segment has a dot at its start and every
// gap after it, the last one extra dot past its end when that is within reach, the rest parked.
TEST_F(EmitterTest, DotsSitAtEverySegmentStartAndEveryGapAfterIt) {
    // The dot positions in the table are worked out for this spacing, so it is pinned first.
    ASSERT_FLOAT_EQ(EmitterProbe::gap(*emitter), 0.5f);
    // With a gap of 0.5, a segment of 1.2 has dots at 0, 0.5 and 1, plus the extra one at 1.5. In
    // the bounce case the count restarts at the corner: 0 and 0.5 on the first leg, then 0, 0.5
    // and the extra 1 going up. In the side case the extra position at x = 5 gets no shown dot,
    // yet the spare dots still park there.
    struct Case {
        const char* what;
        std::vector<eng::Vec3> points;
        std::vector<eng::Vec2> dots;  // the placed dots, in order
        eng::Vec2 park;               // where the spare dots wait
    } cases[] = {
        {"one segment", {{0, 0, -1}, {0, 1.2f, -1}}, {{0, 0}, {0, 0.5f}, {0, 1}, {0, 1.5f}}, {0, 1.5f}},
        {"the extra dot may sit on the end", {{0, 0, -1}, {0, 1, -1}}, {{0, 0}, {0, 0.5f}, {0, 1}}, {0, 1}},
        {"a bounce starts afresh", {{0, 0, -1}, {0.6f, 0, -1}, {0.6f, 0.7f, -1}},
         {{0, 0}, {0.5f, 0}, {0.6f, 0}, {0.6f, 0.5f}, {0.6f, 1}}, {0.6f, 1}},
        {"no extra dot beyond the side", {{4, 0, -1}, {4.8f, 0, -1}}, {{4, 0}, {4.5f, 0}}, {5, 0}},
        {"a segment of no length carries no dot", {{0, 0, -1}, {0, 0, -1}, {0, 0.6f, -1}},
         {{0, 0}, {0, 0.5f}, {0, 1}}, {0, 1}},
    };
    const auto& dots = emitter->tipLinePoints();
    // No case places more than five dots, so ten guarantee that there are spare ones to check for
    // parking.
    ASSERT_GE(dots.size(), 10u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emitter->ShowPointInTipLine(dots, c.points, true);
        for (size_t i = 0; i < c.dots.size(); i++) {
            ASSERT_TRUE(Shown(dots[i])) << i;
            EXPECT_NEAR(dots[i]->transform()->position().x, c.dots[i].x, 1e-4) << i;
            EXPECT_NEAR(dots[i]->transform()->position().y, c.dots[i].y, 1e-4) << i;
            // The first dot is placed and active like the others but keeps the hidden order, so
            // only those from the second on are seen.
            EXPECT_EQ(OrderOf(dots[i]), i == 0 ? TipLinePoint::kHiddenOrder : TipLinePoint::kShownOrder) << i;
        }
        // The spare dots park behind the background at the last position.
        for (size_t i = c.dots.size(); i < dots.size(); i++) {
            ASSERT_EQ(OrderOf(dots[i]), TipLinePoint::kHiddenOrder) << i;
            ASSERT_NEAR(dots[i]->transform()->position().x, c.park.x, 1e-4) << i;
            ASSERT_NEAR(dots[i]->transform()->position().y, c.park.y, 1e-4) << i;
        }
    }
}

TEST_F(EmitterTest, APathLongerThanThePoolUsesEveryDotAndStops) {
    const auto& dots = emitter->tipLinePoints();
    // Forty gaps more than there are dots, so the first leg alone uses up the pool and the second
    // leg gets none.
    const float length = EmitterProbe::gap(*emitter) * float(dots.size() + 40);
    emitter->ShowPointInTipLine(dots, {{0, 0, -1}, {0, length, -1}, {1, length, -1}}, true);
    for (size_t i = 1; i < dots.size(); i++) ASSERT_EQ(OrderOf(dots[i]), TipLinePoint::kShownOrder) << i;
    // Dot number i sits i gaps from the start, which puts the last one at size - 1 gaps. The
    // tolerance is wider than elsewhere because the distance is much longer.
    EXPECT_NEAR(dots.back()->transform()->position().y, EmitterProbe::gap(*emitter) * float(dots.size() - 1), 1e-2);
}

TEST_F(EmitterTest, TheAimLineFollowsThePredictedPathWhileTheFingerIsDown) {
    Load(5, 2);
    emitter->GainControl();
    const float degrees = 62;  // steep enough to meet the right wall on the way up
    eng::Input::FeedDown(kFinger, AimPoint(degrees, 3));
    Frames(1);

    BubbleMovement* movement = emitter->firstBubble()->gameObject()->GetComponent<BubbleMovement>();
    ASSERT_NE(movement, nullptr);
    // The expected path is asked from the head's own movement component with the same direction,
    // so the test compares the launcher's line with the flight prediction rather than with fixed
    // numbers.
    const std::vector<eng::Vec3> path = movement->PredictPath(Emitter::AimDirection(degrees));
    ASSERT_GE(path.size(), 3u) << "the aim should bounce once";
    const std::vector<eng::Vec3>& line = emitter->linePoints();
    ASSERT_EQ(line.size(), path.size());
    for (size_t i = 0; i < path.size(); i++) {
        EXPECT_NEAR(line[i].x, path[i].x, 1e-3) << i;
        EXPECT_NEAR(line[i].y, path[i].y, 1e-3) << i;
        EXPECT_FLOAT_EQ(line[i].z, -1) << i;
    }
    EXPECT_TRUE(EmitterProbe::tipLine(*emitter)->activeSelf());
    EXPECT_TRUE(EmitterProbe::startBow(*emitter));

    // Every bounce point carries a dot, and every seen dot lies on the path.
    const auto& dots = emitter->tipLinePoints();
    // The loop stops before the last point, since the end of the path need not carry a dot: with
    // 1.2 units and a gap of 0.5 the nearest ones are at 1 and 1.5.
    for (size_t k = 0; k + 1 < path.size(); k++) {
        bool found = false;
        for (const TipLinePoint* d : dots)
            if (Shown(d) && (d->transform()->position().xy() - path[k].xy()).Length() < 1e-3f) found = true;
        EXPECT_TRUE(found) << "no dot at path point " << k;
    }
    for (const TipLinePoint* d : dots) {
        // Leaves out the first dot and the parked ones, which are active but sorted out of sight.
        if (!Shown(d) || OrderOf(d) != TipLinePoint::kShownOrder) continue;
        const eng::Vec2 p = d->transform()->position().xy();
        float best = 1e9f;
        for (size_t k = 0; k + 1 < path.size(); k++) {
            const eng::Vec2 a = path[k].xy(), b = path[k + 1].xy(), ab = b - a;
            // Projects the dot onto the leg and clamps the result to its two ends, giving the
            // closest point on the segment; the smallest distance over all legs is what counts.
            float t = std::clamp(eng::Vec2::Dot(p - a, ab) / ab.SqrLength(), 0.0f, 1.0f);
            best = std::min(best, (a + ab * t - p).Length());
        }
        // The one dot past the end lies on the last leg's line, at most a gap beyond.
        EXPECT_LT(best, EmitterProbe::gap(*emitter) + 1e-3f);
    }

    // Lifted over the launcher's own button: the line goes and nothing is fired.
    eng::Input::FeedMove(kFinger, AimPoint(0, 0));
    Frames(1);
    EXPECT_TRUE(emitter->linePoints().empty());
    EXPECT_FALSE(EmitterProbe::tipLine(*emitter)->activeSelf());
    eng::Input::FeedUp(kFinger, AimPoint(0, 0));
    Frames(1);
    EXPECT_EQ(emitter->bubbleCount(), 5);
    EXPECT_FALSE(EmitterProbe::startBow(*emitter));
}

TEST_F(EmitterTest, APowerHeadMarksItsLandingCell) {
    Load(5, 2);
    emitter->GainControl();
    // Upgraded after loading, so the aim line finds a power head; the marker's sprite is then
    // checked against the first entry of the range sprites.
    emitter->firstBubble()->UpgradeBubble(int(Power::Bomb));
    eng::Input::FeedDown(kFinger, AimPoint(10, 3));
    Frames(1);
    eng::SpriteRenderer* range = EmitterProbe::bombRange(*emitter).get();
    ASSERT_NE(range, nullptr);
    ASSERT_TRUE(range->gameObject()->activeSelf());
    EXPECT_EQ(range->sprite, EmitterProbe::rangeSprites(*emitter).at(0));
    // The marker snaps to a cell and does not follow the finger: the last point of the line is
    // turned into a cell, and that cell's centre is where it must be.
    const GameView::ColRow cell = view->LocateBubble(emitter->linePoints().back().xy());
    const eng::Vec2 centre = view->GetCellCenterWorldPosition(cell.row, cell.col);
    EXPECT_NEAR(range->transform()->position().x, centre.x, 1e-4);
    EXPECT_NEAR(range->transform()->position().y, centre.y, 1e-4);

    // Moved outside the limit the marker goes, and the lift there fires nothing.
    eng::Input::FeedMove(kFinger, AimPoint(-85, 3));
    Frames(1);
    EXPECT_FALSE(range->gameObject()->activeSelf());
    eng::Input::FeedUp(kFinger, AimPoint(-85, 3));
    Frames(1);
    EXPECT_EQ(emitter->bubbleCount(), 5);
    EXPECT_NE(emitter->firstBubble(), nullptr);
}

// ---------------------------------------------------------------- firing

TEST_F(EmitterTest, OnlyAFollowedTouchInsideTheLimitFires) {
    struct Case {
        const char* what;
        float degrees;
        bool control;
        bool secondFinger;
        bool fires;
    } cases[] = {
        {"inside the limit", 30, true, false, true},
        {"straight up", 0, true, false, true},
        {"outside the limit", 85, true, false, false},
        {"without control", 30, false, false, false},
        {"with a second finger down", 30, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order counts: ResetParam empties the queue and takes control away, InitParam sets
        // the shot counter back to zero, and Load then fills the queue. That is why each case can
        // expect exactly 0 or 1 shots.
        emitter->ResetParam();
        emitter->InitParam(5);
        Load(5, 2);
        if (c.control) emitter->GainControl();
        // Fetched before firing, since a shot empties the head slot and the flight has to be
        // checked on the bubble itself.
        Bubble* head = emitter->firstBubble();
        if (c.secondFinger) {
            // The extra finger goes down first and stays until Fire is over, so it overlaps the
            // entire aiming touch.
            eng::Input::FeedDown(kFinger + 1, AimPoint(-20, 3));
            Frames(1);
        }
        Fire(c.degrees);
        if (c.secondFinger) {
            eng::Input::FeedUp(kFinger + 1, AimPoint(-20, 3));
            Frames(1);
        }
        EXPECT_EQ(emitter->firstBubble() == nullptr, c.fires);
        EXPECT_EQ(emitter->bubbleCount(), c.fires ? 4 : 5);
        EXPECT_EQ(emitter->currentLevelShootCount, c.fires ? 1 : 0);
        BubbleMovement* m = head->gameObject()->GetComponent<BubbleMovement>();
        EXPECT_EQ(m->isFlying(), c.fires);
        // Let the shot land before the next case clears the board.
        for (int i = 0; i < kFlightFrames && m && m->isFlying(); i++) Frames(1);
    }
}

TEST_F(EmitterTest, AReleaseFiresAlongThePathsFirstLeg) {
    Load(5, 2);
    emitter->GainControl();
    Bubble* head = emitter->firstBubble();
    const eng::Vec3 start = head->transform()->position();
    Fire(-25);
    ASSERT_EQ(emitter->firstBubble(), nullptr);
    // Together with the last frame of Fire this is far enough to measure a direction but too early
    // for a bounce to bend it.
    Frames(2);
    const eng::Vec2 moved = head->transform()->position().xy() - start.xy();
    // An angle taken from a tiny movement would mean little, so the bubble must have travelled a
    // clear distance first.
    ASSERT_GT(moved.Length(), 0.1f);
    EXPECT_NEAR(Emitter::AimAngle(moved), -25, 0.5);
}

TEST_F(EmitterTest, NoSecondShotLeavesWhileOneIsFlying) {
    Load(5, 2);
    emitter->GainControl();
    Bubble* first = emitter->firstBubble();
    Fire(0);
    // Checked before the reload, so the refusals that follow can be put down to the flight and not
    // to a missing head.
    ASSERT_TRUE(emitter->shotInFlight());

    // The queue moves up (as bought moves would do) while the first shot is still on its way.
    emitter->PushUpBubble(emitter->colorRange, true, false);
    Settle();
    Bubble* next = emitter->firstBubble();
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(emitter->shotInFlight());
    Fire(20);
    EXPECT_EQ(emitter->firstBubble(), next) << "the touch may not launch a second shot";
    // Calls Shoot directly as well, since the touch handling could have stopped the shot earlier.
    // The direction is multiplied by the launch speed because Shoot takes a velocity.
    emitter->Shoot(Emitter::AimDirection(20) * Emitter::kShootSpeed);
    EXPECT_EQ(emitter->firstBubble(), next);
    EXPECT_EQ(emitter->bubbleCount(), 4);

    BubbleMovement* m = first->gameObject()->GetComponent<BubbleMovement>();
    for (int i = 0; i < kFlightFrames && m->isFlying(); i++) Frames(1);
    ASSERT_FALSE(emitter->shotInFlight()) << "every shot arrives";
    // The same touch that was refused during the flight now fires, taking the count from 4 to 3.
    Fire(20);
    EXPECT_EQ(emitter->firstBubble(), nullptr);
    EXPECT_EQ(emitter->bubbleCount(), 3);
}

TEST_F(EmitterTest, EveryShotSpendsAMoveAndTheTenthFromTheEndWarns) {
    Load(12, 2);
    emitter->GainControl();
    struct Step {
        int movesAfter;
        // The warning belongs to the moment the count reaches 10: it is absent at 11 and does not
        // come back at 9.
        bool warned;
    } steps[] = {{11, false}, {10, true}, {9, false}};
    for (const Step& s : steps) {
        // The previous shot left the head slot empty, so from the second round on a reload brings
        // the next bubble up.
        if (!emitter->firstBubble()) emitter->PushUpBubble(emitter->colorRange, true, false);
        Settle();
        Bubble* head = emitter->firstBubble();
        ASSERT_NE(head, nullptr);
        Fire(0);
        EXPECT_EQ(emitter->bubbleCount(), s.movesAfter);
        EXPECT_EQ(EmitterProbe::_bubbleCountText(*emitter)->text, std::to_string(s.movesAfter));
        // The dialog has to exist even when it is not showing. Each round ends by waiting out the
        // toast, so a visible one can only come from the shot just fired.
        DropTipDialog* tip = DropTipDialog::Instance();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->showing(), s.warned) << s.movesAfter;
        // Past the flight and the toast.
        Frames(int(DropTipDialog::kShowSeconds * 60) + 10);
    }
    EXPECT_EQ(emitter->currentLevelShootCount, 3);
}

TEST_F(EmitterTest, TheShotCarriesTheLaunchersHitCallbackAfterAnyOther) {
    auto* score = eng::GameObject::Create("Score")->AddComponent<GameScoreManager>();
    Load(5, 2);
    emitter->GainControl();
    Bubble* head = emitter->firstBubble();
    int earlier = 0;
    // Installed before the shot, so the launcher must keep it and add its own callback rather than
    // overwrite it.
    head->onBubbleHit = [&earlier](int count, int) { earlier += count; };
    Fire(0);
    ASSERT_TRUE(head->onBubbleHit);
    // Called by hand with a hit of three, so the result does not depend on what the bubble would
    // meet on the board. Both the earlier callback and the score must react to this one call.
    head->onBubbleHit(3, int(Power::None));
    EXPECT_EQ(earlier, 3);
    EXPECT_EQ(score->CurrentScore(), MathHelper::GetScoreByHit(3));
    head->onBubbleHit(0, int(Power::None));
    EXPECT_EQ(score->CurrentScore(), MathHelper::GetScoreByHit(3)) << "a miss scores nothing";
}

TEST_F(EmitterTest, TheShootCommandAimsThroughTheTouchPath) {
    Load(5, 2);
    emitter->GainControl();
    Bubble* head = emitter->firstBubble();
    const eng::Vec3 start = head->transform()->position();
    // The command takes the same angle as AimDirection, so the flight must come out at 15 degrees,
    // measured the same way as for a finger.
    ASSERT_EQ(eng::Runner::RunScriptText("shoot 15\n", "shoot.txt"), 0);
    EXPECT_EQ(emitter->firstBubble(), nullptr);
    Frames(2);
    EXPECT_NEAR(Emitter::AimAngle(head->transform()->position().xy() - start.xy()), 15, 0.5);

    // No angle, a word instead of a number, an angle outside the limit and one argument too many:
    // each must be reported as a bad script with result 2.
    for (const char* bad : {"shoot\n", "shoot up\n", "shoot 95\n", "shoot 1 2\n"})
        EXPECT_EQ(eng::Runner::RunScriptText(bad, "bad.txt"), 2) << bad;
}

// ---------------------------------------------------------------- three shots on a small board

// Drives the board and the launcher by hand through three turns, as the turn loop will.
class EmitterShotsTest : public EmitterTest {
protected:
    GameScoreManager* score = nullptr;

    // The score keeper is created after the base set-up, when the scene it joins exists.
    void SetUp() override {
        EmitterTest::SetUp();
        score = eng::GameObject::Create("Score")->AddComponent<GameScoreManager>();
    }

    // Builds the level from text, one letter per cell, so the start can be compared by eye with
    // the strings that Board returns.
    static LevelModel SmallLevel() {
        // Row 0 is full and holds everything up. Rows are 11 wide; odd rows sit half a cell right.
        const char* rows[] = {
            "YYYYYYYYYYY",
            ".RR..B.....",
            ".....B.....",
            "....G......",
        };
        LevelModel level;
        level.moves = 3;
        level.colCount = 11;
        for (const char* row : rows)
            for (int c = 0; c < 11; c++) {
                // Empty cells need an entry too, because a bubble's place follows from its index
                // in the list: row 1, column 5 is entry 16 of the 44. Skipping a dot would shift
                // everything after it.
                if (row[c] == '.') {
                    level.stagedBubbles.emplace_back();
                    continue;
                }
                BubbleModel m;
                // Letters other than Y, R and B become green, so a new colour in the rows needs
                // its own case here.
                m.colors = {row[c] == 'Y' ? Color::Yellow : row[c] == 'R' ? Color::Red : row[c] == 'B' ? Color::Blue : Color::Green};
                m.specialEffectTypes = {BubbleModel::SpecialEffectType::None};
                level.stagedBubbles.emplace_back(m);
            }
        return level;
    }

    // Plays one turn from reload to drop. The stop flag is cleared first, or the wait below could
    // end at once on the previous shot's flag. The colour is painted after settling and before the
    // touch, so the queue's own colour does not matter. Control is given only for the touch.
    void Turn(Color color, float degrees) {
        GameViewProbe::_stopFlag(*view) = false;
        if (!emitter->firstBubble()) emitter->PushUpBubble(emitter->colorRange, true, false);
        Settle();
        Paint(0, color);
        emitter->GainControl();
        Fire(degrees);
        ASSERT_EQ(emitter->firstBubble(), nullptr) << "the shot left";
        emitter->ReleaseControl();
        for (int i = 0; i < kFlightFrames && !GameViewProbe::_stopFlag(*view); i++) Frames(1);
        ASSERT_TRUE(GameViewProbe::_stopFlag(*view)) << "the shot came to rest";
        // As the turn loop's waits do: the popped shot goes first.
        Frames(2);
        // Runs after the popped bubbles are gone, so those that hung from them count as
        // unsupported; the frames after it give the fall time to finish.
        view->BubbleDrop();
        Frames(30);
    }

    // Writes one line per row, a dot for an empty cell and otherwise a letter picked by the
    // colour's enum value, so the letters have to stay in the order of the enum.
    std::string Board() const {
        std::string out;
        for (int r = 0; r < view->rowCount(); r++) {
            for (int c = 0; c < view->colCount(); c++) {
                const Bubble* b = view->GetBubbleAtCell(r, c);
                out += !b ? '.' : "?BGRYPO"[size_t(b->bubbleModel.colors.front())];
            }
            out += '\n';
        }
        return out;
    }
};

TEST_F(EmitterShotsTest, ThreeShotsPopMissAndDropOnTheBoard) {
    view->LoadLevel(SmallLevel());
    // The level build parks the board below the view for the opening's scroll; here it hangs from the top.
    MoveBoard({-5.382f, 8.2f, 0});
    emitter->InitParam(3);
    // InitParam has just set the skill bubbles from the three moves, which undoes the zero from
    // SetUp.
    EmitterProbe::skillBubbleCount(*emitter) = 0;
    // Takes the count from the loaded board, so the check that follows also shows that the level's
    // own moves arrived there.
    emitter->SetBubbleCount(view->levelMoves);
    ASSERT_EQ(emitter->bubbleCount(), 3);

    // Blue straight up meets the blue pair: three pop, the green one below them falls.
    Turn(Color::Blue, 0);
    EXPECT_EQ(Board(), "YYYYYYYYYYY\n.RR........\n...........\n...........\n") << Board();
    // Three hit and one dropped are scored separately; the third turn has the same numbers, which
    // is why the final score is twice this sum.
    EXPECT_EQ(score->CurrentScore(), MathHelper::GetScoreByHit(3) + MathHelper::GetScoreByDrop(1));

    // Green under the red pair matches nothing and stays.
    Turn(Color::Green, 10.19f);
    // The green bubble comes to rest in row 2, column 3, touching the right one of the two reds.
    // It hangs from that red alone, which is what makes it fall in the next turn.
    EXPECT_EQ(Board(), "YYYYYYYYYYY\n.RR........\n...G.......\n...........\n") << Board();
    EXPECT_EQ(score->CurrentScore(), MathHelper::GetScoreByHit(3) + MathHelper::GetScoreByDrop(1));

    // Red into the pair from the left: three pop and the green hanging from them falls.
    Turn(Color::Red, 13.77f);
    EXPECT_EQ(Board(), "YYYYYYYYYYY\n...........\n...........\n...........\n") << Board();
    EXPECT_EQ(score->CurrentScore(), 2 * (MathHelper::GetScoreByHit(3) + MathHelper::GetScoreByDrop(1)));

    EXPECT_EQ(emitter->bubbleCount(), 0);
    EXPECT_EQ(emitter->currentLevelShootCount, 3);
    // Accepts both forms of an empty launcher: no slots at all, or a head slot left empty by the
    // last shot.
    EXPECT_TRUE(emitter->bubbleList().empty() || !emitter->firstBubble()) << "no moves, nothing left to shoot";
}

}  // namespace
