// The packaged map levels and the showcase level: each loads as authored (never the random
// fallback), is fair to play, and the map brings in colours and obstacle kinds in teaching order.
#include "core/LevelData.h"
#include "core/MathHelper.h"
#include "core/ObstacleTipData.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "play/LevelModel.h"
#include "play/LevelUtils.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
using Kind = BubbleModel::SpecialEffectType;
using Color = BubbleModel::Color;
using ColorSet = std::set<Color>;

// Map level ids run from 1 to this number, both included.
constexpr int kMapLevels = 20;
// Loaded by the tests that need it and not kept with the map levels, whose rules on limits and
// colours it does not have to meet.
constexpr int kShowcaseLevel = 900;

// The first map level showing each kind, in the order the map teaches them. The boss is left to
// the live event.
const std::vector<std::pair<Kind, int>> kIntroductions = {
    {Kind::Stone, 3},        {Kind::Chain, 4},      {Kind::IceRing, 5},  {Kind::Water, 6},     {Kind::Slime, 7},
    {Kind::Wings, 8},        {Kind::Cloud, 9},      {Kind::Diamond, 11}, {Kind::Counter, 12},  {Kind::Eye, 13},
    {Kind::ColorChange, 14}, {Kind::BombSlime, 16}, {Kind::Fire, 17},    {Kind::Colorful, 18}, {Kind::Sentry, 19},
};

// Serves as the text part of a kind's tip key, as the name in failure messages and as the list of
// kinds the showcase must hold. A kind met on the map without an entry here would make at() throw.
const std::map<Kind, std::string> kKindNames = {
    {Kind::Chain, "Chain"},
    {Kind::Slime, "Slime"},
    {Kind::Stone, "Stone"},
    {Kind::Diamond, "Diamond"},
    {Kind::Water, "Water"},
    {Kind::IceRing, "IceRing"},
    {Kind::Eye, "Eye"},
    {Kind::BombSlime, "BombSlime"},
    {Kind::Wings, "Wings"},
    {Kind::Cloud, "Cloud"},
    {Kind::ColorChange, "ColorChange"},
    {Kind::Fire, "Fire"},
    {Kind::Counter, "Counter"},
    {Kind::Sentry, "Sentry"},
    {Kind::Boss, "Boss"},
    {Kind::Colorful, "Colorful"},
};

// Kinds whose bubble shows no colour of its own once played (colour change shows its change colours).
bool ShowsNoOwnColour(Kind k) {
    // Colour change is in the list because its stored colour is not what the player sees. The test
    // of the playing copies takes it out again, since there it does show a colour.
    return k == Kind::Stone || k == Kind::Diamond || k == Kind::BombSlime || k == Kind::Cloud || k == Kind::Fire ||
           k == Kind::Sentry || k == Kind::Colorful || k == Kind::ColorChange;
}
// Kinds a plain shot never pops: they leave by dropping or by a power.
bool IsBlocker(Kind k) { return k == Kind::Stone || k == Kind::Diamond || k == Kind::Sentry; }

bool Has(const BubbleModel& m, Kind k) { return m.HasObstacle(k); }

// The colours the board shows: plain, two-colour, random-colour and obstacle bubbles that keep
// their colour (the rainbow adds none).
ColorSet BoardColours(const LevelModel& level) {
    // Cells with six colours are the rainbow and are skipped first. One colourless kind is enough
    // to skip a cell, whatever else it carries. A cell with random colours adds all its candidates
    // in place of its stored colours: candidates red and blue add both, as either may turn up in
    // play.
    ColorSet out;
    for (const auto& cell : level.stagedBubbles) {
        if (!cell || cell->colors.size() == 6) continue;
        if (std::any_of(cell->specialEffectTypes.begin(), cell->specialEffectTypes.end(), ShowsNoOwnColour)) continue;
        for (Color c : cell->randomColors.empty() ? cell->colors : cell->randomColors) out.insert(c);
    }
    return out;
}

// A set, so a kind that appears in many cells or twice in one is listed once. Empty cells hold no
// model and must be passed over.
std::set<Kind> KindsOf(const LevelModel& level) {
    std::set<Kind> out;
    for (const auto& cell : level.stagedBubbles)
        if (cell)
            for (Kind k : cell->specialEffectTypes) out.insert(k);
    return out;
}

