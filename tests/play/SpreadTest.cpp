/*
 * Tests how ice rings, fire, bomb slime and colourful bubbles act on the cells around them, first
 * by calling the view's steps one at a time and then through a whole landing. The spreading steps
 * come in pairs: one call gathers targets into a set held by the view, and a later call for a
 * source bubble uses that set up and leaves it empty. Ring hops instead hold back the turn through
 * an end flag and a count of hops in flight. Boards are drawn as text with the shot's cell as '*',
 * and the maps at and cellOf tie bubbles to cells, so they have to follow each change of board.
 */
#include "GameViewProbe.h"
#include "MatchFixture.h"

#include "engine/core/Engine.h"
#include "engine/render/SortingGroup.h"
#include "play/ColorfulEffectMove.h"
#include "play/MoveParam.h"
#include "play/SlimeEffectMove.h"
#include "play/obstacles/BubbleObstacle.h"
#include "play/obstacles/IceRingObstacle.h"
#include "play/obstacles/SlimeObstacle.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Hex distance on the board's layout (odd rows half a cell to the right), worked out independently
// of the board's own neighbour tables.
int HexDistance(std::pair<int, int> a, std::pair<int, int> b) {
    // Turns an offset column into a slanted axis on which hex steps are uniform. Subtracting row &
    // 1 first keeps the halving exact: (3, 2) gives 2 - (3 - 1) / 2 = 1, and (1, 2) gives 2.
    auto q = [](std::pair<int, int> c) { return c.second - (c.first - (c.first & 1)) / 2; };
    const int dq = q(a) - q(b), dr = a.first - b.first;
    // Half the sum of the three axis differences is the number of steps. From (1, 2) to (3, 2), dq
    // is 1, dr is -2 and their sum -1, so (1 + 2 + 1) / 2 = 2.
    return (std::abs(dq) + std::abs(dr) + std::abs(dq + dr)) / 2;
}

// Adds to the match fixture ways to place bubbles with obstacles, to count obstacles, flights and
// explosions, and to turn target sets into cells. Raw Bubble pointers in its maps are valid only
// while their bubbles live; tests that outlast a bubble hold a Ref.
class SpreadTest : public MatchFixture {
protected:
    /// A bubble of the given colours and obstacle kinds put into a cell.
    Bubble* PlaceModel(int row, int col, const Colors& colors, std::vector<Kind> kinds = {}) {
        BubbleModel m;
        m.colors = colors;
        m.specialEffectTypes = std::move(kinds);
        Bubble* b = MakeModel(m);
        view->SetBubbleAtCell(row, col, b, true, true, false);
        // Both maps are filled, because tests look bubbles up by cell and also turn bubbles back
        // into cells.
        at[{row, col}] = b;
        cellOf[b] = {row, col};
        return b;
    }
    using Rings = GameView::Rings;
    using MatchFixture::CellsOf;

    /// A fresh board for the next case of a table.
    void Reset() {
        // The old bubbles go with the old board, so the maps must be emptied before SetUp. An
        // entry left behind would point to a dead bubble or give a new one at the same address the
        // wrong cell.
        TearDown();
        at.clear();
        cellOf.clear();
        SetUp();
    }
    static int CountOf(const std::vector<std::string>& list, const std::string& item) {
        return int(std::count(list.begin(), list.end(), item));
    }
    // Counts by dynamic type, so an obstacle of a class derived from T counts as well.
    template <typename T>
    static int CountObstacles(const Bubble* b) {
        int n = 0;
        for (BubbleObstacle* o : b->obstacles()) n += dynamic_cast<T*>(o) != nullptr;
        return n;
    }
    static IceRingObstacle* RingOf(const Bubble* b) {
        // Null is accepted so that a lookup which found no bubble reads as no ring.
        if (!b) return nullptr;
        for (BubbleObstacle* o : b->obstacles())
            if (auto* ring = dynamic_cast<IceRingObstacle*>(o)) return ring;
        return nullptr;
    }
    static int OrderOf(const Bubble* b) { return b->gameObject()->GetComponent<eng::SortingGroup>()->sortingOrder; }
    // Adding 0.5 rounds to the nearest frame; plain truncation could lose a frame when a product
    // such as 0.35 * 60 falls just short of 21.
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    /// Cells of the live entries of a target set.
    std::set<Cell> CellsOf(const std::vector<eng::Ref<Bubble>>& set) {
        std::set<Cell> out;
        // Dead entries are skipped. A live bubble without a known cell, such as the shot, is
        // reported as (-1, -1). The result is a set and hides duplicates, so tests that care also
        // compare the size of the list.
        for (const auto& r : set)
            if (Bubble* b = r.get()) out.insert(cellOf.count(b) ? cellOf[b] : Cell{-1, -1});
        return out;
    }
    /// Live explosions of a template made beside the bubbles.
    int Explosions(const std::string& name) const {
        int n = 0;
        // Explosions are found as siblings of the bubbles container, by the name an instantiated
        // template carries. Those already marked for destruction are left out, so only blasts
        // still playing count.
        for (const auto& child : view->bubblesContainer()->parent()->children())
            n += child->name == name + "(Clone)" && !child->pendingDestroy();
        return n;
    }
    template <typename T>
    static int FlightsUnder(const Bubble* b) {
        int n = 0;
        // A flight is a child of the bubble it is heading for, so counting children with the
        // component tells how many are on their way there.
        for (const auto& child : b->gameObject()->children()) n += child->GetComponent<T>() != nullptr;
        return n;
    }
};

