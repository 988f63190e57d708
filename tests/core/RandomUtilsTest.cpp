/*
 * Exercises random draws, shuffles, weighted sector choice and palette lookups against exact
 * expected results. A test either queues values through Draws, so that the outcome can be worked
 * out by hand, or seeds the shared generator and checks what must hold for the whole sequence. The
 * sector tests also depend on a spin count kept in prefs: a count below 2 selects a staged result,
 * so tests of the weights store 2 first. MathHelper::randomRange is state shared by all tests,
 * which is why the fixture clears it on both sides of each one.
 */
#include "support/ScriptedDraws.h"
#include "PrefsFixture.h"
#include "core/ColorHelper.h"
#include "core/ExtensionMethods.h"
#include "core/MathHelper.h"
#include "core/ProbabilityHelper.h"
#include "core/RandomUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <vector>

namespace {

// The store emptied; draws come from the run's generator unless a test queues them.
class RandomUtilsTest : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        // With no replacement function set, MathHelper draws from RandomUtils; the seeding test
        // relies on this.
        MathHelper::randomRange = nullptr;
    }
    void TearDown() override {
        // A replacement left in this static pointer would carry over into the next test.
        MathHelper::randomRange = nullptr;
        PrefsFixture::TearDown();
    }
    void Draws(std::vector<int> values) { draws.Set(std::move(values)); }
    // Numbers the rows 1, 2, 3 in argument order, overwriting any id they had, so a test can fetch
    // its first row with Find(1).
    static SpinData Table(std::vector<SpinData> rows) {
        SpinData table;
        int id = 1;
        for (auto& r : rows) {
            r.id = id;
            table.dataMap.Add(id++, r);
        }
        return table;
    }
    // The rates skip from Rate_3 to Rate_5: the fourth value in the array goes to Rate_5, the
    // fifth to Rate_6 and the last to Rate_Up.
    static SpinData Row(int upper, std::array<int, 6> rates) {
        SpinData r;
        r.Upper_Limit = upper;
        r.Rate_1 = rates[0];
        r.Rate_2 = rates[1];
        r.Rate_3 = rates[2];
        r.Rate_5 = rates[3];
        r.Rate_6 = rates[4];
        r.Rate_Up = rates[5];
        return r;
    }
    testing_support::ScriptedDraws draws;
};

TEST_F(RandomUtilsTest, DrawTakesTheElementAndMovesTheLastIntoItsPlace) {
    std::vector<int> stack = RandomUtils::CreateStack(std::vector<int>{1, 2, 3, 4, 5});
    // The queued 1 is an index: element 2 leaves, and the last element, 5, fills its slot.
    Draws({1});
    EXPECT_EQ(RandomUtils::RandomDrawFromStack(stack), 2);
    EXPECT_EQ(stack, (std::vector<int>{1, 5, 3, 4}));

    // The 3 is an index too, so the value removed is 4.
    RandomUtils::RemoveFromStack(3, stack);  // the last one: nothing moves
    EXPECT_EQ(stack, (std::vector<int>{1, 5, 3}));
    // The argument reserves room without adding elements, and a vector may reserve more than
    // asked, hence the comparison with at least 8.
    EXPECT_GE(RandomUtils::CreateStack<int>(8).capacity(), 8u);
    EXPECT_TRUE(RandomUtils::CreateStack<int>(8).empty());
}

TEST_F(RandomUtilsTest, BadDrawsAndRemovalsAreLoggedAndLeaveTheListAlone) {
    std::vector<int> empty;
    EXPECT_EQ(RandomUtils::RandomDrawFromStack(empty), 0);
    std::vector<int> two{7, 8};
    RandomUtils::RemoveFromStack(2, two);
    RandomUtils::RemoveFromStack(-1, two);
    EXPECT_EQ(two, (std::vector<int>{7, 8}));
    // One error for the empty draw, one for index 2, which is just past the end of two elements,
    // and one for index -1.
    EXPECT_EQ(eng::Log::ErrorCount(), 3);
}