int CountKind(const LevelModel& level, Kind k) {
    // Counts cells and not entries, so a bubble that lists the kind twice counts once.
    return int(std::count_if(level.stagedBubbles.begin(), level.stagedBubbles.end(),
                             [k](const LevelModel::Cell& cell) { return cell && Has(*cell, k); }));
}

// Cells reached from the top row, or from a cloud whose cluster holds a bubble that is not a cloud.
std::set<int> HangingCells(const LevelModel& level) {
    // The six neighbours as column step, then row step, chosen by whether the row is even or odd.
    // Odd rows sit half a cell to the right, so their upper and lower neighbours lie at the same
    // column and the next one, while for even rows it is the same and the one before. Cell (0,3)
    // touches (1,2) and (1,3) below it; from (1,2) the upper two are (0,2) and (0,3), so the link
    // holds both ways.
    static constexpr int kSteps[2][6][2] = {{{1, 0}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}},
                                            {{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {0, 1}, {1, 1}}};
    const int cols = level.colCount;
    const int rows = level.RowCount();
    // The bounds are tested before the index is formed. A neighbour at column -1 would otherwise
    // wrap into the row above and look like a real cell.
    auto occupied = [&](int r, int c) {
        return r >= 0 && r < rows && c >= 0 && c < cols && level.stagedBubbles[std::size_t(r * cols + c)].has_value();
    };
    // Collects all cells connected to the starting ones. The vector is taken by value because it
    // doubles as the work stack. A cell is pushed only when it is new to the set, so each is
    // handled once and the loop ends even where neighbours form rings.
    auto flood = [&](std::vector<int> start) {
        std::set<int> seen(start.begin(), start.end());
        while (!start.empty()) {
            const int i = start.back();
            start.pop_back();
            // Undoes the index r * cols + c: with 11 columns, cell 25 is row 2, column 3.
            const int r = i / cols, c = i % cols;
            for (const auto& step : kSteps[r % 2]) {
                const int nr = r + step[1], nc = c + step[0];
                if (occupied(nr, nc) && seen.insert(nr * cols + nc).second) start.push_back(nr * cols + nc);
            }
        }
        return seen;
    };
    std::vector<int> top;
    for (int c = 0; c < cols; c++)
        if (occupied(0, c)) top.push_back(c);
    std::set<int> hanging = flood(top);
    // Clouds that the top row does not already hold can carry a cluster of their own. Skipping
    // cells known to hang avoids flooding the same cluster again for its next cloud.
    for (int i = 0; i < rows * cols; i++) {
        const auto& cell = level.stagedBubbles[std::size_t(i)];
        if (!cell || !Has(*cell, Kind::Cloud) || hanging.count(i)) continue;
        const auto cluster = flood({i});
        // A cluster of nothing but clouds has no bubble to carry and is not counted, so such a
        // group shows up later as cells that do not hang.
        const bool holdsOther = std::any_of(cluster.begin(), cluster.end(), [&](int j) {
            return !Has(*level.stagedBubbles[std::size_t(j)], Kind::Cloud);
        });
        if (holdsOther) hanging.insert(cluster.begin(), cluster.end());
    }
    return hanging;
}

// The change colours of a colour-changing bubble: at least two distinct board colours and, for an
// ordered cycle, places 1..n given to exactly those colours.
void ExpectValidChangeColours(const BubbleModel& cell, const ColorSet& board, const std::string& what) {
    SCOPED_TRACE(what);
    const ColorSet change(cell.changeColors.begin(), cell.changeColors.end());
    // The set drops repeats, so a smaller size than the list's means that a colour was listed
    // twice.
    EXPECT_EQ(change.size(), cell.changeColors.size()) << "no colour twice";
    EXPECT_GE(change.size(), 2u) << "a change needs a colour besides the one shown";
    for (Color c : change) {
        EXPECT_TRUE(board.count(c)) << "change colour " << int(c) << " is on the board";
    }
    // An empty order means that the colours change without a fixed cycle, and there are no places
    // to check.
    if (cell.colorOrder.empty()) return;
    std::set<int> places;
    // The list is indexed by colour, starting with colour 1, and holds that colour's place in the
    // cycle, with 0 or less for none. An order of {2, 0, 1} gives colour 1 the second place and
    // colour 3 the first.
    for (std::size_t j = 0; j < cell.colorOrder.size(); j++) {
        if (cell.colorOrder[j] <= 0) continue;
        places.insert(cell.colorOrder[j]);
        EXPECT_TRUE(change.count(Color(int(j) + 1))) << "colour " << j + 1 << " has a place but is no change colour";
    }
    // Comparing sets catches gaps and repeats together. With two change colours that both have
    // place 1, the places are {1} where {1, 2} is expected.
    std::set<int> expected;
    for (int p = 1; p <= int(change.size()); p++) expected.insert(p);
    EXPECT_EQ(places, expected) << "places 1..n, each once";
}

