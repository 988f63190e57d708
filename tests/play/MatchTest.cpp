/*
 * These tests draw small boards as text and check GameView's rules for matching a shot, finding
 * bubbles that have lost their hold, dropping them and recolouring with a potion. A typical test
 * has Draw fill the cells, calls one view method and turns the returned bubbles back into cells
 * through cellOf, so the expectations read as (row, column) pairs. The view lives through a whole
 * test, so table-driven tests clear the board between cases, and those using Draw also empty the
 * fixture's maps and run a frame. The score, the stored preferences and the random draws are state
 * outside the board, which the fixtures reset or script.
 */
#include "GameViewProbe.h"

#include "support/ScriptedDraws.h"
#include "MatchFixture.h"

#include "core/MathHelper.h"
#include "core/PrefsHelper.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/store/PlayerPrefs.h"
#include "play/obstacles/BubbleObstacle.h"
#include "screens/DropTipDialog.h"

#include <cmath>
#include <deque>
#include <numbers>

namespace {

using Color = BubbleModel::Color;
using Colors = BubbleModel::Colors;
using Cell = std::pair<int, int>;
using Cells = std::vector<Cell>;
using RingCells = std::vector<Cells>;

// A bubble holding all six colours acts as the rainbow: as a shot it may match any one of them,
// while on the board the potion passes it over.
const Colors kRainbow{Color::Blue, Color::Green, Color::Red, Color::Yellow, Color::Purple, Color::Orange};

// ---------------------------------------------------------------- ring search

class MatchTest : public MatchFixture {};

// Odd rows sit half a cell to the right, so a shot at (1, 1) touches (0, 1) and (0, 2) above it.
// In the first case (0, 2) is ring 0, and (0, 3), reached only through it, is ring 1. Two bubbles
// besides the shot are enough for a match. Order inside a ring matters too: right, then up-right,
// then up-left.
TEST_F(MatchTest, RingSearchFromTheShot) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        Colors shot;
        RingCells rings;
    } cases[] = {
        {"one neighbour of the shot's colour that touches a second one: both, ring by ring",
         {"..RR", ".*"}, {Color::Red}, {{{0, 2}}, {{0, 3}}}},
        {"one lone neighbour of the shot's colour is not a match", {"..R", ".*"}, {Color::Red}, {}},
        {"rings follow the neighbour order: up-right before up-left", {"RRRR", "*"}, {Color::Red},
         {{{0, 1}, {0, 0}}, {{0, 2}}, {{0, 3}}}},
        {"every direct match under slime: nothing, however much lies behind", {"..rRRR", ".*"}, {Color::Red}, {}},
        {"one direct match free of slime: the whole match", {".Rr", ".*"}, {Color::Red}, {{{0, 2}, {0, 1}}}},
        {"a bomb slime is no slime", {"..kR", ".*"}, {Color::Red}, {{{0, 2}}, {{0, 3}}}},
        {"a closed eye stays out though the shot and a ring touch it", {"RRx", ".*"}, {Color::Red},
         {{{0, 1}}, {{0, 0}}}},
        {"a closed eye blocks the way through it", {"..xR", ".*"}, {Color::Red}, {}},
        {"an open eye joins", {"..qR", ".*"}, {Color::Red}, {{{0, 2}}, {{0, 3}}}},
        {"two-colour shot: each colour needs its own match", {".BR", ".*R"}, {Color::Red, Color::Blue},
         {{{1, 2}, {0, 2}}}},
        {"two-colour shot: both colours match and merge by ring", {"BBR", ".*R"}, {Color::Red, Color::Blue},
         {{{1, 2}, {0, 2}, {0, 1}}, {{0, 0}}}},
        {"a two-colour board bubble joins; the search goes on with the shot's colour only", {"..wG", ".*R"},
         {Color::Red}, {{{1, 2}, {0, 2}}}},
        {"the rainbow matches one colour at a time", {"RR", "*B"}, kRainbow, {{{0, 1}, {0, 0}}}},
        {"a shot without colours matches nothing", {"RR", "*R"}, {}, {}},
        {"a colourless bubble never matches", {"RcR", ".*"}, {Color::Red}, {}},
    };
    // Cells are compared rather than pointers, because every case builds new bubbles. A returned
    // bubble that Draw did not place, such as the shot itself, would show up as (-1, -1) and fail
    // the comparison.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Draw(c.rows);
        Bubble* shot = ShotAt(c.shot);
        EXPECT_EQ(CellsOf(view->FindNewColorMatchedBubbles(shot, shotCell.first, shotCell.second)), c.rings);
        view->ClearBubbles();
        // Draw only adds to the maps. Without this, At and CellsOf could answer from bubbles of
        // the previous case.
        at.clear();
        cellOf.clear();
        Frames(1);
    }
}

