/*
 * Exercises the obstacles a bubble can carry: a bubble is placed on a match board, struck through
 * TakeHit or woken by a turn event, and the engine is stepped frame by frame while its state is
 * read. Some effects are checked right after the hit, before a frame runs, such as leaving the
 * cell or the obstacle list. Others are timed by checking just before and just after the expected
 * delay. Shared helpers build the bubbles and sources, advance time and read state, and the
 * counter and sentry fixtures add their own setup. Many tests loop over a table of cases on one
 * board, so those loops clear the board or reuse a cell the last bubble has left.
 */
#include "GameViewProbe.h"
#include "MatchFixture.h"

#include "core/ColorHelper.h"
#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "play/BubbleMovement.h"
#include "play/Emitter.h"
#include "play/IceRingHop.h"
#include "play/obstacles/BombSlimeObstacle.h"
#include "play/obstacles/ChainObstacle.h"
#include "play/obstacles/CloudObstacle.h"
#include "play/obstacles/ColorChangeObstacle.h"
#include "play/obstacles/ColorfulObstacle.h"
#include "play/obstacles/CounterObstacle.h"
#include "play/obstacles/DiamondObstacle.h"
#include "play/obstacles/EyeObstacle.h"
#include "play/obstacles/FireObstacle.h"
#include "play/obstacles/IceRingObstacle.h"
#include "play/obstacles/SentryObstacle.h"
#include "play/obstacles/SlimeObstacle.h"
#include "play/obstacles/StoneObstacle.h"
#include "play/obstacles/WaterObstacle.h"
#include "play/obstacles/WingsObstacle.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Power = Bubble::SuperPower;
using Kind = BubbleModel::SpecialEffectType;

// Gives the tests two views of an obstacle: Listed() asks whether the bubble still counts it,
// Obstacle() finds its component on a child object. The two differ after a hit, when an obstacle
// can be off the list while its child object still plays its effect.
class ObstacleTest : public MatchFixture {
protected:
    /// A board bubble in a cell, built from its colours and obstacle kinds.
    Bubble* Put(int row, int col, const Colors& colors, std::vector<Kind> kinds, int chainCount = 0) {
        // Colours, kinds and chain count go into the model before the bubble is built from it. The
        // returned pointer is raw, so a test that steps past the bubble's possible end takes an
        // eng::Ref first.
        BubbleModel m;
        m.colors = colors;
        m.specialEffectTypes = std::move(kinds);
        m.chainCount = chainCount;
        Bubble* b = MakeModel(m);
        view->SetBubbleAtCell(row, col, b, true, true, false);
        return b;
    }
    /// A source of a hit: a bubble with the given power, not on the board.
    Bubble* Source(Power power = Power::None) {
        // The power is set on the source itself, and TakeHit also takes one as its second
        // argument. A test of a powered hit normally passes the same power in both places.
        Bubble* s = MakeBubble({Color::Red});
        s->superPower = int(power);
        return s;
    }
    static void Run(double seconds) {
        // Rounds to the nearest whole frame at 60 a second: 0.02 gives 1.2 + 0.5 = 1.7, so one
        // frame, and 0.1 gives six. The time limits in the tests are therefore exact frame counts.
        const int frames = int(seconds * 60 + 0.5);
        for (int i = 0; i < frames; i++) eng::Engine::Get().Step(1.0 / 60);
    }
    // Destruction has two stages: an object is first marked as pending, and later the reference to
    // it turns false. Either one counts as dead here, so a test need not wait for the second.
    static bool Alive(const eng::Ref<Bubble>& b) { return b && !b->gameObject()->pendingDestroy(); }
    template <typename T>
    static bool Listed(Bubble* b) {
        // Matches by dynamic type, so an obstacle of a class derived from T would count too.
        return std::any_of(b->obstacles().begin(), b->obstacles().end(), [](BubbleObstacle* o) { return dynamic_cast<T*>(o); });
    }
    template <typename T>
    static T* Obstacle(Bubble* b) {
        // Searches direct children only and returns the first match, or null if there is none.
        // Fetch the pointer before the hit when the obstacle's effects are to be checked
        // afterwards.
        for (auto& child : b->gameObject()->children())
            if (auto* o = child->GetComponent<T>()) return o;
        return nullptr;
    }
    // Compares pointers without reading through b, so it can be asked about a bubble that a hit
    // has just taken off the board.
    bool InCell(Bubble* b, int row, int col) const { return view->GetBubbleAtCell(row, col) == b; }
    // The bubble's own object must carry a SortingGroup, as the component is used without a null
    // check.
    static int Order(Bubble* b) { return b->gameObject()->GetComponent<eng::SortingGroup>()->sortingOrder; }
    int HeardCount(const std::string& name) const {
        // Counts exact name matches. Tests call HearSounds() at the start of a case when they
        // expect that case's count to begin at zero.
        const auto heard = Heard();
        return int(std::count(heard.begin(), heard.end(), name));
    }
};

// ---------------------------------------------------------------- the priority table