class LevelAssetsTest : public testing_support::EngineFixture {
protected:
    // The resource root has to be set before any table is loaded, and the tables before the
    // levels. Each level is loaded once here and shared by the checks of a test. The ASSERTs stop
    // at the first missing level, since a gap would shift the ones after it to wrong ids.
    void SetUp() override {
        EngineFixture::SetUp();
        eng::Resources::SetRoot(BUBBLES_DATA_DIR);
        // An empty hook means the game's own random draws; one test below replaces it.
        MathHelper::randomRange = nullptr;
        ASSERT_TRUE(LevelData::Instance().LoadData());
        ASSERT_TRUE(ObstacleTipData::Instance().LoadData());
        for (int id = 1; id <= kMapLevels; id++) {
            auto level = LevelUtils::LoadLevel(id);
            ASSERT_TRUE(level) << "level " << id << " falls back to the random level";
            levels_.push_back(std::move(*level));
        }
        // Loading must be silent as well as successful. The last log line is printed on failure,
        // and the empty check keeps it from being read when there is none.
        ASSERT_EQ(eng::Log::WarningCount() + eng::Log::ErrorCount(), 0)
            << (eng::Log::Recent().empty() ? "" : eng::Log::Recent().back());
    }
    // The random hook and both tables are shared beyond this fixture, so they are emptied here
    // while the engine is still up. A test that starts afterwards loads its own.
    void TearDown() override {
        MathHelper::randomRange = nullptr;
        LevelData::Instance().dataMap.Clear();
        ObstacleTipData::Instance().dataMap.Clear();
        EngineFixture::TearDown();
    }
    // Ids start at 1 and the vector at 0. Valid for 1 to kMapLevels, once SetUp has loaded them
    // all.
    const LevelModel& Level(int id) const { return levels_[std::size_t(id - 1)]; }

    // The guide page whose tip names the kind.
    static std::optional<int> GuidePageOf(Kind k) {
        // The kind's name is built into the key: Stone looks for "ObstacleTip_Stone_Title". With
        // no matching tip the result is empty, which differs from every page number when compared.
        const std::string title = "ObstacleTip_" + kKindNames.at(k) + "_Title";
        for (const auto& [id, tip] : ObstacleTipData::Instance().dataMap)
            if (tip.TitleKey == title) return id;
        return std::nullopt;
    }

    // In id order, so level 1 is at index 0.
    std::vector<LevelModel> levels_;
};

TEST_F(LevelAssetsTest, MapLevelsAreWholeGridsWithFairLimits) {
    // The hand-made first levels; the generated ones after them are checked by LevelSetTest.
    EXPECT_GE(LevelUtils::GetTotalLevelsCount(), kMapLevels);
    for (int id = 1; id <= kMapLevels; id++) {
        SCOPED_TRACE("level " + std::to_string(id));
        const LevelModel& level = Level(id);
        EXPECT_EQ(level.colCount, LevelModel::kDefaultColCount);
        // Cells are stored row by row in one list. A remainder would mean a broken last row, and
        // every row and column worked out from an index relies on there being none.
        EXPECT_EQ(level.stagedBubbles.size() % std::size_t(level.colCount), 0u);
        EXPECT_GE(level.RowCount(), 6);
        EXPECT_LE(level.RowCount(), 12) << "the whole board is in view at the start";
        const int bubbles = int(std::count_if(level.stagedBubbles.begin(), level.stagedBubbles.end(),
                                              [](const LevelModel::Cell& c) { return c.has_value(); }));
        EXPECT_GT(level.moves, 0);
        // Fewer moves than bubbles: clearing the board one bubble per shot must not be enough.
        EXPECT_LT(level.moves, bubbles);
        // This one is an ASSERT because the lines below read the three entries by index. The
        // thresholds have to rise strictly, or two stars would be won at the same score.
        ASSERT_EQ(level.stars.size(), 3u);
        EXPECT_GT(level.stars[0], 0);
        EXPECT_LT(level.stars[0], level.stars[1]);
        EXPECT_LT(level.stars[1], level.stars[2]);
        // Odd rows sit half a cell right: their last cell would poke into the wall.
        for (int r = 1; r < level.RowCount(); r += 2)
            EXPECT_FALSE(level.stagedBubbles[std::size_t(r * level.colCount + level.colCount - 1)]) << "row " << r;
    }
}