// The rings of each shot colour are flattened into two parallel lists, bubbles and their ring
// numbers, so that two colours can be merged before being regrouped into rings. The lists must
// stay the same length and in the same order.
TEST_F(MatchTest, FlattenedRingsMergeByTheSmallerRingAndRegroupUntilAGap) {
    Bubble* a = MakeBubble({Color::Red});
    Bubble* b = MakeBubble({Color::Red});
    Bubble* c = MakeBubble({Color::Red});
    Bubble* d = MakeBubble({Color::Red});

    std::vector<Bubble*> list;
    std::vector<int> order;
    GameView::GetListAndOrder({{a}, {b, c}}, list, order);
    EXPECT_EQ(list, (std::vector<Bubble*>{a, b, c}));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 1}));

    // b is met earlier by the second colour; d is new.
    GameView::MergeList(list, order, {b, d}, {0, 1});
    // b was in ring 1 for the first colour and ring 0 for the second, so it keeps its place in the
    // list but takes the smaller number. d is appended with its own ring, 1.
    EXPECT_EQ(list, (std::vector<Bubble*>{a, b, c, d}));
    EXPECT_EQ(order, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(GameView::GetResultList(list, order), (GameView::Rings{{a, b}, {c, d}}));

    // Ring numbers stop at the first one that no bubble has.
    EXPECT_EQ(GameView::GetResultList({a, b, c}, {0, 2, 0}), (GameView::Rings{{a, c}}));
    // Regrouping starts at ring 0, so a list whose lowest number is 1 gives no rings at all. In
    // the check above, b in ring 2 is lost because nothing is in ring 1.
    EXPECT_TRUE(GameView::GetResultList({a}, {1}).empty());

    EXPECT_TRUE(GameView::ListContains({{a}, {b, c}}, c));
    EXPECT_FALSE(GameView::ListContains({{a}, {b, c}}, d));
}

// The flat matcher returns one list without ring boundaries. It takes in the closed eye at (0, 2),
// which the ring search leaves out, but shares the rule that a match needs at least one direct
// neighbour free of slime.
TEST_F(MatchTest, TheEarlierFlatMatcherFloodsWithoutTheEyeTest) {
    Draw({"RRx", ".*"});
    Bubble* shot = ShotAt({Color::Red});
    EXPECT_EQ(CellsOf(view->FindColorMatchedBubbles(shot, 1, 1)), (Cells{{0, 2}, {0, 1}, {0, 0}}));
    view->ClearBubbles();
    Frames(1);
    Draw({"..rR", ".*"});
    shot = ShotAt({Color::Red});
    EXPECT_TRUE(view->FindColorMatchedBubbles(shot, 1, 1).empty()) << "slime on every direct match";
}

TEST_F(MatchTest, AnEyeCanBeMatchedOnlyWhileOpen) {
    Draw({"xqR"});
    EXPECT_FALSE(view->CheckBubbleObstacle(At(0, 0)));
    EXPECT_TRUE(view->CheckBubbleObstacle(At(0, 1)));
    EXPECT_TRUE(view->CheckBubbleObstacle(At(0, 2)));
}

// ---------------------------------------------------------------- attachment

class AttachmentTest : public MatchFixture {};