TEST_F(ObstacleTest, EveryKindHasItsPriorityDrawingModeAndStackingRights) {
    using Mode = BubbleObstacle::RenderMode;
    // Expected traits for each kind. The combinable kinds are the ones with priorities 1 to 7;
    // stone at 0 and all the negative ones stand alone. Priorities run from -8 to 7 with -7
    // unused, and a new kind needs a value not yet in the table.
    struct Case {
        Kind kind;
        int priority;
        Mode mode;
        bool combinable, iceSpreadable, colorChangeable;
    } cases[] = {
        {Kind::Stone, 0, Mode::Replace, false, false, false},
        {Kind::Chain, 1, Mode::Overdraw, true, true, true},
        {Kind::Slime, 2, Mode::Overdraw, true, true, true},
        {Kind::Water, 3, Mode::Overdraw, true, true, true},
        {Kind::IceRing, 4, Mode::Overdraw, true, false, true},
        {Kind::ColorChange, 5, Mode::Overdraw, true, true, false},
        {Kind::Diamond, 6, Mode::Replace, true, true, true},
        {Kind::Counter, 7, Mode::Overdraw, true, true, true},
        {Kind::Eye, -1, Mode::Overdraw, false, false, true},
        {Kind::BombSlime, -2, Mode::Replace, false, false, false},
        {Kind::Wings, -3, Mode::Overdraw, false, false, true},
        {Kind::Cloud, -4, Mode::Replace, false, false, false},
        {Kind::Fire, -5, Mode::Replace, false, false, false},
        {Kind::Sentry, -6, Mode::Replace, false, false, false},
        {Kind::Colorful, -8, Mode::Replace, false, false, false},
    };
    // Outlives the loop so that priorities are compared across rows: insert() reports false in its
    // second member when an earlier row has used the value.
    std::set<int> seen;
    for (const Case& c : cases) {
        const std::string cls = Bubble::ObstacleClassName(c.kind);
        SCOPED_TRACE(cls);
        Bubble* b = MakeBubble({Color::Red});
        ASSERT_TRUE(b->AddObstacle(c.kind));
        // A fatal check, because the first element of the list is read on the next line.
        ASSERT_EQ(b->obstacles().size(), 1u);
        const BubbleObstacle* o = b->obstacles()[0];
        EXPECT_EQ(o->typeName(), cls) << "the class is the kind's name + Obstacle";
        EXPECT_EQ(o->priority(), c.priority);
        EXPECT_EQ(o->renderMode(), c.mode);
        EXPECT_EQ(o->combinable(), c.combinable);
        EXPECT_EQ(o->iceSpreadable(), c.iceSpreadable);
        EXPECT_EQ(o->colorChangeable(), c.colorChangeable);
        EXPECT_TRUE(seen.insert(c.priority).second) << "no two kinds share a priority";
        EXPECT_FALSE(b->AddObstacle(c.kind)) << "a second one of the kind is refused";
    }
}

// ---------------------------------------------------------------- chain and water

TEST_F(ObstacleTest, AChainTakesItsCountOfHitsAndTheBubbleStaysThroughThem) {
    // One row per starting count. With 3 the lock reads 2, then 1, and the third hit breaks the
    // chain. A count of 0 also takes one hit, like 1, but shows no lock. lockCounts holds one
    // entry fewer than hitsToBreak, since the breaking hit leaves no count to read.
    struct Case {
        int chainCount;
        bool lockShown;
        std::vector<int> lockCounts;  // after each hit that leaves the chain on
        int hitsToBreak;
    } cases[] = {
        {2, true, {1}, 2},
        {3, true, {2, 1}, 3},
        {1, true, {}, 1},
        {0, false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chainCount);
        HearSounds();
        Bubble* b = Put(0, 0, {Color::Red}, {Kind::Chain}, c.chainCount);
        const eng::Ref<Bubble> ref(b);
        // Fetched once and kept for the whole case, because the renderers and animation objects
        // are still inspected after the chain has left the bubble's list.
        auto* chain = Obstacle<ChainObstacle>(b);
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(chain->lockRender->enabled(), c.lockShown);
        for (int hit = 1; hit <= c.hitsToBreak; hit++) {
            // Each hit comes from a new source and is followed by six frames, enough for an
            // unshielded bubble to be destroyed, so the check that it is alive has meaning after
            // every hit.
            b->TakeHit(Source(), int(Power::None));
            Run(0.1);
            ASSERT_TRUE(Alive(ref)) << "hit " << hit;
            if (hit < c.hitsToBreak) {
                EXPECT_EQ(chain->lockCount(), c.lockCounts[size_t(hit - 1)]);
                EXPECT_TRUE(Listed<ChainObstacle>(b));
            }
            // With a count of 3 this is the second hit, with 2 the first. Counts of 0 and 1 have
            // no hit before the breaking one, so the step is skipped for them.
            if (c.chainCount >= 2 && hit == c.hitsToBreak - 1) {
                EXPECT_FALSE(chain->lockRender->enabled()) << "the lock breaks one hit before the chain";
                EXPECT_TRUE(chain->lockAnim->activeSelf());
            }
        }
        EXPECT_FALSE(Listed<ChainObstacle>(b));
        EXPECT_FALSE(chain->chainRender->enabled());
        EXPECT_TRUE(chain->chainAnim->activeSelf());
        // A chain of two or more is heard twice in total however many hits it takes: three hits on
        // a count of 3 still give two sounds.
        EXPECT_EQ(HeardCount("chain"), c.chainCount >= 2 ? 2 : 1);
        // The object is still there six frames after the break, since the renderers were just read
        // from it. Another 30 frames take it past its half second, and the reference must then be
        // empty.
        const eng::Ref<ChainObstacle> gone(chain);
        Run(0.5);
        EXPECT_FALSE(gone) << "the broken chain goes half a second later";
        b->TakeHit(Source(), int(Power::None));
        Run(0.1);
        EXPECT_FALSE(Alive(ref)) << "the next hit pops the bubble";
    }
}