TEST_F(LevelAssetsTest, ColoursGrowFromThreeToSixAndTheLauncherStartsOnThem) {
    // Starts at 0 so that level 1 passes the "not fewer" check. The "one more at most" check
    // leaves level 1 out, since going from 0 to 3 colours would fail it.
    std::size_t previous = 0;
    for (int id = 1; id <= kMapLevels; id++) {
        SCOPED_TRACE("level " + std::to_string(id));
        const ColorSet colours = BoardColours(Level(id));
        EXPECT_FALSE(colours.count(Color::Random));
        EXPECT_GE(colours.size(), 3u);
        EXPECT_LE(colours.size(), 6u);
        // Compares the number of colours from level to level, not the colours themselves.
        EXPECT_GE(colours.size(), previous) << "a colour once in play stays in play";
        if (id > 1) {
            EXPECT_LE(colours.size(), previous + 1) << "one new colour at a time";
        }
        previous = colours.size();

        // The launcher's first two colours come from the level table, apart from the board data.
        // They are plain numbers there, and a number that is no board colour fails the lookup.
        const LevelData* row = LevelData::Instance().Find(id);
        ASSERT_TRUE(row);
        EXPECT_TRUE(colours.count(Color(row->Bubble1))) << "first launcher colour " << row->Bubble1;
        EXPECT_TRUE(colours.count(Color(row->Bubble2))) << "second launcher colour " << row->Bubble2;
    }
    EXPECT_EQ(BoardColours(Level(1)).size(), 3u);
    EXPECT_EQ(BoardColours(Level(kMapLevels)).size(), 6u);

    // Gives the id of the first map level holding a matching cell, or 0 when there is none. As ids
    // start at 1, the 0 fails the two "comes after" checks below and is exactly what the rainbow
    // check wants.
    auto firstWith = [&](auto pred) {
        for (int id = 1; id <= kMapLevels; id++)
            for (const auto& cell : Level(id).stagedBubbles)
                if (cell && pred(*cell)) return id;
        return 0;
    };
    const int twoColour = firstWith([](const BubbleModel& m) { return m.colors.size() == 2; });
    const int randomColour = firstWith([](const BubbleModel& m) { return !m.randomColors.empty(); });
    EXPECT_GT(twoColour, 3) << "two-colour bubbles come after the first levels";
    EXPECT_GT(randomColour, twoColour) << "random-colour cells come after two-colour bubbles";
    EXPECT_EQ(firstWith([](const BubbleModel& m) { return m.colors.size() == 6; }), 0)
        << "the rainbow is the launcher's";
}