// A bubble is held by a path to row 0, or by a cluster that has both a cloud and something other
// than a cloud. In the case with the separate cut bubble, the cloud at (2, 2) holds (2, 3), but
// (4, 6) touches neither and falls alone.
TEST_F(AttachmentTest, WhatFallsIsWhatNoLongerHangsFromTheTopOrACloud) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        bool bossHit;
        Cells drops;
    } cases[] = {
        {"everything hangs from row 0", {"RB", "G.", "Y"}, false, {}},
        {"a cluster cut from row 0 falls, in board order", {"R", ".", "..BB", "..G"}, false, {{2, 2}, {2, 3}, {3, 2}}},
        {"a cut cluster holding a cloud and one other bubble hangs", {"R", ".", "..cB"}, false, {}},
        {"a cloud alone falls", {"R", ".", "..c"}, false, {{2, 2}}},
        {"a cluster of clouds only falls", {"R", ".", "..cc"}, false, {{2, 2}, {2, 3}}},
        {"two clouds and a bubble hang together", {"R", ".", "..cBc"}, false, {}},
        {"a cloud hanging from row 0 is simply attached", {"RR", ".c"}, false, {}},
        {"a cloud's cluster hangs, a separate cut bubble still falls", {"R", ".", "..cB", "", "......R"}, false, {{4, 6}}},
        {"once the boss is hit everything falls", {"RR", "B"}, true, {{0, 0}, {0, 1}, {1, 0}}},
        {"an empty board drops nothing", {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Draw(c.rows);
        // Set in every case, not just the boss one, so that a true value cannot carry over and
        // make the next board fall entirely.
        GameViewProbe::bossHitFlag(*view) = c.bossHit;
        EXPECT_EQ(CellsOf(view->FindDropBubbles()), c.drops);
        view->ClearBubbles();
        at.clear();
        cellOf.clear();
        Frames(1);
    }
}

// With (2, 3) gone, the clouds at (2, 2) and (2, 4) are no longer neighbours, and each is a cloud
// without another kind of bubble beside it, so both lose their hold.
TEST_F(AttachmentTest, TheCloudsFallWhenTheirLastOtherBubbleGoes) {
    Draw({"R", ".", "..cBc"});
    EXPECT_EQ(view->FindAttachedBubbleSet(),
              (std::unordered_set<Bubble*>{At(0, 0), At(2, 2), At(2, 3), At(2, 4)}));
    Bubble* other = At(2, 3);
    // Emptying the cell and destroying the object are separate steps. The drop search also looks
    // at bubble objects outside the cells, so the frame lets the destruction finish before
    // searching again.
    view->RemoveBubbleFromCell(other);
    eng::GameObject::Destroy(other->gameObject());
    Frames(1);
    EXPECT_EQ(CellsOf(view->FindDropBubbles()), (Cells{{2, 2}, {2, 4}}));
    EXPECT_EQ(view->FindAttachedBubbleSet(), (std::unordered_set<Bubble*>{At(0, 0)}));
}

// Five loose bubbles differ in one respect each, and only the plain one counts as a stray. A boss
// order, a rigid body, a pending destruction or a position over an occupied cell each rules a
// bubble out. Strays come after the bubbles found in cells.
TEST_F(AttachmentTest, StrayBubbleObjectsThatNoCellHoldsFallToo) {
    Draw({"R", ".", "..B"});
    auto loose = [this](int row, int col) {
        Bubble* b = MakeBubble({Color::Green});
        const eng::Vec2 p = view->GetCellCenterWorldPosition(row, col);
        b->transform()->SetParent(view->bubblesContainer()->transform(), false);
        b->transform()->SetPosition({p.x, p.y, 0});
        return b;
    };
    Bubble* stray = loose(4, 4);
    Bubble* bossPath = loose(4, 6);
    bossPath->bubbleModel.bossOrder = 1;
    Bubble* falling = loose(5, 4);
    falling->gameObject()->AddComponent<eng::Rigidbody2D>();
    Bubble* going = loose(5, 6);
    eng::GameObject::Destroy(going->gameObject());
    Bubble* overOccupied = loose(0, 0);  // sits over a held cell: not a stray
    view->GetCellCenterLocalPosition(6, 6);  // the board's spare object joins the container

    EXPECT_EQ(view->FindDropBubbles(), (std::vector<Bubble*>{At(2, 2), stray}));
    EXPECT_TRUE(view->CheckBubbleNull(stray));
    EXPECT_FALSE(view->CheckBubbleNull(bossPath));
    EXPECT_FALSE(view->CheckBubbleNull(overOccupied));
}

// ---------------------------------------------------------------- drop

class DropTest : public MatchFixture {
protected:
    // Drop records outlive a single drop and decide which praise is shown, so stored values are
    // wiped before the test to make its first large drop a record, and again afterwards so later
    // tests don't inherit them.
    void SetUp() override {
        MatchFixture::SetUp();
        eng::PlayerPrefs::DeleteAll();
        PrefsHelper::Instance().SetCurrentLevelId(3);
    }
    void TearDown() override {
        eng::PlayerPrefs::DeleteAll();
        MatchFixture::TearDown();
    }
    /// Row 0 holds one bubble; `loose` more bubbles hang from nothing below row 2.
    std::vector<eng::Ref<Bubble>> LooseBoard(int loose) {
        Place(0, 0, {Color::Red});
        std::vector<eng::Ref<Bubble>> out;
        // The loose bubbles fill row 3 from the left and wrap to the next row after colCount. Rows
        // 1 and 2 stay empty, which cuts them off from row 0. They are returned as Refs, which
        // turn false once the bubble is destroyed.
        for (int i = 0; i < loose; i++) out.emplace_back(Place(3 + i / view->colCount(), i % view->colCount()));
        return out;
    }
    // Gives the index of the first active praise image, -1 when no dialog is showing, or -2 when
    // one is showing without an active image, so that a blank toast is not mistaken for no praise.
    int ShownTip() const {
        DropTipDialog* tip = DropTipDialog::Instance();
        if (!tip || !tip->showing()) return -1;
        for (size_t i = 0; i < tip->tipImgs.size(); i++)
            if (tip->tipImgs[i] && tip->tipImgs[i]->activeSelf()) return int(i);
        return -2;
    }
};

// The steps depend on their order. The first 5 sets a record and shows tip 0; the second only
// equals it and gets the tier tip 3. 15 beats 5 and is a record again, after which 10 and an equal
// 15 fall back to tips 2 and 1.
TEST_F(DropTest, EachFallenBubbleScoresAndLargeDropsEarnPraiseByTier) {
    struct Step {
        int dropped;
        int tip;  // -1: no praise
    } steps[] = {
        {4, -1},   // too few for praise
        {5, 0},    // the position's first record
        {5, 3},    // good
        {15, 0},   // a new record
        {10, 2},   // amazing
        {15, 1},   // wonderful
        {0, -1},
    };
    // The score is never reset between steps, so the total builds up: 400, 900, 1400, 2900, 3900,
    // 5400, and still 5400 after the empty drop.
    int expected = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dropped);
        LooseBoard(s.dropped);
        view->BubbleDrop();
        expected += 100 * s.dropped;
        EXPECT_EQ(score->CurrentScore(), expected);
        EXPECT_EQ(ShownTip(), s.tip);
        EXPECT_TRUE(GameViewProbe::_flyEndFlag(*view));
        view->ClearBubbles();
        for (int i = 0; i < 100; i++) eng::Engine::Get().Step(0.02);  // the toast is gone again
    }
}