TEST_F(RandomUtilsTest, DrawingEverythingGivesEachElementOnce) {
    RandomUtils::Seed(5);
    std::vector<int> stack{1, 2, 3, 4, 5, 6, 7};
    std::vector<int> drawn;
    while (!stack.empty()) drawn.push_back(RandomUtils::RandomDrawFromStack(stack));
    // The order of the draws depends on the seed, so only the sorted contents can be compared.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(RandomUtilsTest, OneGeneratorSeededOnceServesEveryDraw) {
    // Takes either draw function and collects 32 values from a range of a million, so two
    // different streams matching by chance is practically impossible.
    auto sequence = [](auto draw) {
        std::vector<int> out;
        for (int i = 0; i < 32; i++) out.push_back(draw(0, 1000000));
        return out;
    };
    RandomUtils::Seed(42);
    const auto direct = sequence(RandomUtils::Range);
    RandomUtils::Seed(42);
    const auto throughMath = sequence(MathHelper::RandomRange);
    EXPECT_EQ(direct, throughMath);  // MathHelper's draws are the same stream, not a second generator
    RandomUtils::Seed(43);
    EXPECT_NE(sequence(RandomUtils::Range), direct);

    // An empty or reversed range returns its lower bound.
    EXPECT_EQ(RandomUtils::Range(5, 5), 5);
    EXPECT_EQ(RandomUtils::Range(5, 2), 5);
    for (int i = 0; i < 200; i++) {
        const int v = RandomUtils::Range(-3, 4);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
    }
}

TEST_F(RandomUtilsTest, FirstTwoSpinsAreStagedThenTheWeightsDraw) {
    const SpinData table = Table({Row(-1, {1, 1, 1, 1, 1, 0})});
    const std::string key = "item_collect_spin_count";
    int rate = 0;
    // With no count stored, the first spin lands on sector 3 and the second on sector 5, both
    // reporting a negative rate; each spin adds one to the count under key.
    EXPECT_EQ(ProbabilityHelper::GetTargetNum(table, 1, 0, rate, key), 3);
    EXPECT_EQ(rate, -3);
    EXPECT_EQ(prefs.GetInt(key, 0), 1);
    EXPECT_EQ(ProbabilityHelper::GetTargetNum(table, 2, 0, rate, key), 5);
    EXPECT_EQ(rate, -6);
    // Only the third spin consumes a queued value, as the empty queue at the end confirms.
    Draws({0});
    EXPECT_EQ(ProbabilityHelper::GetTargetNum(table, 3, 0, rate, key), 1);
    EXPECT_EQ(rate, 1);
    EXPECT_EQ(prefs.GetInt(key, 0), 3);
    EXPECT_TRUE(draws.empty());
}

TEST_F(RandomUtilsTest, SectorsFollowTheCumulativeWeights) {
    // Sector 4 weighs Rate_5, sector 5 Rate_6 and sector 6 upLimit + Rate_Up.
    const SpinData table = Table({Row(-1, {2, 3, 4, 5, 6, 1})});
    const int upLimit = 2;  // sector 6 weighs 3
    EXPECT_EQ(ProbabilityHelper::GetTotalNum(*table.dataMap.Find(1), upLimit), 23);
    // Weights 2, 3, 4, 5, 6 and 2 + 1 = 3 have running totals 2, 5, 9, 14, 20 and 23. A draw
    // belongs to the first total above it, so 4 gives sector 2 and 9 gives sector 4. The pairs
    // hold the first and last draw of each sector.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {4, 2}, {5, 3}, {8, 3}, {9, 4},
                                         {13, 4}, {14, 5}, {19, 5}, {20, 6}, {22, 6}};
    const std::string key = "sock_collect_spin_count";
    prefs.SetInt(key, 2);
    for (auto [draw, sector] : cases) {
        Draws({draw});
        int rate = 0;
        EXPECT_EQ(ProbabilityHelper::GetTargetNum(table, 0, upLimit, rate, key), sector) << "draw " << draw;
    }
}

TEST_F(RandomUtilsTest, ANegativeExtraWeightNeverGivesSectorSix) {
    const SpinData table = Table({Row(-1, {10, 10, 10, 10, 10, -5})});
    // Sector 6 would weigh 0 - 5, which counts as zero: the total stays 50 instead of falling to
    // 45.
    EXPECT_EQ(ProbabilityHelper::GetTotalNum(*table.dataMap.Find(1), 0), 50);
    const std::string key = "item_collect_spin_count";
    prefs.SetInt(key, 2);
    // Seven slots let the sector number index directly; slot 0 must stay empty.
    std::array<int, 7> counts{};
    for (int draw = 0; draw < 50; draw++) {
        Draws({draw});
        int rate = 0;
        counts[std::size_t(ProbabilityHelper::GetTargetNum(table, 5, 0, rate, key))]++;
    }
    EXPECT_EQ(counts, (std::array<int, 7>{0, 10, 10, 10, 10, 10, 0}));
}

TEST_F(RandomUtilsTest, BracketIsTheFirstRowCoveringTheCounter) {
    // Each row puts its whole weight on one sector, so the sector returned tells which row was
    // picked. Limits are inclusive: counter 3 stays in the first row, 4 moves to the second, and
    // the -1 row takes everything above 10.
    const SpinData table = Table({Row(3, {1, 0, 0, 0, 0, 0}), Row(10, {0, 1, 0, 0, 0, 0}), Row(-1, {0, 0, 1, 0, 0, 0})});
    const std::string key = "item_collect_spin_count";
    prefs.SetInt(key, 2);
    const std::pair<int, int> cases[] = {{0, 1}, {3, 1}, {4, 2}, {10, 2}, {11, 3}, {500, 3}};
    for (auto [counter, sector] : cases) {
        Draws({0});
        int rate = 0;
        EXPECT_EQ(ProbabilityHelper::GetTargetNum(table, counter, 0, rate, key), sector) << "counter " << counter;
    }
}