TEST_F(LevelAssetsTest, ObstacleKindsComeOneAtATimeInTeachingOrderWithTheirGuidePage) {
    // The same pairs as the list, keyed by kind for the lookup below.
    std::map<Kind, int> introducedAt;
    for (const auto& [kind, id] : kIntroductions) introducedAt[kind] = id;
    std::set<Kind> seen;
    for (int id = 1; id <= kMapLevels; id++) {
        SCOPED_TRACE("level " + std::to_string(id));
        const LevelModel& level = Level(id);
        const std::set<Kind> kinds = KindsOf(level);
        EXPECT_FALSE(kinds.count(Kind::Boss)) << "the boss is a live event, not a map level";
        EXPECT_FALSE(kinds.count(Kind::None));
        // The kinds of this level that no earlier one has shown. At most one is allowed, and that
        // has to stop the test, because everything below speaks of the first entry alone.
        std::vector<Kind> fresh;
        for (Kind k : kinds)
            if (!seen.count(k)) fresh.push_back(k);
        ASSERT_LE(fresh.size(), 1u) << "one new kind per level";

        const LevelData* row = LevelData::Instance().Find(id);
        ASSERT_TRUE(row);
        // A level may well bring nothing new, such as level 10, which no introduction names. It
        // must then open no guide page.
        if (fresh.empty()) {
            EXPECT_EQ(row->Teach, 0) << "no guide page without a new kind";
            continue;
        }
        const Kind k = fresh.front();
        // A kind missing from the list gives -1, which equals no level id, so an unplanned kind
        // fails here. The count is asked first because indexing the map would add the kind with a
        // 0.
        EXPECT_EQ(introducedAt.count(k) ? introducedAt[k] : -1, id) << kKindNames.at(k) << " comes in at its level";
        EXPECT_EQ(std::optional<int>(row->Teach), GuidePageOf(k))
            << "the start opens the guide page of " << kKindNames.at(k);
        EXPECT_GE(CountKind(level, k), 2) << "a new kind is shown a few times";
        // In its first level a kind may not be combined with another one on the same bubble, so
        // the player meets it alone.
        for (const auto& cell : level.stagedBubbles)
            if (cell && Has(*cell, k)) {
                EXPECT_EQ(cell->specialEffectTypes.size(), 1u) << "a new kind comes plain";
            }
        seen.insert(k);
    }
    // Kinds outside the list have failed above, so an equal count means that each listed kind did
    // appear.
    EXPECT_EQ(seen.size(), kIntroductions.size());
    for (const auto& [kind, id] : kIntroductions) {
        bool reused = false;
        // Looks for a second use after the introduction and stops at the first hit. Sentry comes
        // in at level 19, so level 20 is the one place left where it can return.
        for (int later = id + 1; later <= kMapLevels && !reused; later++)
            reused = KindsOf(Level(later)).count(kind) > 0;
        EXPECT_TRUE(reused) << kKindNames.at(kind) << " comes back after level " << id;
    }
}

// Checks conditions on the layout that winning needs; no level is played through.
TEST_F(LevelAssetsTest, EveryMapLevelCanBeWon) {
    for (int id = 1; id <= kMapLevels; id++) {
        SCOPED_TRACE("level " + std::to_string(id));
        const LevelModel& level = Level(id);
        const int cols = level.colCount;
        std::set<int> cells;
        for (int i = 0; i < int(level.stagedBubbles.size()); i++)
            if (level.stagedBubbles[std::size_t(i)]) cells.insert(i);
        // Comparing the two sets finds bubbles that float free of both the top row and any cloud.
        EXPECT_EQ(HangingCells(level), cells) << "every bubble hangs from the top row or from a cloud";
        for (int r = 0; r < level.RowCount(); r++) {
            int occupied = 0, blockers = 0;
            for (int c = 0; c < cols; c++) {
                const auto& cell = level.stagedBubbles[std::size_t(r * cols + c)];
                if (!cell) continue;
                occupied++;
                if (std::any_of(cell->specialEffectTypes.begin(), cell->specialEffectTypes.end(), IsBlocker))
                    blockers++;
            }
            // Two separate limits. A row of two stones passes the limit of three but has nothing
            // in it to pop, so the first check fails it. A row without any bubble counts as open.
            EXPECT_TRUE(occupied == 0 || blockers < occupied) << "row " << r << " is not sealed";
            EXPECT_LE(blockers, 3) << "row " << r << " leaves room to shoot through";
            if (r == 0) {
                EXPECT_EQ(blockers, 0) << "the top row can be cleared";
            }
        }
    }
}