TEST_F(ObstacleTest, OneHitLowersAChainAndWashesItsWaterOffTheBubbleStays) {
    // Both obstacles react to the same hit: the chain goes from 3 to 2 while the water comes off,
    // so neither one keeps the hit from the other.
    Bubble* b = Put(0, 0, {Color::Red}, {Kind::Chain, Kind::Water}, 3);
    const eng::Ref<Bubble> ref(b);
    auto* water = Obstacle<WaterObstacle>(b);
    b->TakeHit(Source(), int(Power::None));
    EXPECT_EQ(Obstacle<ChainObstacle>(b)->lockCount(), 2);
    EXPECT_TRUE(Listed<ChainObstacle>(b));
    EXPECT_FALSE(Listed<WaterObstacle>(b));
    EXPECT_FALSE(water->render->enabled());
    EXPECT_TRUE(water->waterAnim->activeSelf());
    // Taken while the object still exists. It must last 24 frames and be gone by 36, which places
    // its end around the 30th.
    const eng::Ref<WaterObstacle> washed(water);
    Run(0.4);
    EXPECT_TRUE(washed) << "the wash plays for half a second";
    Run(0.2);
    EXPECT_FALSE(washed);
    EXPECT_TRUE(Alive(ref));
}

TEST_F(ObstacleTest, WaterShieldsEveryHitOnceAndIsWashedOffByIt) {
    // Plain and powered hits must give the same result, so water does not depend on the power. The
    // second hit pops the bubble, which frees the cell for the next round.
    for (Power p : {Power::None, Power::Bomb, Power::Beam, Power::Fire}) {
        SCOPED_TRACE(int(p));
        Bubble* b = Put(0, 0, {Color::Red}, {Kind::Water});
        const eng::Ref<Bubble> ref(b);
        b->TakeHit(Source(p), int(p));
        Run(0.1);
        EXPECT_TRUE(Alive(ref));
        EXPECT_FALSE(Listed<WaterObstacle>(b));
        b->TakeHit(Source(p), int(p));
        Run(0.1);
        EXPECT_FALSE(Alive(ref)) << "a dry bubble pops";
    }
}

// ---------------------------------------------------------------- stone, diamond, slime