TEST_F(DropTest, FallenBubblesLeaveTheirCellsAndFallUnderTheBoardsGravityForFiveSeconds) {
    GameViewProbe::gravityScale(*view) = 1.5f;
    const auto loose = LooseBoard(6);
    Bubble* sentry = MakeModel(ModelOf('R'));
    sentry->AddObstacle(BubbleModel::SpecialEffectType::Sentry);
    view->SetBubbleAtCell(5, 0, sentry, true, true, false);
    BubbleObstacle* sentryObstacle = sentry->FindObstacle(-6);
    ASSERT_NE(sentryObstacle, nullptr);

    view->BubbleDrop();
    EXPECT_EQ(view->lastBusyRow(), 0);
    EXPECT_EQ(Count(Color::Blue), 0);
    // Refs rather than raw pointers, since the last loop asks about these bubbles after they have
    // been destroyed.
    std::vector<eng::Ref<Bubble>> fallen(loose);
    fallen.emplace_back(sentry);
    for (const auto& ref : fallen) {
        Bubble* b = ref.get();
        auto* body = b->gameObject()->GetComponent<eng::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(body->gravityScale(), 1.5f);
        const eng::Vec2 v = body->velocity();
        const float speed = std::sqrt(v.x * v.x + v.y * v.y);
        EXPECT_GE(speed, 3.0f - 1e-4f);
        EXPECT_LE(speed, 5.0f + 1e-4f);
        // The launch points upward within a 45 degree cone: at speed 4, v.y must be at least about
        // 2.83. Velocity is read before any engine step, so gravity has not changed it yet.
        EXPECT_GE(v.y, speed * std::cos(std::numbers::pi_v<float> / 4) - 1e-4f) << "at most 45 degrees from up";
        EXPECT_FALSE(b->collider()->enabled());
    }
    // The sentry obstacle carries a collider of its own, so switching off the bubble's collider
    // would not be enough to stop it taking part in collisions.
    EXPECT_FALSE(sentryObstacle->gameObject()->GetComponent<eng::CircleCollider2D>()->enabled());

    // 49 steps of 0.1 reach 4.9 s and two more reach 5.1 s. Checking on either side of 5 s keeps
    // rounding in the summed steps from deciding the result.
    for (int i = 0; i < 49; i++) eng::Engine::Get().Step(0.1);
    for (const auto& ref : fallen) EXPECT_TRUE(ref) << "still falling before 5 s";
    for (int i = 0; i < 2; i++) eng::Engine::Get().Step(0.1);
    for (const auto& ref : fallen) EXPECT_FALSE(ref) << "gone 5 s into the fall";
}