// Parameters of every obstacle cell, on the map and in the showcase.
TEST_F(LevelAssetsTest, ObstacleParametersAreValid) {
    auto showcase = LevelUtils::LoadLevel(kShowcaseLevel);
    ASSERT_TRUE(showcase);
    // Holds pointers into the fixture's levels and the local showcase, with no copies made. Both
    // stay in place until the test ends.
    std::vector<std::pair<std::string, const LevelModel*>> all;
    for (int id = 1; id <= kMapLevels; id++) all.emplace_back("level " + std::to_string(id), &Level(id));
    all.emplace_back("showcase", &*showcase);
    for (const auto& [name, level] : all) {
        SCOPED_TRACE(name);
        // The board's colours are worked out per level, because a colour that is fine in a late
        // level may be absent from an early one.
        const ColorSet board = BoardColours(*level);
        for (std::size_t i = 0; i < level->stagedBubbles.size(); i++) {
            const auto& cell = level->stagedBubbles[i];
            if (!cell) continue;
            const std::string where = "cell " + std::to_string(i);
            for (Color c : cell->randomColors) {
                EXPECT_NE(c, Color::Random) << where;
            }
            if (!cell->randomColors.empty()) {
                // A random cell with a single candidate would be no draw at all.
                EXPECT_GE(cell->randomColors.size(), 2u) << where;
            }
            EXPECT_EQ(cell->superPower, BubbleModel::kPowerNone) << where;
            EXPECT_TRUE(cell->specialEffectTypesRate.empty()) << where << ": the authored kinds are the played ones";
            if (Has(*cell, Kind::Chain)) {
                EXPECT_GE(cell->chainCount, 1) << where;
                EXPECT_LE(cell->chainCount, 3) << where << ": chains come in one to three locks";
            }
            if (Has(*cell, Kind::Counter)) {
                EXPECT_GE(cell->counterNum, 1) << where;
                EXPECT_LE(cell->counterNum, 9) << where << ": one digit";
            }
            if (Has(*cell, Kind::Eye)) {
                EXPECT_TRUE(cell->eyeState == 0 || cell->eyeState == 1) << where;
            }
            if (Has(*cell, Kind::ColorChange)) ExpectValidChangeColours(*cell, board, where + " colour change");
            if (Has(*cell, Kind::Sentry)) {
                // A sentry is held to the same colour rules as a colour-changing bubble, and the
                // colour it starts with must be on the board too.
                ExpectValidChangeColours(*cell, board, where + " sentry");
                EXPECT_TRUE(board.count(cell->sentryColor)) << where << ": the sentry watches a board colour";
            }
            // Unlike the two kinds above, this one may list no change colours; the loop then
            // checks nothing.
            if (Has(*cell, Kind::Colorful))
                for (Color c : cell->changeColors) {
                    EXPECT_TRUE(board.count(c)) << where;
                }
            if (!Has(*cell, Kind::Boss)) {
                // Path numbers for the boss belong to the showcase. On a map level a leftover
                // number fails here, even on an otherwise plain bubble.
                EXPECT_TRUE(cell->bossOrder == 0 || name == "showcase") << where;
            }
        }
    }
}

// The playing copy, with every draw at its lowest and then at its highest: every bubble shows
// board colours, colourless kinds show none, and the copy logs nothing.
TEST_F(LevelAssetsTest, PlayingCopiesShowOnlyBoardColours) {
    for (bool highest : {false, true}) {
        // Takes the place of the random draw, whose upper end is exclusive: for (0, 5) the two
        // passes give 0 and 4. The inner max covers a range with nothing in it, so (3, 3) gives 3
        // and not 2.
        MathHelper::randomRange = [highest](int min, int max) { return highest ? std::max(min, max - 1) : min; };
        for (int id = 1; id <= kMapLevels; id++) {
            SCOPED_TRACE("level " + std::to_string(id) + (highest ? " highest draws" : " lowest draws"));
            const LevelModel& level = Level(id);
            const ColorSet board = BoardColours(level);
            // Instantiate makes the random choices, and the stored level stays as the reference
            // for what was authored.
            const LevelModel copy = level.Instantiate();
            ASSERT_EQ(copy.stagedBubbles.size(), level.stagedBubbles.size());
            // Slimes drawn into the level by hand are counted on the stored level, so that the
            // difference below is the number added at random.
            int slimes = 0, storedSlimes = CountKind(level, Kind::Slime);
            for (std::size_t i = 0; i < copy.stagedBubbles.size(); i++) {
                const auto& played = copy.stagedBubbles[i];
                ASSERT_EQ(played.has_value(), level.stagedBubbles[i].has_value()) << "cell " << i;
                if (!played) continue;
                if (Has(*played, Kind::Slime)) slimes++;
                if (Has(*played, Kind::Sentry)) {
                    EXPECT_TRUE(board.count(played->sentryColor)) << "cell " << i;
                }
                // Colour change is taken out of the colourless kinds here, because the playing
                // copy gives it one of its change colours to show.
                const bool colourless =
                    std::any_of(played->specialEffectTypes.begin(), played->specialEffectTypes.end(),
                                [](Kind k) { return ShowsNoOwnColour(k) && k != Kind::ColorChange; });
                if (colourless) {
                    EXPECT_TRUE(played->colors.empty()) << "cell " << i;
                    continue;
                }
                // At most two colours in play: a random cell has been settled by now and must not
                // still carry its candidates.
                EXPECT_GE(played->colors.size(), 1u) << "cell " << i;
                EXPECT_LE(played->colors.size(), 2u) << "cell " << i;
                for (Color c : played->colors) {
                    EXPECT_TRUE(board.count(c)) << "cell " << i << " colour " << int(c);
                }
            }
            // A minimum of 0 switches random slimes off, whatever the maximum says. With a minimum
            // of 2 and a maximum of 4 the lowest pass must add 2 and the highest 4; fewer would
            // mean that a slime found no free cell.
            const int wanted = highest ? level.slimeRandomMax : level.slimeRandomMin;
            EXPECT_EQ(slimes - storedSlimes, level.slimeRandomMin > 0 ? wanted : 0) << "random slimes all found a cell";
        }
    }
    // Read once after both passes, so a warning from any copy in between is caught.
    EXPECT_EQ(eng::Log::WarningCount() + eng::Log::ErrorCount(), 0)
        << (eng::Log::Recent().empty() ? "" : eng::Log::Recent().back());
}