TEST_F(ObstacleTest, AStoneStaysUnderPlainHitsAndGoesAtOnceUnderAPoweredOne) {
    // Only the plain hit leaves the stone in place. The cell is read before a frame runs and the
    // bubble's end one frame later, so both the immediate and the deferred part of the removal are
    // covered.
    struct Case {
        const char* what;
        Power power;
        bool stays;
    } cases[] = {
        {"a plain match", Power::None, true},
        {"a bomb's area", Power::Bomb, false},
        {"a beam", Power::Beam, false},
        {"burning", Power::Fire, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bubble* b = Put(1, 1, {}, {Kind::Stone});
        const eng::Ref<Bubble> ref(b);
        b->TakeHit(Source(c.power), int(c.power));
        EXPECT_EQ(InCell(b, 1, 1), c.stays) << "a destroyed stone leaves its cell at once";
        Run(0.02);
        EXPECT_EQ(Alive(ref), c.stays);
    }
    Bubble* b = Put(0, 0, {}, {Kind::Stone});
    // Asks the obstacle directly with no source, which a stone must accept. The false result goes
    // with the bubble keeping its cell.
    EXPECT_FALSE(b->obstacles()[0]->EarlyTakeHit(nullptr)) << "a winged landing changes nothing";
    EXPECT_TRUE(InCell(b, 0, 0));
}

TEST_F(ObstacleTest, ADiamondShieldsEveryHitAndKeepsItsBubble) {
    Bubble* b = Put(0, 0, {}, {Kind::Diamond});
    const eng::Ref<Bubble> ref(b);
    // The same diamond takes seven hits in a row with no frame between them, so a removal queued
    // by any one of them would show in the checks after the loop.
    for (Power p : {Power::None, Power::Bomb, Power::Beam, Power::BlackHole, Power::Lightning, Power::Fire, Power::Dart}) {
        EXPECT_TRUE(b->IsShielded(Source(p))) << int(p);
        b->TakeHit(Source(p), int(p));
    }
    Run(0.1);
    EXPECT_TRUE(Alive(ref));
    EXPECT_TRUE(InCell(b, 0, 0));
    EXPECT_TRUE(Listed<DiamondObstacle>(b));
}

TEST_F(ObstacleTest, SlimeSplashesAsItsBubblePopsAndTheSplashEndsItself) {
    HearSounds();
    Bubble* b = Put(0, 0, {Color::Red}, {Kind::Slime});
    const eng::Ref<Bubble> ref(b);
    // Slime does not shield, so one plain hit is enough to pop the bubble, and the splash comes
    // from that pop.
    EXPECT_FALSE(b->IsShielded(Source()));
    b->TakeHit(Source(), int(Power::None));
    EXPECT_TRUE(Listed<SlimeObstacle>(b)) << "it stays listed and goes with its bubble";
    Run(0.1);
    EXPECT_FALSE(Alive(ref));
    EXPECT_EQ(HeardCount("slime_bomb"), 1);
    // Splashes are looked for under the parent of the bubbles' container, beside the bubbles
    // rather than inside one, so a splash can outlast the bubble that made it.
    eng::GameObject* effects = view->bubblesContainer()->parent();
    auto splashes = [&] {
        int n = 0;
        // rfind with position 0 is a prefix test, so any suffix after the word is accepted.
        // Splashes already marked for destruction are left out.
        for (const auto& child : effects->children())
            n += child->name.rfind("Splash", 0) == 0 && !child->pendingDestroy();
        return n;
    };
    ASSERT_EQ(splashes(), 1);
    // Six frames have run since the hit, so this ends at 117 frames, or 1.95 seconds, and the next
    // step at 129, or 2.15. The two checks lie on either side of the two-second end.
    Run(1.85);
    EXPECT_EQ(splashes(), 1);
    Run(0.2);
    EXPECT_EQ(splashes(), 0) << "gone two seconds after the splash";
}

// ---------------------------------------------------------------- ice ring (its side of the hop)

TEST_F(ObstacleTest, AnIceRingPopsWithAPoweredHitHopsOnAPlainOneOrStays) {
    // hops and bubbleStays are separate because a ring with nowhere to go still saves its bubble
    // from a plain hit. Only the powered hit removes the bubble, and then the ring does not
    // travel.
    struct Case {
        const char* what;
        Power power;
        std::vector<Kind> neighbourKinds;  // the one neighbour, at (0, 0)
        bool hops, bubbleStays;
    } cases[] = {
        {"a powered hit pops it with its ring", Power::Bomb, {}, false, false},
        {"a plain hit moves it to a free neighbour", Power::None, {}, true, true},
        {"onto a chained neighbour", Power::None, {Kind::Chain}, true, true},
        {"not onto a neighbour holding only a ring", Power::None, {Kind::IceRing}, false, true},
        {"not onto a stone", Power::None, {Kind::Stone}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HearSounds();
        Bubble* neighbour = Put(0, 0, {Color::Blue}, c.neighbourKinds);
        Bubble* iced = Put(0, 1, {Color::Red}, {Kind::IceRing});
        const eng::Ref<Bubble> ref(iced);
        auto* ring = Obstacle<IceRingObstacle>(iced);
        ASSERT_NE(ring, nullptr);
        EXPECT_FALSE(ring->render->enabled()) << "in play the ring draws by its effect";
        iced->TakeHit(Source(c.power), int(c.power));
        // Binds only the hopping cases: there the ring must leave the list at once. For a ring
        // that stays, the list is checked after the wait, if its bubble is still alive.
        EXPECT_FALSE(Listed<IceRingObstacle>(iced) && c.hops);
        EXPECT_EQ(ring->hopping(), c.hops);
        // The view's flag is false while a hop is under way and true otherwise, so it is read here
        // before any frame and again after the hop has had 36 frames to finish.
        EXPECT_EQ(GameViewProbe::_iceSpreadEndFlag(*view), !c.hops);
        Run(0.6);
        EXPECT_EQ(Alive(ref), c.bubbleStays);
        // A ring on the neighbour has either arrived by the hop or was there from the start, as in
        // the case where the neighbour holds only a ring.
        EXPECT_EQ(Obstacle<IceRingObstacle>(neighbour) != nullptr, c.hops || c.neighbourKinds == std::vector{Kind::IceRing});
        if (c.bubbleStays) {
            EXPECT_EQ(Listed<IceRingObstacle>(iced), !c.hops);
        }
        EXPECT_TRUE(GameViewProbe::_iceSpreadEndFlag(*view));
        EXPECT_EQ(GameViewProbe::pendingIceHops(*view), 0);
        EXPECT_EQ(HeardCount("Obstacle/ice"), c.hops ? 1 : 0);
        // Empties both cells so that the next case's neighbour is the only one the ring can
        // choose.
        view->ClearBubbles();
        Run(0.05);
    }
}

TEST_F(ObstacleTest, ARingThatEndsItselfEndsItsHop) {
    Put(0, 0, {Color::Blue}, {});
    Bubble* iced = Put(0, 1, {Color::Red}, {Kind::IceRing});
    auto* ring = Obstacle<IceRingObstacle>(iced);
    // Calls the obstacle directly instead of going through TakeHit, so that its answer can be
    // read: true for the call that starts the hop, false while the hop is running.
    ASSERT_TRUE(ring->LateTakeHit(Source()));
    ASSERT_TRUE(ring->hopping());
    EXPECT_EQ(GameViewProbe::pendingIceHops(*view), 1);
    EXPECT_FALSE(ring->LateTakeHit(Source())) << "a ring on its way is not asked twice";
    EXPECT_EQ(GameViewProbe::pendingIceHops(*view), 1);
    // Ends the ring halfway. The pending count must fall from 1 to 0 and the end flag must rise,
    // or the view would go on waiting for a ring that never arrives.
    ring->SelfHide();
    EXPECT_FALSE(ring->iceEffect->activeSelf());
    EXPECT_EQ(GameViewProbe::pendingIceHops(*view), 0);
    EXPECT_TRUE(GameViewProbe::_iceSpreadEndFlag(*view));
    Run(0.5);
}

// ---------------------------------------------------------------- eye

TEST_F(ObstacleTest, AnEyeTogglesAtEveryTurnEndAndSoundsOnceForAll) {
    HearSounds();
    std::vector<EyeObstacle*> eyes;
    for (int col = 0; col < 3; col++) {
        BubbleModel m;
        m.colors = {Color::Red};
        m.specialEffectTypes = {Kind::Eye};
        // The first eye starts at 0 and the other two at 1, so each turn end has eyes going both
        // ways.
        m.eyeState = col == 0 ? 0 : 1;
        Bubble* b = MakeModel(m);
        view->SetBubbleAtCell(0, col, b, true, true, false);
        eyes.push_back(Obstacle<EyeObstacle>(b));
    }
    // Expected counts after each turn end. The start 0, 1, 1 becomes 1, 0, 0, then 0, 1, 1, then
    // 1, 0, 0 again. A count of 0 is the open state.
    struct Turn {
        std::vector<int> counts;
    } turns[] = {{{1, 0, 0}}, {{0, 1, 1}}, {{1, 0, 0}}};
    int turn = 0;
    for (const Turn& t : turns) {
        SCOPED_TRACE(++turn);
        // Resets the sound limit before each turn end, so the three eyes together may sound once
        // again. The heard list is not restarted, so the total equals the turn number.
        view->InitSoundClampCount();
        EventDispatcher::TriggerEvent(EventDef::EVENT_ROUND_END);
        for (size_t i = 0; i < eyes.size(); i++) {
            EXPECT_EQ(eyes[i]->Count(), t.counts[i]);
            EXPECT_EQ(eyes[i]->eyeAnim->currentState(), t.counts[i] == 0 ? "NewEyeOpen" : "NewEyeClose");
        }
        EXPECT_EQ(HeardCount("Obstacle/binary_stone"), turn) << "clamped to one a turn";
    }
}

TEST_F(ObstacleTest, AClosedEyeStaysOutOfAMatchUntilTheTurnEndOpensIt) {
    Draw({"RxR*"});
    Bubble* eyed = At(0, 1);
    Bubble* shot = ShotAt({Color::Red});
    // The same search runs before and after the turn end with the same shot and cell, so the eye's
    // state is what changes the result.
    const auto closed = view->FindNewColorMatchedBubbles(shot, shotCell.first, shotCell.second);
    EXPECT_FALSE(GameView::ListContains(closed, eyed));
    EventDispatcher::TriggerEvent(EventDef::EVENT_ROUND_END);
    const auto open = view->FindNewColorMatchedBubbles(shot, shotCell.first, shotCell.second);
    EXPECT_TRUE(GameView::ListContains(open, eyed));
    const eng::Ref<Bubble> ref(eyed);
    eyed->TakeHit(shot, int(Power::None));
    EXPECT_FALSE(Listed<EyeObstacle>(eyed));
    Run(0.1);
    EXPECT_FALSE(Alive(ref)) << "the eye never shields";
}

// ---------------------------------------------------------------- bomb slime, fire, colourful

TEST_F(ObstacleTest, ExplosiveKindsShieldPoweredHitsAndGoOffOnAHitThatGetsThrough) {
    // targets points to a function that returns the view's own list by reference, so one loop can
    // fill and inspect a different list for each kind.
    struct Case {
        Kind kind;
        const char* sound;
        std::vector<eng::Ref<Bubble>>& (*targets)(GameView&);
    } cases[] = {
        {Kind::BombSlime, "Obstacle/slimebomb", &GameViewProbe::bubbleToSpreadSlime},
        {Kind::Fire, "Obstacle/slimebomb", &GameViewProbe::bubbleToFire},
        {Kind::Colorful, "Obstacle/Random_mine", &GameViewProbe::bubbleToChangeColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Bubble::ObstacleClassName(c.kind));
        for (bool powered : {true, false}) {
            SCOPED_TRACE(powered ? "powered" : "plain");
            HearSounds();
            Bubble* neighbour = Put(0, 0, {Color::Blue}, {});
            // Stands away from the exploding bubble, so it is a target only because the test puts
            // it in the list; the bubble at (0, 0) is there for the sorting checks.
            Bubble* far = Put(3, 5, {Color::Green}, {});
            Bubble* b = Put(0, 1, {}, {c.kind});
            const eng::Ref<Bubble> ref(b);
            // A planted entry makes the effect visible: a plain hit empties the list, while a
            // powered one leaves the entry in it.
            c.targets(*view).assign({eng::Ref<Bubble>(far)});
            Bubble* source = Source(powered ? Power::Bomb : Power::None);
            // Shielded does not mean saved here. A powered hit is kept from setting off the
            // effect, yet it still takes the bubble off the board.
            EXPECT_EQ(b->IsShielded(source), powered);
            b->TakeHit(source, powered ? int(Power::Bomb) : int(Power::None));
            EXPECT_FALSE(InCell(b, 0, 1)) << "off the board at once";
            EXPECT_EQ(c.targets(*view).empty(), !powered) << "the effect is set off only by a hit that gets through";
            EXPECT_EQ(HeardCount(c.sound), powered ? 0 : 1);
            if (powered) {
                Run(0.02);
                EXPECT_FALSE(Alive(ref)) << "a powered hit removes it at once";
            } else {
                if (c.kind != Kind::Fire) {
                    EXPECT_EQ(Order(neighbour), BubbleObstacle::kBehindSortingOrder);
                }
                Run(0.9);
                // Alive at 54 frames and gone by 66, so the blast ends near the 60th. The
                // neighbour's drawing order must be back by then too.
                EXPECT_TRUE(Alive(ref)) << "its blast plays for a second";
                Run(0.2);
                EXPECT_FALSE(Alive(ref));
                EXPECT_EQ(Order(neighbour), GameView::BUBBLE_SORTING_ORDER) << "neighbours come back in front";
            }
            // The powered round leaves its planted target in the list, so it is cleared by hand.
            // The long wait lets delayed effects finish before the cells are filled again.
            c.targets(*view).clear();
            view->ClearBubbles();
            Run(2.5);
        }
    }
}

TEST_F(ObstacleTest, AFireBubbleBurnsItsTargetsWithTheFirePower) {
    Bubble* stone = Put(0, 0, {}, {Kind::Stone});
    Bubble* chained = Put(1, 0, {Color::Blue}, {Kind::Chain}, 2);
    Bubble* plain = Put(1, 1, {Color::Blue}, {});
    Bubble* fire = Put(0, 1, {}, {Kind::Fire});
    EXPECT_EQ(fire->superPower, int(Power::Fire)) << "a fire obstacle gives its bubble the Fire power";
    const eng::Ref<Bubble> s(stone), c(chained), p(plain);
    // The targets are set by hand, one for each outcome of a burn: a stone that goes, a chain that
    // loses one count and a plain bubble that pops.
    GameViewProbe::bubbleToFire(*view) = {eng::Ref<Bubble>(stone), eng::Ref<Bubble>(chained), eng::Ref<Bubble>(plain)};
    auto* flame = Obstacle<FireObstacle>(fire);
    flame->ShowMoveEndEffect(GameView::BUBBLE_SORTING_ORDER);
    EXPECT_TRUE(flame->moveEndEffect->activeSelf()) << "a landed fire bubble glows";
    // The source has no power and only the argument says Fire, yet the bubble still goes off: its
    // glow is switched off and its blast on in the same call.
    fire->TakeHit(Source(), int(Power::Fire));
    EXPECT_FALSE(flame->moveEndEffect->activeSelf());
    EXPECT_TRUE(flame->bombEffect->activeSelf());
    Run(0.1);
    EXPECT_FALSE(Alive(s)) << "burning is a powered hit: the stone goes";
    EXPECT_TRUE(Alive(c)) << "the chain keeps its bubble";
    // The chain began at 2, so a burn takes one count from it, just as a plain hit does.
    EXPECT_EQ(Obstacle<ChainObstacle>(chained)->lockCount(), 1);
    EXPECT_FALSE(Alive(p));
}

// ---------------------------------------------------------------- wings, cloud

TEST_F(ObstacleTest, WingsNeverShieldAndLeaveOneAndAHalfSecondsAfterTheyAreHit) {
    Bubble* b = Put(0, 0, {Color::Red}, {Kind::Wings});
    auto* wings = Obstacle<WingsObstacle>(b);
    EXPECT_FALSE(b->IsShielded(Source()));
    // A winged bubble's landing asks without a source; its bubble stays.
    ASSERT_TRUE(wings->EarlyTakeHit(nullptr));
    // The wings must last 84 frames and be gone by 96, which brackets the 90 frames of a second
    // and a half.
    const eng::Ref<WingsObstacle> ref(wings);
    Run(1.4);
    EXPECT_TRUE(ref);
    Run(0.2);
    EXPECT_FALSE(ref);

    // A second bubble takes the other route, an ordinary hit with a source. Its wings leave the
    // list at once and do not hold up the pop.
    Bubble* hit = Put(0, 1, {Color::Red}, {Kind::Wings});
    const eng::Ref<Bubble> hitRef(hit);
    hit->TakeHit(Source(), int(Power::None));
    EXPECT_FALSE(Listed<WingsObstacle>(hit));
    Run(0.1);
    EXPECT_FALSE(Alive(hitRef)) << "the bubble pops";
}

TEST_F(ObstacleTest, AnyHitOnACloudBlowsItsWholeBubbleAwayAfterAThirdOfASecond) {
    for (Power p : {Power::None, Power::Bomb}) {
        SCOPED_TRACE(int(p));
        HearSounds();
        Bubble* neighbour = Put(0, 0, {Color::Blue}, {});
        Bubble* cloud = Put(0, 1, {}, {Kind::Cloud});
        const eng::Ref<Bubble> ref(cloud);
        // Placing the cloud registers it with the view. A size of exactly one also shows that the
        // previous round left no entry behind.
        ASSERT_EQ(GameViewProbe::cloudObstacles(*view).size(), 1u);
        // As with the exploding kinds, a shielded hit does not save the bubble: the cloud leaves
        // its cell in the same call and is destroyed later.
        EXPECT_TRUE(cloud->IsShielded(Source(p)));
        cloud->TakeHit(Source(p), int(p));
        EXPECT_TRUE(GameViewProbe::cloudObstacles(*view).empty()) << "out of the registry when hit";
        EXPECT_FALSE(InCell(cloud, 0, 1));
        EXPECT_EQ(Order(neighbour), BubbleObstacle::kBehindSortingOrder);
        EXPECT_EQ(HeardCount("Obstacle/cloud"), 1);
        // Fifteen frames in, the bubble is still there; six more make 21, just past the 20 frames
        // of a third of a second. The neighbour is drawn behind for that time and then restored.
        Run(0.25);
        EXPECT_TRUE(Alive(ref));
        Run(0.1);
        EXPECT_FALSE(Alive(ref));
        EXPECT_EQ(Order(neighbour), GameView::BUBBLE_SORTING_ORDER);
        view->ClearBubbles();
        Run(0.05);
    }
}

// ---------------------------------------------------------------- colour change

TEST_F(ObstacleTest, ThreeColourChangersChangeAtTheTurnEndWithOneSound) {
    HearSounds();
    std::vector<Bubble*> changers;
    for (int col = 0; col < 3; col++) {
        BubbleModel m;
        m.colors = {Color::Red};
        // The list begins with the current colour, so one change moves each bubble from red to
        // blue.
        m.changeColors = {Color::Red, Color::Blue};
        m.specialEffectTypes = {Kind::ColorChange};
        Bubble* b = MakeModel(m);
        view->SetBubbleAtCell(0, col, b, true, true, false);
        changers.push_back(b);
    }
    ASSERT_EQ(Count(Color::Red), 3);
    // Resets the limit on repeated sounds, under which three changes at the same moment are heard
    // once.
    view->InitSoundClampCount();
    EventDispatcher::TriggerEvent(EventDef::EVENT_ROUND_END);
    // The animation starts within the event itself, but the colour follows later: unchanged at 24
    // frames, changed by 36.
    EXPECT_EQ(Obstacle<ColorChangeObstacle>(changers[0])->colorChangeAnimator->currentState(), "Discoloration");
    Run(0.4);
    for (Bubble* b : changers) EXPECT_EQ(b->bubbleModel.colors, Colors{Color::Red}) << "not before half a second";
    Run(0.2);
    for (Bubble* b : changers) EXPECT_EQ(b->bubbleModel.colors, Colors{Color::Blue});
    EXPECT_EQ(Count(Color::Red), 0) << "the board's counts follow";
    EXPECT_EQ(Count(Color::Blue), 3);
    EXPECT_EQ(HeardCount("Obstacle/colorchange"), 1);

    const eng::Ref<Bubble> ref(changers[0]);
    changers[0]->TakeHit(Source(), int(Power::None));
    EXPECT_FALSE(Listed<ColorChangeObstacle>(changers[0]));
    Run(0.1);
    EXPECT_FALSE(Alive(ref)) << "it never shields";
}

// ---------------------------------------------------------------- counter

class CounterTest : public ObstacleTest {
protected:
    // Both are set by Make() and are raw pointers. Once the count has turned the bubble into a
    // diamond, the tests read only counted, as the counter is no longer among its obstacles.
    Bubble* counted = nullptr;
    CounterObstacle* counter = nullptr;

    void Make(int start, bool inView, bool withWater = false) {
        // Moves the board before the bubble is placed, so a counter meant to be out of view is not
        // in view at any point of its setup.
        if (!inView) MoveBoard({-5.382f, 30, 0});
        BubbleModel m;
        m.colors = {Color::Red};
        m.specialEffectTypes = {Kind::Counter};
        if (withWater) m.specialEffectTypes.push_back(Kind::Water);
        m.counterNum = start;
        counted = MakeModel(m);
        view->SetBubbleAtCell(0, 0, counted, true, true, false);
        counter = Obstacle<CounterObstacle>(counted);
        ASSERT_NE(counter, nullptr);
    }
    /// A turn: its end, and the count's animation played out.
    void EndTurn() {
        EventDispatcher::TriggerEvent(EventDef::EVENT_ROUND_END);
        Run(1.0);
    }
    std::string Digit() const { return counter->render->sprite; }
    // Requires exactly one obstacle, a diamond, and no colours, so a leftover counter or water
    // would fail the check.
    bool IsDiamond() const {
        return counted->obstacles().size() == 1 && dynamic_cast<DiamondObstacle*>(counted->obstacles()[0]) &&
               counted->bubbleModel.colors.empty();
    }
};

TEST_F(CounterTest, CountsOnlyOnceInViewAndTurnsIntoADiamondAtZero) {
    // Starts at 2, out of view and with water on top, so the end of the count also has a second
    // obstacle to clear away.
    Make(2, false, true);
    EXPECT_EQ(Digit(), "Art/Bubbles/counter_2");
    // Announces that the board has settled, which is when a counter that is in view starts. At
    // this height it does not, so the turn that follows leaves 2 unchanged.
    EventDispatcher::TriggerEvent(EventDef::EVENT_SET_BOARD_END);
    EndTurn();
    EXPECT_EQ(counter->totalNum, 2) << "out of view it waits";
    MoveBoard({-5.382f, 8.2f, 0});
    EventDispatcher::TriggerEvent(EventDef::EVENT_SET_BOARD_END);
    EXPECT_TRUE(counter->counterStart);
    MoveBoard({-5.382f, 30, 0});
    EventDispatcher::TriggerEvent(EventDef::EVENT_SET_BOARD_END);
    EXPECT_TRUE(counter->counterStart) << "once started it keeps counting";
    // The event and the wait are separate here, not joined in EndTurn(), so the animation state
    // can be read before it plays out. Going from 2 to 1 plays Shield3; the last step, from 1 to
    // 0, plays Shield2.
    EventDispatcher::TriggerEvent(EventDef::EVENT_ROUND_END);
    EXPECT_EQ(counter->animator->currentState(), "Shield3");
    Run(1.0);
    EXPECT_EQ(Digit(), "Art/Bubbles/counter_1");
    EXPECT_FALSE(IsDiamond());
    // Fixes the count at 1 first, so that the zero after the change shows that the red bubble was
    // taken off it.
    ASSERT_EQ(Count(Color::Red), 1);
    EventDispatcher::TriggerEvent(EventDef::EVENT_ROUND_END);
    EXPECT_EQ(counter->animator->currentState(), "Shield2");
    Run(1.0);
    EXPECT_TRUE(IsDiamond()) << "every obstacle goes and a diamond comes";
    EXPECT_EQ(Count(Color::Red), 0) << "its colour leaves the board's counts";
}

TEST_F(CounterTest, ACounterAtZeroOrBelowShowsZeroAndBecomesADiamondNeverMinusOne) {
    for (int start : {0, -1}) {
        SCOPED_TRACE(start);
        Make(start, true);
        EXPECT_EQ(Digit(), "Art/Bubbles/counter_0");
        EventDispatcher::TriggerEvent(EventDef::EVENT_SET_BOARD_END);
        EventDispatcher::TriggerEvent(EventDef::EVENT_ROUND_END);
        // Together the two limits require exactly 0 for a start of 0, and allow -1 or 0 for a
        // start of -1. The total may not go below where it began.
        EXPECT_GE(counter->totalNum, start);
        EXPECT_LE(counter->totalNum, 0);
        EXPECT_EQ(counter->animator->currentState(), "Shield2");
        Run(1.0);
        EXPECT_TRUE(IsDiamond());
        view->ClearBubbles();
        Run(0.05);
    }
}

TEST_F(CounterTest, ACounterNeverShields) {
    Make(3, true);
    const eng::Ref<Bubble> ref(counted);
    counted->TakeHit(Source(), int(Power::None));
    Run(0.1);
    EXPECT_FALSE(Alive(ref));
}

// ---------------------------------------------------------------- sentry

class SentryTest : public ObstacleTest {
protected:
    const eng::Vec2 kLauncher{0, -7.4f};

    Bubble* MakeSentry() {
        Bubble* sentry = MakeBubble({});
        // The watched colour and the list of colours go into the model before the obstacle is
        // added. The sentry gets a position but no cell, so a test using it must destroy it
        // itself.
        sentry->bubbleModel.sentryColor = Color::Red;
        sentry->bubbleModel.changeColors = {Color::Red, Color::Yellow};
        sentry->bubbleModel.specialEffectTypes = {Kind::Sentry};
        EXPECT_TRUE(sentry->AddObstacle(Kind::Sentry));
        sentry->gameObject()->SetParent(view->bubblesContainer(), false);
        // Stands 1.2 to the right of the launcher's line, so a shot fired straight up passes
        // beside it without being aimed at it.
        sentry->transform()->SetPosition({1.2f, -2.0f, 0});
        return sentry;
    }
    Bubble* MakeShot(const Colors& colors, Power power) {
        Bubble* b = MakeBubble(colors);
        // The model gets the power in every case, but the bubble's own field is written only for a
        // power shot and otherwise keeps its initial value.
        b->bubbleModel.superPower = int(power);
        if (power != Power::None) b->superPower = int(power);
        b->gameObject()->SetParent(view->emitter()->gameObject(), false);
        b->transform()->SetPosition({kLauncher.x, kLauncher.y, 0});
        b->collider()->SetEnabled(false);
        return b;
    }
};

TEST_F(SentryTest, APlainShotOfItsColourIsShotDownAFifteenthOfASecondAfterContact) {
    struct Case {
        const char* what;
        Colors colors;
        Power power;
        bool shotDown;
    } cases[] = {
        {"its colour", {Color::Red}, Power::None, true},
        {"another colour", {Color::Blue}, Power::None, false},
        {"a power shot of its colour", {Color::Red}, Power::Bomb, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bubble* sentry = MakeSentry();
        auto* watcher = Obstacle<SentryObstacle>(sentry);
        EventDispatcher::TriggerEvent(EventDef::EVENT_GAME_START);
        EXPECT_EQ(Order(sentry), GameView::UPPER_BUBBLE_SORTING_ORDER);
        EXPECT_EQ(watcher->colorAnimator->currentState(), "Eye2");
        Bubble* shot = MakeShot(c.colors, c.power);
        const eng::Ref<Bubble> ref(shot);
        // Positions were set directly on the transforms, so physics has to take them over before
        // the shot begins to move.
        eng::Physics2D::SyncTransforms();
        // Lowered by hand so that its later rise can only come from the shot being brought down.
        GameViewProbe::_stopFlag(*view) = false;
        shot->gameObject()->GetComponent<BubbleMovement>()->ShootBubble({0, 1});
        // Frames until the bullet is on its way; by 24 frames every shot has passed the sentry.
        int frames = 0;
        // Stops as soon as the bullet appears, the shot is gone or 24 frames have run. Reaching 24
        // therefore means that no bullet was sent and the shot was still alive.
        while (Alive(ref) && !watcher->bulletAnimationEvent->gameObject()->activeSelf() && frames < 24) {
            eng::Engine::Get().Step(1.0 / 60);
            frames++;
        }
        if (!c.shotDown) {
            EXPECT_EQ(frames, 24) << "it passes";
            EXPECT_EQ(sentry->bubbleModel.sentryColor, Color::Red);
        } else {
            ASSERT_LT(frames, 24);
            // Yellow follows red in the sentry's list. The watched colour changes when the bullet
            // leaves, before the shot is gone.
            EXPECT_EQ(sentry->bubbleModel.sentryColor, Color::Yellow) << "the sentry watches its next colour at once";
            // Six frames after the bullet appears the shot is still alive and the turn still
            // waits; by twelve both have changed, so the flag does not rise early.
            Run(0.1);
            EXPECT_TRUE(Alive(ref));
            EXPECT_FALSE(GameViewProbe::_stopFlag(*view));
            Run(0.1);
            EXPECT_FALSE(Alive(ref)) << "shot down";
            EXPECT_TRUE(GameViewProbe::_stopFlag(*view)) << "the turn goes on as if it had landed";
            Run(0.3);
            EXPECT_FALSE(watcher->bulletAnimationEvent->gameObject()->activeSelf()) << "the bullet's animation ends it";
            // The bullet's effect must be back at its starting point once the flight is over.
            EXPECT_EQ(watcher->bulletEffect->transform()->localPosition().xy(), eng::Vec2(0, 0));
            const eng::Color yellow = ColorHelper::GetSentryColor(Color::Yellow);
            EXPECT_EQ(watcher->renders[0]->GetComponent<eng::SpriteRenderer>()->color, yellow);
        }
        view->ClearBubbles();
        // The shot hangs under the emitter and the sentry has no cell, so both are destroyed here
        // by hand. Only children that are bubbles are removed, which leaves the emitter's other
        // objects in place.
        for (auto& child : view->emitter()->gameObject()->children())
            if (child->GetComponent<Bubble>()) eng::GameObject::Destroy(child.get());
        eng::GameObject::Destroy(sentry->gameObject());
        Run(0.05);
    }
}

TEST_F(SentryTest, PlainHitsAreShieldedAndAPoweredOneDestroysIt) {
    // Placed in a real cell this time, since the test checks that the powered hit empties it at
    // once, before the bubble itself is destroyed.
    Bubble* sentry = Put(0, 0, {}, {Kind::Sentry});
    const eng::Ref<Bubble> ref(sentry);
    sentry->TakeHit(Source(), int(Power::None));
    Run(0.05);
    EXPECT_TRUE(Alive(ref));
    sentry->TakeHit(Source(Power::Beam), int(Power::Beam));
    EXPECT_FALSE(InCell(sentry, 0, 0));
    Run(0.05);
    EXPECT_FALSE(Alive(ref));
}

}  // namespace