// ---------------------------------------------------------------- potion

class PotionTest : public MatchFixture {
protected:
    testing_support::ScriptedDraws draws;
    void TearDown() override {
        // The random hook belongs to MathHelper, not to this fixture, so it has to be cleared or
        // it would stay set for later tests.
        MathHelper::randomRange = nullptr;
        MatchFixture::TearDown();
    }
    void Draws(std::vector<int> values) { draws.Set(std::move(values)); }
};

// CheckPotionUse returns 0 when the potion can be used, -2 when fewer than two colours count, and
// -1 when one was already used, in which case the list stays empty. Colours are listed in the
// order met, so "wB" gives red, green, blue.
TEST_F(PotionTest, OnlyBubblesOfOneOrTwoColoursThatMayChangeColourCount) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int used;
        int result;
        Colors colors;
    } cases[] = {
        {"two colours", {"RBR"}, 0, 0, {Color::Red, Color::Blue}},
        {"one colour", {"RR"}, 0, -2, {Color::Red}},
        {"a two-colour bubble counts under both", {"wB"}, 0, 0, {Color::Red, Color::Green, Color::Blue}},
        {"a stone keeps its colour", {"Rs"}, 0, -2, {Color::Red}},
        {"a cloud has no colour", {"cR"}, 0, -2, {Color::Red}},
        {"an eye may change colour", {"xB"}, 0, 0, {Color::Red, Color::Blue}},
        {"a second potion in the level", {"RB"}, 1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Draw(c.rows);
        view->potionUseCount = c.used;
        GameView::ColorBubbleMap dic;
        Colors list;
        EXPECT_EQ(view->CheckPotionUse(dic, list), c.result);
        EXPECT_EQ(list, c.colors);
        view->ClearBubbles();
        at.clear();
        cellOf.clear();
        Frames(1);
    }

    Draw({"RBwR"});
    Bubble* rainbow = MakeBubble(kRainbow);
    view->SetBubbleAtCell(1, 0, rainbow, true, true, false);
    GameView::ColorBubbleMap dic;
    Colors list;
    // GetColoredBubble is called directly because potionUseCount is still 1 from the last case and
    // CheckPotionUse would refuse. Had the rainbow been counted, it would appear as (-1, -1),
    // since Draw did not place it.
    view->GetColoredBubble(dic, list);
    EXPECT_EQ(CellsOf(dic[Color::Red]), (Cells{{0, 0}, {0, 2}, {0, 3}}));
    EXPECT_EQ(CellsOf(dic[Color::Green]), (Cells{{0, 2}}));
    EXPECT_FALSE(view->CheckBubbleColor(rainbow));
}