TEST_F(LevelAssetsTest, ShowcaseHoldsEveryColourAndKindInTheRowsNearestTheLauncher) {
    auto showcase = LevelUtils::LoadLevel(kShowcaseLevel);
    ASSERT_TRUE(showcase) << "the showcase falls back to the random level";
    EXPECT_EQ(eng::Log::WarningCount() + eng::Log::ErrorCount(), 0);
    const LevelModel& level = *showcase;
    EXPECT_EQ(level.colCount, 11);
    EXPECT_EQ(level.stagedBubbles.size() % 11, 0u);
    EXPECT_GE(level.RowCount(), 10);
    EXPECT_LE(level.RowCount(), 16);
    EXPECT_EQ(BoardColours(level),
              (ColorSet{Color::Blue, Color::Green, Color::Red, Color::Yellow, Color::Purple, Color::Orange}));

    // The rows nearest the launcher: in view when the level opens and within reach of a shot.
    constexpr int kShownRows = 4;
    // Rows count from the top, so the last ones are nearest the launcher. With 12 rows the shown
    // ones are 8 to 11.
    const int firstShown = level.RowCount() - kShownRows;
    std::set<Kind> topKinds;
    bool twoColour = false, rainbow = false;
    // Counts how many cells carry each path number. The map keeps its keys sorted, and the check
    // for gaps below depends on that.
    std::map<int, int> bossPath;  // order -> cells
    for (int i = 0; i < int(level.stagedBubbles.size()); i++) {
        const auto& cell = level.stagedBubbles[std::size_t(i)];
        if (!cell) continue;
        // Only the obstacle kinds are limited to the shown rows. The two-colour bubble, the
        // rainbow and the boss path may lie anywhere on the board.
        if (i / level.colCount >= firstShown)
            for (Kind k : cell->specialEffectTypes) topKinds.insert(k);
        twoColour = twoColour || cell->colors.size() == 2;
        rainbow = rainbow || cell->colors.size() == 6;
        if (cell->bossOrder > 0) bossPath[cell->bossOrder]++;
        if (Has(*cell, Kind::Boss)) {
            EXPECT_EQ(cell->bossOrder, 1) << "the boss stands at the start of its path";
        }
    }
    // Goes through all named kinds, so the boss is required here although the map levels must not
    // have it.
    for (const auto& [kind, name] : kKindNames) {
        EXPECT_TRUE(topKinds.count(kind)) << name;
    }
    EXPECT_TRUE(twoColour);
    EXPECT_TRUE(rainbow);
    ASSERT_GE(bossPath.size(), 3u) << "a short path: the start and two points";
    // Walks the path numbers in rising order beside a counter that starts at 1. Numbers 1, 2, 4
    // fail at 4, where 3 is due, and a number given to two cells fails on its count.
    int expected = 1;
    for (const auto& [order, count] : bossPath) {
        EXPECT_EQ(order, expected++) << "path points numbered without a gap";
        EXPECT_EQ(count, 1) << "one cell per path point";
    }
}

}  // namespace