TEST_F(RandomUtilsTest, NoBracketOrNoWeightGivesSectorOneLogged) {
    const std::string key = "item_collect_spin_count";
    prefs.SetInt(key, 2);
    int rate = 0;
    // Counter 4 lies beyond the only limit, 3, so no row applies. The second table has a row for
    // it, but its weights add up to zero.
    EXPECT_EQ(ProbabilityHelper::GetTargetNum(Table({Row(3, {1, 1, 1, 1, 1, 0})}), 4, 0, rate, key), 1);
    EXPECT_EQ(rate, -1);
    EXPECT_EQ(ProbabilityHelper::GetTargetNum(Table({Row(-1, {0, 0, 0, 0, 0, 0})}), 4, 0, rate, key), 1);
    EXPECT_EQ(eng::Log::WarningCount(), 2);
}

TEST_F(RandomUtilsTest, PaletteEntriesOfBubbleColoursAndPowers) {
    using C = BubbleColors::Color;
    // Each pair is a colour number and its index in ColorHelper::colors. The unknown number 9
    // falls back to entry 0, as Random does.
    const std::pair<int, int> colours[] = {{int(C::Random), 0}, {int(C::Blue), 3},   {int(C::Green), 0}, {int(C::Red), 4},
                                           {int(C::Yellow), 1}, {int(C::Purple), 5}, {int(C::Orange), 2}, {9, 0}};
    for (auto [colour, entry] : colours) {
        EXPECT_EQ(ColorHelper::ColorToScenaColor(ColorHelper::NumToBubbleColor(colour)), ColorHelper::colors[entry]) << colour;
        EXPECT_EQ(ColorHelper::GetSentryColor(C(colour)), ColorHelper::colors[entry]) << colour;
    }
    // Powers outside 1 to 4 share entry 6 with power 1.
    const std::pair<int, int> powers[] = {{0, 6}, {1, 6}, {2, 7}, {3, 8}, {4, 9}, {5, 6}, {6, 6}};
    for (auto [power, entry] : powers) EXPECT_EQ(ColorHelper::GetSuperPowerColor(power), ColorHelper::colors[entry]) << power;

    EXPECT_EQ(ColorHelper::colors[1], eng::Color(255 / 255.f, 144 / 255.f, 0, 1));  // orange
    EXPECT_EQ(ColorHelper::colors[3], eng::Color(29 / 255.f, 105 / 255.f, 214 / 255.f, 1));
    EXPECT_EQ(ColorHelper::GetTextColor(), eng::Color(86 / 255.f, 227 / 255.f, 252 / 255.f, 1));
}

TEST_F(RandomUtilsTest, ShuffleSwapsFromTheLastPositionDown) {
    // n = 4: k = 1 swaps positions 1 and 3; n = 3: k = 0 swaps 0 and 2; n = 2: k = 1 keeps 1 in place.
    Draws({1, 0, 1});
    std::vector<std::string> list = {"a", "b", "c", "d"};
    // The list passes through a d c b, then c d a b, and the last step changes nothing. Four items
    // take three draws.
    ExtensionMethods::Shuffle(list);
    EXPECT_EQ(list, (std::vector<std::string>{"c", "d", "a", "b"}));
    EXPECT_TRUE(draws.empty());
    std::vector<int> none, one = {7};
    ExtensionMethods::Shuffle(none);  // no draw for fewer than two items
    ExtensionMethods::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST_F(RandomUtilsTest, ShuffleRepeatsForASeedAndKeepsEveryItem) {
    std::vector<std::vector<int>> bySeed;
    // Seed 1 comes first and last, so results 0 and 3 must match while neighbouring seeds differ.
    for (uint64_t seed : {1u, 2u, 3u, 1u}) {
        RandomUtils::Seed(seed);
        std::vector<int> list(20);
        for (int i = 0; i < 20; i++) list[size_t(i)] = i;
        ExtensionMethods::Shuffle(list);
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 20; i++) ASSERT_EQ(sorted[size_t(i)], i);
        bySeed.push_back(list);
    }
    EXPECT_EQ(bySeed[0], bySeed[3]);
    EXPECT_NE(bySeed[0], bySeed[1]);
    EXPECT_NE(bySeed[1], bySeed[2]);
}

}  // namespace