TEST_F(PotionTest, OneDrawnColourIsRepaintedWithPairsOrSinglesOfTheOthers) {
    Draw({"RBRG"});
    GameView::ColorBubbleMap dic;
    Colors list;
    ASSERT_EQ(view->CheckPotionUse(dic, list), 0);
    ASSERT_EQ(list, (Colors{Color::Red, Color::Blue, Color::Green}));
    // Red is drawn; the stack of the rest is [Blue Green], [Blue], [Green]; the lower red is first.
    Draws({0, 0, 2});
    // The first 0 picks red from the list. The next 0 gives (0, 2) the pair of blue and green, and
    // 2 gives (0, 0) green alone. Index 2 is still valid because a choice is not used up once
    // taken.
    EXPECT_TRUE(view->RemoveOneColor(dic, list));
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(list, (Colors{Color::Blue, Color::Green}));
    EXPECT_EQ(At(0, 2)->bubbleModel.colors, (Colors{Color::Blue, Color::Green}));
    EXPECT_EQ(At(0, 0)->bubbleModel.colors, (Colors{Color::Green}));
    // A two-colour bubble counts under each colour: blue is at (0, 1) and (0, 2), green at (0, 0),
    // (0, 2) and (0, 3), and no red is left.
    EXPECT_EQ(Counts(), (std::vector<int>{0, 2, 3, 0, 0, 0, 0}));
}

// The walk goes from the lowest repainted bubble upward and stops at the first one out of view.
// With reds in rows 2 and 24, row 24 is below the view, so row 2 gets no effect either.
TEST_F(PotionTest, EffectsShowFromTheLowestBubbleUpWhileEachOneIsInView) {
    struct Case {
        const char* what;
        std::vector<int> redRows;
        float boardRise;
        int effects;
    } cases[] = {
        {"all in view", {0, 6, 12}, 0, 3},
        {"the top one above the view", {0, 6, 12}, 2, 2},
        {"the lowest one below the view: none at all", {2, 24}, 0, 0},
    };
    eng::GameObject* parent = eng::GameObject::Create("PotionEffects");
    GameViewProbe::potionEffectParent(*view) = parent;
    GameViewProbe::potionEffectPrefab(*view) = "Effects/NewBubble/PotionChange";
    const eng::Vec3 home = view->board()->transform()->position();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rise is added to the saved home position, not the current one, so the shift of 2 in
        // the second case does not carry into the third.
        MoveBoard({home.x, home.y + c.boardRise, home.z});
        for (int r : c.redRows) Place(r, 0, {Color::Red});
        Place(25, 5, {Color::Blue});  // after the reds: red is the first colour met
        GameView::ColorBubbleMap dic;
        Colors list;
        ASSERT_EQ(view->CheckPotionUse(dic, list), 0);
        // One draw picks the colour and one more is used for each red, so three reds need four
        // values. All are 0, which makes red the colour drawn.
        Draws(std::vector<int>(1 + c.redRows.size(), 0));
        view->RemoveOneColor(dic, list);
        EXPECT_EQ(parent->childCount(), c.effects);
        view->ClearBubbles();
        // Three seconds pass, longer than an effect lasts, so the next case counts its effects
        // from an empty parent.
        for (int i = 0; i < 30; i++) eng::Engine::Get().Step(0.1);  // effects go after 2 s
        EXPECT_EQ(parent->childCount(), 0);
    }
}

}  // namespace