// ---------------------------------------------------------------- ice ring

// The ring on (1, 2) tries left, right, upper left, upper right, lower left, lower right; a
// neighbour qualifies when it never had obstacles or carries one a ring may hop onto.
TEST_F(SpreadTest, AnIceRingHopsLeftElseRightElseOnAndStaysWhenNoNeighbourQualifies) {
    // The neighbours of (1, 2), an odd row, by direction.
    const Cell left{1, 1}, right{1, 3}, upLeft{0, 2}, upRight{0, 3}, downLeft{2, 2}, downRight{2, 3};
    struct Case {
        const char* what;
        // '.' none, 'B' plain, 'i' iced already, 's' stone, 'f' popping in this shot, 'e' lost all its
        // obstacles, 'r' slime, 'c' iced and chained
        std::string left, right, others;  // others: upper left, upper right, lower left, lower right
        std::optional<Cell> expected;
    } cases[] = {
        {"every neighbour free: left", "B", "B", "BBBB", left},
        {"no left one: right", ".", "B", "BBBB", right},
        {"neither side: upper left", ".", ".", "BBBB", upLeft},
        {"only the lower right one", ".", ".", "...B", downRight},
        {"an iced one on the left is passed over", "i", "B", "BBBB", right},
        {"an iced and chained one is passed over too", "c", "B", "BBBB", right},
        {"a stone on the left is passed over", "s", "B", "BBBB", right},
        {"a popping left one is passed over", "f", ".", "BBBB", upLeft},
        {"one that lost all its obstacles is passed over", "e", "r", "....", right},
        {"slime is no bar", "r", "B", "....", left},
        {"nothing qualifies: it stays", "i", "f", "e..s", std::nullopt},
        {"no neighbours: it stays", ".", ".", "....", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs an empty board, since neighbours and hopped rings of the row before would
        // change the choice.
        Reset();
        const std::vector<std::pair<Cell, char>> around{{left, c.left[0]},      {right, c.right[0]},
                                                        {upLeft, c.others[0]},  {upRight, c.others[1]},
                                                        {downLeft, c.others[2]}, {downRight, c.others[3]}};
        for (const auto& [cell, what] : around) {
            if (what == '.') continue;
            Bubble* n = PlaceModel(cell.first, cell.second, {Color::Green},
                                   what == 'i' ? std::vector<Kind>{Kind::IceRing}
                                   : what == 's' ? std::vector<Kind>{Kind::Stone}
                                   : what == 'r' ? std::vector<Kind>{Kind::Slime}
                                   : what == 'e' ? std::vector<Kind>{Kind::Chain}
                                   : what == 'c' ? std::vector<Kind>{Kind::IceRing, Kind::Chain}
                                                 : std::vector<Kind>{});
            // The flag alone marks the bubble as popping; it still stands in its cell and has no
            // obstacles, so only the flag can rule it out.
            if (what == 'f') n->clearFlag = true;
            // The bubble is made with a chain which is then removed. Its obstacle list is now as
            // empty as a plain bubble's, but it did have obstacles once, and that keeps the ring
            // away.
            if (what == 'e') n->obstacles().clear();
        }
        Bubble* iced = PlaceModel(1, 2, {Color::Red}, {Kind::IceRing});
        IceRingObstacle* ring = RingOf(iced);
        ASSERT_NE(ring, nullptr);

        const bool hopped = view->SpreadIceRingObstacle(iced, iced, ring);
        EXPECT_EQ(hopped, c.expected.has_value());
        if (!c.expected) {
            // Without a hop the end flag must already be set, as nothing will land later to set
            // it.
            EXPECT_TRUE(GameViewProbe::_iceSpreadEndFlag(*view));
            EXPECT_EQ(ring->gameObject()->parent(), iced->gameObject());
        } else {
            Bubble* target = At(c.expected->first, c.expected->second);
            EXPECT_FALSE(GameViewProbe::_iceSpreadEndFlag(*view)) << "the turn waits for the hop";
            // The ring changes parent at the start of the hop, not at the landing. The target is
            // drawn one order lower during the flight and gets its normal order back afterwards.
            EXPECT_EQ(ring->gameObject()->parent(), target->gameObject());
            EXPECT_EQ(OrderOf(target), GameView::BUBBLE_SORTING_ORDER - 1);
            Seconds(0.5);
            EXPECT_TRUE(GameViewProbe::_iceSpreadEndFlag(*view));
            EXPECT_EQ(OrderOf(target), GameView::BUBBLE_SORTING_ORDER);
            ASSERT_NE(RingOf(target), nullptr) << "the ring landed";
            EXPECT_EQ(RingOf(iced), nullptr) << "the old bubble is free";
            int rings = 0;
            for (const auto& [cell, b] : at) rings += CountObstacles<IceRingObstacle>(b);
            // The hop must move the ring and not copy it, so the total is this one plus those
            // placed by the row. With an iced left neighbour that is 1 + 0 + 1 = 2. The right side
            // is not counted, since no row with a hop has ice there.
            EXPECT_EQ(rings, 1 + int(std::count(c.others.begin(), c.others.end(), 'i')) + (c.left == "i" || c.left == "c"));
        }
    }
}

TEST_F(SpreadTest, TwoRingsInOneShotSoundOnceAndTheTurnWaitsForTheLastLanding) {
    HearSounds();
    Bubble* a = PlaceModel(1, 2, {Color::Red}, {Kind::IceRing});
    Bubble* aLeft = PlaceModel(1, 1, {Color::Blue});
    Bubble* b = PlaceModel(1, 7, {Color::Red}, {Kind::IceRing});
    Bubble* bLeft = PlaceModel(1, 6, {Color::Blue});

    ASSERT_TRUE(view->SpreadIceRingObstacle(a, a, RingOf(a)));
    // The second hop starts 0.1 s after the first. At 0.35 s the first has landed and the second
    // is 0.25 s into its flight; at 0.45 s the second has landed too.
    Seconds(0.1);
    ASSERT_TRUE(view->SpreadIceRingObstacle(b, b, RingOf(b)));
    Seconds(0.25);  // the first has landed, the second is still in the air
    ASSERT_NE(RingOf(aLeft), nullptr);
    EXPECT_EQ(RingOf(bLeft), nullptr);
    EXPECT_FALSE(GameViewProbe::_iceSpreadEndFlag(*view)) << "the first landing must not end the wait for the second";
    Seconds(0.1);
    EXPECT_NE(RingOf(bLeft), nullptr);
    EXPECT_TRUE(GameViewProbe::_iceSpreadEndFlag(*view));
    EXPECT_EQ(GameViewProbe::pendingIceHops(*view), 0);
    // Both hops overlap, so they share one sound, and the playing flag is down again once the last
    // ring has landed.
    EXPECT_EQ(CountOf(Heard(), "Obstacle/ice"), 1);
    EXPECT_FALSE(GameViewProbe::iceSoundIsPlaying(*view));

    // A ring that finds no neighbour while another still flies keeps the wait going.
    Bubble* lone = PlaceModel(5, 9, {Color::Red}, {Kind::IceRing});
    // The lone ring at (5, 9) has no neighbours at all, while this one can hop left to the green
    // bubble placed next.
    Bubble* c = PlaceModel(1, 4, {Color::Red}, {Kind::IceRing});
    PlaceModel(1, 3, {Color::Green});
    ASSERT_TRUE(view->SpreadIceRingObstacle(c, c, RingOf(c)));
    // With no hop in flight a ring that stays would set the end flag at once; here it must leave
    // it alone, because c's ring is still under way.
    EXPECT_FALSE(view->SpreadIceRingObstacle(lone, lone, RingOf(lone)));
    EXPECT_FALSE(GameViewProbe::_iceSpreadEndFlag(*view));
    Seconds(0.4);
    EXPECT_TRUE(GameViewProbe::_iceSpreadEndFlag(*view));
    EXPECT_EQ(CountOf(Heard(), "Obstacle/ice"), 2) << "a later shot's hop sounds again";
}

// The ring flies as a child of its new bubble; when that bubble goes mid-hop the ring goes with it
// and its tween never completes. The hop must still end, or the turn would wait for it.
TEST_F(SpreadTest, AHopWhoseTargetGoesMidFlightStillEndsAndTheOtherHopIsStillWaitedFor) {
    Bubble* a = PlaceModel(1, 2, {Color::Red}, {Kind::IceRing});
    Bubble* aLeft = PlaceModel(1, 1, {Color::Blue});
    Bubble* b = PlaceModel(1, 7, {Color::Red}, {Kind::IceRing});
    Bubble* bLeft = PlaceModel(1, 6, {Color::Blue});
    // Watches the ring itself, which is destroyed together with its new parent before it could
    // land.
    const eng::Ref<IceRingObstacle> ringA(RingOf(a));
    ASSERT_TRUE(view->SpreadIceRingObstacle(a, a, RingOf(a)));
    ASSERT_TRUE(view->SpreadIceRingObstacle(b, b, RingOf(b)));
    Seconds(0.1);

    aLeft->DestroySelf();
    // The frame lets the destruction happen and the lost hop be taken off the count, from two to
    // one.
    Frames(1);
    EXPECT_FALSE(ringA) << "the ring went with its target";
    EXPECT_EQ(GameViewProbe::pendingIceHops(*view), 1);
    EXPECT_FALSE(GameViewProbe::_iceSpreadEndFlag(*view)) << "the other hop is still in the air";
    Seconds(0.3);
    EXPECT_NE(RingOf(bLeft), nullptr);
    EXPECT_TRUE(GameViewProbe::_iceSpreadEndFlag(*view));
    EXPECT_EQ(GameViewProbe::pendingIceHops(*view), 0);

    // Alone, a lost hop ends the wait at once.
    Bubble* c = PlaceModel(3, 2, {Color::Red}, {Kind::IceRing});
    Bubble* cLeft = PlaceModel(3, 1, {Color::Blue});
    ASSERT_TRUE(view->SpreadIceRingObstacle(c, c, RingOf(c)));
    Frames(2);
    cLeft->DestroySelf();
    Frames(1);
    EXPECT_TRUE(GameViewProbe::_iceSpreadEndFlag(*view));
    EXPECT_EQ(GameViewProbe::pendingIceHops(*view), 0);
    // A lost ring does not return to the bubble it left, so c stays free.
    EXPECT_EQ(RingOf(c), nullptr);
}

TEST_F(SpreadTest, AHopShrinksTheRingsFirstPartAndItsFifthToSeventhChildrenThenGrowsThemBack) {
    Bubble* iced = PlaceModel(1, 2, {Color::Red}, {Kind::IceRing});
    IceRingObstacle* ring = RingOf(iced);
    ASSERT_NE(ring, nullptr);
    eng::GameObject* first = ring->gameObject()->GetChild(0);
    ASSERT_NE(first, nullptr);
    ASSERT_GE(first->childCount(), 7) << "the ring's template needs its parts";
    auto scaleOf = [](eng::GameObject* g) { return g->transform()->localScale().x; };
    // Indices 4 to 6 are the fifth to seventh children. Each part's local scale is read on its
    // own, so the shrinking of the parent does not hide whether a child shrank as well.
    const std::vector<eng::GameObject*> shrinking{first, first->GetChild(4), first->GetChild(5), first->GetChild(6)};
    // The fourth child is not among the shrinking parts and serves as the control: its own scale
    // must remain 1.
    eng::GameObject* still = first->GetChild(3);

    view->ChangeIceScale(ring);
    // 0.05 s past the end of the shrinking, so the small scale has been reached.
    Seconds(GameViewProbe::scaleChangeTime(*view) + 0.05);
    for (eng::GameObject* part : shrinking) EXPECT_FLOAT_EQ(scaleOf(part), GameViewProbe::smallScale(*view).x) << part->name;
    EXPECT_FLOAT_EQ(scaleOf(still), 1);
    // Brings the clock to 0.05 s before the end of the small phase, when growing has not begun.
    Seconds(GameViewProbe::smallMoveTime(*view) - 0.1);
    for (eng::GameObject* part : shrinking) EXPECT_FLOAT_EQ(scaleOf(part), GameViewProbe::smallScale(*view).x) << "stays small";
    // Takes the clock past the end of the growing by 0.1 s, when all parts should have full size
    // again.
    Seconds(GameViewProbe::scaleChangeTime(*view) + 0.15);
    for (eng::GameObject* part : shrinking) EXPECT_FLOAT_EQ(scaleOf(part), 1) << part->name;
}

// ---------------------------------------------------------------- fire

// Two fire bubbles beside the shot share neighbours; the red pair beside the shot is matched and
// burns instead of popping.
TEST_F(SpreadTest, FireBurnsEveryNeighbourOfItsSourcesOnceAndTakesThemOutOfTheMatch) {
    Draw({"BBBBBB",
          "B..BBB",
          "BR*RBB",
          "BBBBBB"});
    // Fire bubbles on the shot's upper left and upper right.
    for (const Cell& cell : {Cell{1, 1}, Cell{1, 2}}) PlaceModel(cell.first, cell.second, {Color::Green}, {Kind::Fire});
    Bubble* shot = ShotAt({Color::Red});
    // The match is looked up before the fire, because FindBubbleToFire also takes burning bubbles
    // out of these rings.
    Rings rings = view->FindNewColorMatchedBubbles(shot, 2, 2);
    ASSERT_FALSE(rings.empty());
    ASSERT_EQ(CellsOf(rings.front()), (std::vector<Cell>{{2, 3}, {2, 1}}));

    const std::vector<Bubble*> fires = view->FindFireBubble(shot);
    EXPECT_EQ(CellsOf(fires), (std::vector<Cell>{{1, 2}, {1, 1}})) << "upper right first: direction order";
    view->FindBubbleToFire(fires, rings, shot);

    // The two fires have (0, 2) and the shot's cell in common. The union of their neighbours,
    // without the shot and the fires themselves, leaves seven cells, and the matched reds at (2,
    // 1) and (2, 3) are among them.
    const std::set<Cell> burnt{{1, 3}, {0, 2}, {0, 3}, {2, 3}, {0, 1}, {1, 0}, {2, 1}};
    EXPECT_EQ(CellsOf(GameViewProbe::bubbleToFire(*view)), burnt);
    EXPECT_EQ(GameViewProbe::bubbleToFire(*view).size(), burnt.size()) << "a shared neighbour is listed once";
    for (const auto& ring : rings) EXPECT_TRUE(ring.empty()) << "burnt bubbles do not pop in the rings";
    // The flag marks them as going before any blast, so that other steps of the same landing can
    // pass them over.
    for (const Cell& cell : burnt) EXPECT_TRUE(At(cell.first, cell.second)->clearFlag);

    // The first fire uses up the whole shared set, including the cells that touch only the second
    // one.
    view->FireBubbles(fires[0]);
    EXPECT_TRUE(GameViewProbe::bubbleToFire(*view).empty());
    EXPECT_EQ(Explosions("EnergyBallExplosion"), int(burnt.size())) << "one blast per burnt bubble";
    view->FireBubbles(fires[1]);
    EXPECT_EQ(Explosions("EnergyBallExplosion"), int(burnt.size())) << "the second fire finds nothing left";
    Frames(1);
    for (const Cell& cell : burnt) EXPECT_EQ(view->GetBubbleAtCell(cell.first, cell.second), nullptr);
    // (0, 0) touches neither fire and has to survive.
    EXPECT_NE(view->GetBubbleAtCell(0, 0), nullptr);
}

// ---------------------------------------------------------------- slime bomb

TEST_F(SpreadTest, ABombSlimeSlimesWhatLiesWithinTwoStepsUnlessItPopsOrCannotTakeSlime) {
    //        k bomb slime   s stone   c cloud   r red with slime; the blue pair beside the shot pops
    Draw({"GGsGGGG",
          "GGkrGGG",
          "GB*BGGG",
          "GGcGGGG",
          "GGGGGGG"});
    Bubble* shot = ShotAt({Color::Blue});
    Rings rings = view->FindNewColorMatchedBubbles(shot, 2, 2);
    ASSERT_EQ(CellsOf(rings.front()), (std::vector<Cell>{{2, 3}, {2, 1}}));
    const std::vector<Bubble*> slimes = view->FindBombSlimes(shot);
    ASSERT_EQ(CellsOf(slimes), (std::vector<Cell>{{1, 2}}));

    // The last argument picks the effect: 1 gathers slime targets, while 2, used in the colourful
    // test, gathers those that change colour.
    view->FindTwoCircleBubble(slimes, {}, rings, shot, 1);

    std::set<Cell> expected;
    for (const auto& [cell, b] : at)
        if (HexDistance(cell, {1, 2}) <= 2) expected.insert(cell);
    // Within two steps of (1, 2) lie 15 drawn cells: four in row 0, five in row 1, three each in
    // rows 2 and 3. Five drop out: the bomb itself, the stone, the cloud and the two blues that
    // pop. Ten remain.
    for (const Cell& out : {Cell{1, 2}, Cell{0, 2}, Cell{3, 2}, Cell{2, 1}, Cell{2, 3}}) expected.erase(out);
    ASSERT_EQ(expected.size(), 10u);
    EXPECT_EQ(CellsOf(GameViewProbe::bubbleToSpreadSlime(*view)), expected);
    EXPECT_EQ(GameViewProbe::bubbleToSpreadSlime(*view).size(), expected.size());

    view->SpreadBombSlime(slimes[0]);
    EXPECT_TRUE(GameViewProbe::bubbleToSpreadSlime(*view).empty());
    for (const Cell& cell : expected) {
        Bubble* b = At(cell.first, cell.second);
        EXPECT_EQ(FlightsUnder<SlimeEffectMove>(b), 1);
        // The red bubble on (1, 3) carries slime from the start and is still a target. Its count
        // stays at one after the landing as well, so slime does not pile up.
        EXPECT_EQ(CountObstacles<SlimeObstacle>(b), (cell == Cell{1, 3} ? 1 : 0)) << "no slime before the flight lands";
    }
    // The flight and the landing take 0.35 s and 0.15 s; the rest is margin.
    Seconds(0.35 + 0.15 + 0.05);
    for (const Cell& cell : expected) {
        Bubble* b = At(cell.first, cell.second);
        EXPECT_EQ(CountObstacles<SlimeObstacle>(b), 1) << "(" << cell.first << ", " << cell.second << ")";
    }
    // (1, 5) is three steps from the bomb, the first distance out of reach on its row.
    for (const Cell& out : {Cell{2, 1}, Cell{2, 3}, Cell{1, 5}, Cell{0, 2}})
        EXPECT_EQ(CountObstacles<SlimeObstacle>(At(out.first, out.second)), 0) << "popping, too far or stone";
    // Slime is in place well before the flight object goes, so its removal is checked later than
    // the landing.
    Seconds(0.8);
    for (const Cell& cell : expected) EXPECT_EQ(FlightsUnder<SlimeEffectMove>(At(cell.first, cell.second)), 0);

    // A second bomb slime of the same shot finds the set empty.
    view->SpreadBombSlime(slimes[0]);
    for (const Cell& cell : expected) EXPECT_EQ(FlightsUnder<SlimeEffectMove>(At(cell.first, cell.second)), 0);
}

TEST_F(SpreadTest, ALandingWithoutMatchOrFireLetsTheShotItselfTakeSlimeAndEachLandingGathersAfresh) {
    Draw({"GGGG",
          "GGkG",
          "GG*G"});
    Bubble* shot = ShotAt({Color::Blue});
    const Rings none;
    const std::vector<Bubble*> slimes = view->FindBombSlimes(shot);
    view->FindTwoCircleBubble(slimes, {}, none, shot, 1);
    // Without rings the shot does not pop. It stands next to the bomb on an occupied cell and is
    // therefore gathered, showing up as (-1, -1) because cellOf does not know it.
    EXPECT_EQ(CellsOf(GameViewProbe::bubbleToSpreadSlime(*view)).count(Cell{-1, -1}), 1u) << "the shot stays and is a target";

    // Unused, then a landing with no bomb slime: nothing stale is kept for a later blast.
    view->FindTwoCircleBubble({}, {}, none, shot, 1);
    EXPECT_TRUE(GameViewProbe::bubbleToSpreadSlime(*view).empty());
}

// ---------------------------------------------------------------- colourful

TEST_F(SpreadTest, ColourfulTargetsTakeColoursDrawnFromTheBoardOrFromTheirSourcesPalette) {
    // An empty palette falls back to the colours on the board, and a target may end up with one
    // colour or with two. The pair is listed in both orders, so either order of drawing passes.
    struct Case {
        const char* what;
        Colors palette;  // the colourful bubble's own; empty: the board's
        std::set<Colors> allowed;
    } cases[] = {
        {"a board of red and blue", {},
         {{Color::Red}, {Color::Blue}, {Color::Red, Color::Blue}, {Color::Blue, Color::Red}}},
        {"its own palette of yellow", {Color::Yellow}, {{Color::Yellow}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Draw({"RBRBRB",
              "BR.RBR",
              "RB*BRB",
              "BRBRBR"});
        // The colourful bubble has no colour of its own.
        BubbleModel m;
        m.specialEffectTypes = {Kind::Colorful};
        m.changeColors = c.palette;
        Bubble* colorful = MakeModel(m);
        view->SetBubbleAtCell(1, 2, colorful, true, true, false);
        // The shot makes no match here; it stays and may be recoloured too.
        Bubble* shot = ShotAt({Color::Red});
        // The colours the board offers must be exactly these two, or the allowed set of the first
        // row would be too narrow.
        ASSERT_EQ(view->stagingColors(), (Colors{Color::Blue, Color::Red}));

        const std::vector<Bubble*> sources = view->FindColorfulBubble(shot);
        ASSERT_EQ(sources, (std::vector<Bubble*>{colorful}));
        view->FindTwoCircleBubble(sources, {}, {}, shot, 2);
        const std::set<Cell> targets = CellsOf(GameViewProbe::bubbleToChangeColor(*view));
        ASSERT_GE(targets.size(), 6u);
        EXPECT_EQ(targets.count(Cell{1, 2}), 0u) << "the source itself never qualifies";
        Bubble* popping = At(0, 2);
        // The flag is set after the targets were gathered, so the bubble may be in the set but is
        // popping by the time the colour change reaches it.
        popping->clearFlag = true;
        const Colors poppingBefore = popping->bubbleModel.colors;

        view->ChangeColorByColorfulBubble(colorful);
        EXPECT_TRUE(GameViewProbe::bubbleToChangeColor(*view).empty());
        Seconds(0.35 + 0.4 + 0.1);
        for (const Cell& cell : targets) {
            // (-1, -1) stands for the shot, which has no entry in the map.
            Bubble* b = cell == Cell{-1, -1} ? shot : At(cell.first, cell.second);
            if (b == popping) continue;
            EXPECT_TRUE(c.allowed.count(b->bubbleModel.colors)) << "(" << cell.first << ", " << cell.second << ")";
            EXPECT_EQ(FlightsUnder<ColorfulEffectMove>(b), 0);
        }
        EXPECT_EQ(popping->bubbleModel.colors, poppingBefore) << "a popping bubble is left alone";
        // The counts are taken before FixStagingColors recounts the board. Equal numbers show that
        // each colour change had already moved its bubble from the old colour to the new one.
        const std::vector<int> counted = Counts();
        view->FixStagingColors(true);
        EXPECT_EQ(Counts(), counted) << "the colour counts follow the new colours";
    }
}

// ---------------------------------------------------------------- through a landing

// A shot resting over its cell and stopped there, as at the end of its flight.
class LandingTest : public SpreadTest {
protected:
    // Runs the complete landing: the shot is put on the centre of its cell and told that it has
    // stopped, so the view does its own matching, gathering and spreading in their real order. The
    // board has to be drawn first, since the shot's cell comes from it.
    Bubble* Land(const Colors& colors) {
        Bubble* shot = MakeBubble(colors);
        const eng::Vec2 p = view->GetCellCenterWorldPosition(shotCell.first, shotCell.second);
        shot->transform()->SetPosition({p.x, p.y, 0});
        shot->BubbleStopped(MoveParam{{0, 1}, true});
        return shot;
    }
};

TEST_F(LandingTest, APlainShotBesideABombSlimeSetsItOffAndSlimesWhatLiesAround) {
    Draw({"GGGGGG",
          "GGkGGG",
          "BY*PGG",
          "GGGGGG"});
    // The bomb is destroyed during the test, so it is watched through a Ref and skipped by the
    // loop over the raw pointers below.
    const eng::Ref<Bubble> bomb(At(1, 2));
    const eng::Ref<Bubble> shot(Land({Color::Orange}));
    Seconds(0.35 + 0.15 + 0.1);
    ASSERT_TRUE(shot) << "no match: the shot stays";
    EXPECT_EQ(CountObstacles<SlimeObstacle>(shot.get()), 1) << "and takes slime";
    for (const auto& [cell, b] : at) {
        if (cell == Cell{1, 2}) continue;
        // The check covers the whole board: exactly one slime on each bubble up to two steps away
        // and none on the others.
        EXPECT_EQ(CountObstacles<SlimeObstacle>(b), HexDistance(cell, {1, 2}) <= 2 ? 1 : 0)
            << "(" << cell.first << ", " << cell.second << ")";
    }
    Seconds(0.5);
    EXPECT_FALSE(bomb) << "the bomb slime went off";
}

TEST_F(LandingTest, AFireBesideTheShotBurnsItsNeighboursWithTheFirePower) {
    Draw({"GGGGGG",
          "GG.sGG",
          "GR*RGG",
          "GGGGGG"});
    PlaceModel(1, 2, {Color::Green}, {Kind::Fire});
    // The Refs are taken before the landing, while all bubbles are alive; the raw pointers in the
    // map could not be read once some have gone.
    std::map<Cell, eng::Ref<Bubble>> held;
    for (const auto& [cell, b] : at) held[cell] = b;
    Land({Color::Red});
    Seconds(1.2);
    // The fire's neighbours (the shot's cell aside) burn, the stone among them; the red pair
    // beside the shot pops anyway and the rest stays.
    const std::set<Cell> gone{{1, 2}, {1, 3}, {0, 2}, {0, 3}, {1, 1}, {2, 3}, {2, 1}};
    // The comparison works both ways: a bubble that wrongly stays fails, and so does one that
    // wrongly goes.
    for (const auto& [cell, ref] : held)
        EXPECT_EQ(ref.get() == nullptr, gone.count(cell) == 1) << "(" << cell.first << ", " << cell.second << ")";
}

TEST_F(LandingTest, AnIcedBubbleInAMatchKeepsItselfAndItsRingHopsOffUnlessOnlyPoppingNeighboursAreLeft) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;  // the iced red bubble goes into (1, 2); the shot is red
        // In the last row the iced bubble touches only the shot on (2, 2) and the red one on (2,
        // 3). Both are popping, so neither can take the ring.
        std::optional<Cell> landing;
    } cases[] = {
        {"free left and right: left", {"......", "GG.GGG", "..*R.."}, Cell{1, 1}},
        {"free right only: right", {"......", "...GGG", "..*R.."}, Cell{1, 3}},
        {"only the shot and a popping bubble beside it: it stays", {"......", "......", "..*R.."}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        HearSounds();
        Draw(c.rows);
        Bubble* iced = PlaceModel(1, 2, {Color::Red}, {Kind::IceRing});
        const eng::Ref<Bubble> popping(At(2, 3));
        Land({Color::Red});
        Frames(4);  // the first ring of the pop sequence
        // After four frames a hop is in flight and holds the turn, whereas a ring that stays has
        // released it already.
        EXPECT_EQ(GameViewProbe::_iceSpreadEndFlag(*view), !c.landing.has_value());
        Seconds(0.5);
        EXPECT_TRUE(GameViewProbe::_iceSpreadEndFlag(*view));
        EXPECT_FALSE(popping) << "the red partner popped";
        ASSERT_NE(iced->gameObject(), nullptr);
        // The iced bubble is part of the match, yet it must survive whether its ring hopped off or
        // stayed.
        EXPECT_FALSE(iced->gameObject()->pendingDestroy()) << "the ring shielded its bubble";
        if (c.landing) {
            EXPECT_EQ(RingOf(iced), nullptr);
            EXPECT_NE(RingOf(At(c.landing->first, c.landing->second)), nullptr);
            EXPECT_EQ(CountOf(Heard(), "Obstacle/ice"), 1);
        } else {
            EXPECT_NE(RingOf(iced), nullptr);
            EXPECT_EQ(CountOf(Heard(), "Obstacle/ice"), 0);
        }
    }
}

// ---------------------------------------------------------------- draw order

TEST_F(SpreadTest, NeighboursGoBehindAndBackExceptSentriesAndBubblesThatWent) {
    Draw({"B.B",
          "BBB",
          "BBB"});
    Bubble* centre = At(1, 1);
    Bubble* sentry = PlaceModel(0, 1, {Color::Red}, {Kind::Sentry});
    // The sentry's order is read beforehand because it differs by kind and must come through all
    // the calls unchanged.
    const int sentryOrder = OrderOf(sentry);

    const std::vector<Bubble*> kept = view->ChangeNeighborsOrder(centre, -91);
    // A bubble inside the board has six neighbours. The sentry is in the returned list although
    // its order was not changed.
    EXPECT_EQ(kept.size(), 6u);
    for (Bubble* n : kept) EXPECT_EQ(OrderOf(n), n == sentry ? sentryOrder : -91);
    EXPECT_EQ(OrderOf(centre), GameView::BUBBLE_SORTING_ORDER);

    // Some of the kept neighbours pop before the order is restored.
    const std::vector<eng::Ref<Bubble>> keptRefs(kept.begin(), kept.end());
    kept[0]->DestroySelf();
    kept[1]->DestroySelf();
    Frames(1);
    view->ChangeNeighborsOrder(kept, -90);
    // The first two have gone, so the comparison starts with the third.
    for (size_t i = 2; i < kept.size(); i++) EXPECT_EQ(OrderOf(kept[i]), kept[i] == sentry ? sentryOrder : -90);
    view->ChangeNeighborsOrder(keptRefs, -91);
    for (size_t i = 2; i < kept.size(); i++) EXPECT_EQ(OrderOf(kept[i]), kept[i] == sentry ? sentryOrder : -91);
    // An empty list must be accepted, as when a bubble had no neighbours.
    view->ChangeNeighborsOrder(std::vector<Bubble*>{}, -90);
}

TEST_F(SpreadTest, AScorpionTakesNeighboursInViewThatCarryNoScorpionYet) {
    Draw({"BBB",
          "BBB",
          "BBB"});
    Bubble* centre = At(1, 1);
    At(1, 2)->scorpionFlag = true;
    // Row 0 moved above the view's top line.
    const eng::Vec3 board = view->board()->transform()->position();
    // Lifts the board until the centres of row 0 are 0.2 above the top line of the view. The check
    // after the move makes sure that row 1 is still visible.
    const float rise = view->viewportTop - view->GetCellCenterWorldPosition(0, 1).y + 0.2f;
    MoveBoard({board.x, board.y + rise, 0});
    ASSERT_TRUE(view->IsBubbleInViewport(At(1, 0)->gameObject()));
    // Row 0 drops out as hidden and (1, 2) because it already has a scorpion, which leaves three
    // of six neighbours.
    EXPECT_EQ(CellsOf(view->FindScorpionTarget(centre)), (std::vector<Cell>{{1, 0}, {2, 1}, {2, 2}}));
    MoveBoard(board);
    // Back in place, both cells of row 0 qualify again, while the flagged neighbour stays out.
    EXPECT_EQ(CellsOf(view->FindScorpionTarget(centre)), (std::vector<Cell>{{0, 2}, {0, 1}, {1, 0}, {2, 1}, {2, 2}}));
}

}  // namespace
