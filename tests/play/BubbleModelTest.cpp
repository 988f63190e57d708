/*
 * Checks how stored bubble cells become playing bubbles and how launcher bubbles are made, mostly
 * by scripting the random draws and comparing the exact result. MathHelper's two hooks are global
 * state, so the fixture saves them, installs its own and restores them around each test. With a
 * queue set, a test fixes both the values drawn and how many are taken; with the range hook null,
 * draws come from the RandomUtils generator, which a test seeds first. Later tests use that
 * generator to check spread, repeatability and that the stream is not restarted. Log counters are
 * reset per test, so expected warning and error counts start from zero.
 */
#include "support/ScriptedDraws.h"
#include "core/JsonCodec.h"
#include "core/MathHelper.h"
#include "engine/core/Log.h"
#include "core/RandomUtils.h"
#include "play/BubbleModel.h"
#include "play/PermutationUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using C = BubbleModel::Color;
using K = BubbleModel::SpecialEffectType;
using Colors = BubbleModel::Colors;
// These are values of superPower, a separate set from the obstacle kinds in K: kNone means no
// power, while K::None is an entry in the obstacle list.
constexpr int kNone = BubbleModel::kPowerNone;
constexpr int kBlackHole = BubbleModel::kPowerBlackHole;
constexpr int kLightning = BubbleModel::kPowerLightning;

// Draws come from a queue when a test gives one, skill grades from `grades`; MathHelper's hooks are
// put back as they were after each test.
class BubbleModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetConsole(false);
        eng::Log::ResetCounts();
        savedRange = MathHelper::randomRange;
        savedGrade = MathHelper::skillBubbleGrade;
        // A null hook hands draws to the RandomUtils generator. Tests that need exact values
        // install a queue through Draws afterwards.
        MathHelper::randomRange = nullptr;
        // The lambda reads grades at call time, so a test may change them after SetUp and the next
        // bubble sees the new values. It captures this, so it has to be gone before the fixture is
        // destroyed.
        MathHelper::skillBubbleGrade = [this](int type) { return grades[std::size_t(type)]; };
    }
    void TearDown() override {
        MathHelper::randomRange = savedRange;
        MathHelper::skillBubbleGrade = savedGrade;
    }
    void Draws(std::vector<int> values) { draws.Set(std::move(values)); }
    testing_support::ScriptedDraws draws;
    // Index 0 is the two-colour skill, 1 is lightning and 2 is black hole. A grade of 0 leaves
    // that skill without effect, which is why the default suits tests that are not about skills.
    std::array<int, 3> grades{0, 0, 0};
    std::function<int(int, int)> savedRange;
    std::function<int(int)> savedGrade;
};

TEST_F(BubbleModelTest, MasksHoldOneBitPerRealColour) {
    // A colour's bit is its number minus one: Blue (1) gives 1, Orange (6) gives 32, Red and
    // Yellow give 4 + 8 = 12 in either order. Random is number 0 and adds no bit.
    const std::pair<Colors, int> cases[] = {{{}, 0},
                                            {{C::Random}, 0},
                                            {{C::Blue}, 1},
                                            {{C::Orange}, 32},
                                            {{C::Red, C::Yellow}, 12},
                                            {{C::Yellow, C::Red, C::Random}, 12}};
    for (const auto& [colours, mask] : cases) EXPECT_EQ(BubbleModel::GetColorMask(colours), mask);
    EXPECT_EQ(BubbleModel::CreateRainbowBubbleModel().colorMask(), 63);
    EXPECT_EQ(BubbleModel::CreateRainbowBubbleModel().specialEffectTypes, std::vector<K>{K::None});

    // Two bubbles share a colour when the AND of their masks is non-zero. Red and Green make 4 + 2
    // = 6; with Green (2) that leaves 2, with Blue (1) it leaves 0.
    BubbleModel twoColour;
    twoColour.colors = {C::Red, C::Green};
    BubbleModel green;
    green.colors = {C::Green};
    BubbleModel blue;
    blue.colors = {C::Blue};
    EXPECT_NE(twoColour.colorMask() & green.colorMask(), 0);
    EXPECT_EQ(twoColour.colorMask() & blue.colorMask(), 0);
}

TEST_F(BubbleModelTest, ObstacleListAndBitMaskText) {
    BubbleModel m;
    m.colors = {C::Blue};
    EXPECT_FALSE(m.HasObstacle(K::Chain));
    m.AddObstacle(K::Chain);
    // Adding None must leave the text unchanged, so the sum below is still 1 + 256.
    m.AddObstacle(K::None);
    EXPECT_TRUE(m.HasObstacle(K::Chain));
    EXPECT_EQ(m.ToBitMaskString(), "257");  // Blue bit 0 + Chain bit 8
    m.AddObstacle(K::Colorful);
    EXPECT_EQ(m.ToBitMaskString(), std::to_string(1 + 256 + (1 << 23)));

    // Walks the kind numbers 0 to 16 and compares each with a fixed list of three, so a new or
    // renumbered kind in that range that becomes combinable shows up here.
    for (int k = 0; k <= 16; k++)
        EXPECT_EQ(BubbleModel::IsObstacleCombinable(K(k)), K(k) == K::Chain || K(k) == K::Water || K(k) == K::IceRing) << k;

    // The change replaces the whole state: the Blue colour and both obstacles added above are
    // gone, leaving a single Diamond entry.
    m.ChangeToDiamond();
    EXPECT_TRUE(m.colors.empty());
    EXPECT_EQ(m.specialEffectTypes, std::vector<K>{K::Diamond});
    const auto fire = BubbleModel::CreateObstacleBubbleModel(K::Fire);
    EXPECT_TRUE(fire.colors.empty());
    EXPECT_EQ(fire.specialEffectTypes, std::vector<K>{K::Fire});
}

// Stored cell -> playing cell, with the draws each one takes.
TEST_F(BubbleModelTest, InstantiateResolvesObstaclesAndColours) {
    struct Case {
        const char* name;
        BubbleModel stored;
        std::vector<int> draws;
        bool empty;
        Colors colors;
        std::vector<K> kinds;
        // Random here means that no colour is being watched.
        C sentry;
    };
    // The defaults matter: empty rates keep the stored kinds, empty change colours mean nothing to
    // pick from, and empty random colours keep the stored colour.
    auto model = [](Colors colors, std::vector<K> kinds, Colors change = {}, std::vector<int> rates = {}, Colors random = {}) {
        BubbleModel m;
        m.colors = std::move(colors);
        m.specialEffectTypes = std::move(kinds);
        m.changeColors = std::move(change);
        m.specialEffectTypesRate = std::move(rates);
        m.randomColors = std::move(random);
        return m;
    };
    // Entry i is the chance for kind i + 1, so Fire, kind 12, needs a list of twelve. A draw is
    // taken for each entry, Fire's included, hence the twelve scripted zeros in the cases that use
    // this list.
    std::vector<int> fireOnly(12, 0);
    fireOnly[11] = 100;  // Fire is never given by chance
    std::vector<int> chainAndFire = fireOnly;
    chainAndFire[0] = 100;
    // A rate succeeds when its draw is below it: with rates {10, 10}, draws 50 and 10 both fail,
    // and the stored Chain is dropped as well. With {100, 100} and draws 0, 0 both succeed and the
    // later kind, Slime, replaces Chain. Random colours are picked by index from the pairs
    // followed by the singles: for Red, Yellow, Purple, draw 1 is the pair Red and Purple, and
    // draw 4 is Yellow alone.
    const Case cases[] = {
        {"no colours stays empty", model({}, {K::Stone}), {}, true, {}, {}, C::Random},
        {"plain copy drops None", model({C::Red}, {K::None, K::Chain}), {}, false, {C::Red}, {K::Chain}, C::Random},
        {"stone is colourless", model({C::Red}, {K::Stone}), {}, false, {}, {K::Stone}, C::Random},
        {"stone with change colours draws one", model({C::Red}, {K::Stone}, {C::Blue, C::Green}), {1}, false, {C::Green},
         {K::Stone}, C::Random},
        {"sentry watches a drawn colour", model({C::Red}, {K::Sentry}, {C::Blue, C::Red}), {1}, false, {}, {K::Sentry}, C::Red},
        {"colourful stays colourless", model({C::Red}, {K::Colorful}, {C::Blue, C::Red}), {}, false, {}, {K::Colorful},
         C::Random},
        {"deciding kind after a plain one", model({C::Red}, {K::Chain, K::Cloud}), {}, false, {}, {K::Chain, K::Cloud},
         C::Random},
        {"failed rates drop every obstacle", model({C::Red}, {K::Chain}, {}, {10, 10}), {50, 10}, false, {C::Red}, {},
         C::Random},
        {"last successful rate wins", model({C::Red}, {K::Chain}, {}, {100, 100}), {0, 0}, false, {C::Red}, {K::Slime},
         C::Random},
        {"fire and boss are never drawn", model({C::Red}, {}, {}, fireOnly), std::vector<int>(12, 0), false, {C::Red}, {},
         C::Random},
        {"rate kind decides the colour", model({C::Red}, {}, {}, {0, 0, 100}), {0, 0, 0}, false, {}, {K::Stone}, C::Random},
        {"chain kept past fire", model({C::Red}, {}, {}, chainAndFire), std::vector<int>(12, 0), false, {C::Red}, {K::Chain},
         C::Random},
        {"random pair", model({C::Red}, {}, {}, {}, {C::Red, C::Yellow, C::Purple}), {1}, false, {C::Red, C::Purple}, {},
         C::Random},
        {"random single", model({C::Red}, {}, {}, {}, {C::Red, C::Yellow, C::Purple}), {4}, false, {C::Yellow}, {}, C::Random},
    };
    for (const auto& c : cases) {
        Draws(c.draws);
        const auto m = c.stored.Instantiate();
        // Leftover values mean the code took fewer draws than the case states, which would shift
        // later results in a real run even if this bubble came out right.
        EXPECT_TRUE(draws.empty()) << c.name << ": draws left";
        // Has to be an ASSERT, since the checks below dereference the result.
        ASSERT_EQ(!m, c.empty) << c.name;
        if (!m) continue;
        EXPECT_EQ(m->colors, c.colors) << c.name;
        EXPECT_EQ(m->specialEffectTypes, c.kinds) << c.name;
        EXPECT_EQ(m->sentryColor, c.sentry) << c.name;
    }
}

TEST_F(BubbleModelTest, InstantiateCopiesParametersAndLeavesTheStoredModel) {
    BubbleModel stored;
    stored.colors = {C::Blue};
    stored.specialEffectTypes = {K::Counter};
    stored.chainCount = 2;
    stored.eyeState = 1;
    stored.counterNum = 7;
    stored.bossOrder = 3;
    stored.superPower = kLightning;
    const BubbleModel before = stored;
    const auto m = stored.Instantiate();
    ASSERT_TRUE(m);
    EXPECT_EQ(std::tie(m->chainCount, m->eyeState, m->counterNum, m->bossOrder), std::make_tuple(2, 1, 7, 3));
    // Power is the exception among the copied parameters: the stored lightning is reset, so a
    // playing cell starts without one.
    EXPECT_EQ(m->superPower, kNone);
    EXPECT_EQ(stored.colors, before.colors);
    EXPECT_EQ(stored.specialEffectTypes, before.specialEffectTypes);
}

TEST_F(BubbleModelTest, OrderedColourChangeCyclesByPlace) {
    BubbleModel stored;
    stored.colors = {C::Red};
    stored.specialEffectTypes = {K::ColorChange};
    stored.changeColors = {C::Blue, C::Green};
    // The list is indexed by colour number minus one and holds each colour's place in the cycle,
    // with 0 for a colour that takes no part. The place decides, not the order of changeColors,
    // and the first place is shown at once.
    stored.colorOrder = {2, 1, 0, 0, 0, 0};  // Blue second, Green first
    auto m = stored.Instantiate();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->colors, Colors{C::Green});
    // The stored Red is never shown. Starting from Green, the cycle steps to Blue, then wraps back
    // to Green.
    const Colors expected[] = {{C::Blue}, {C::Green}, {C::Blue}};
    for (const auto& want : expected) {
        m->ChangeColors();
        EXPECT_EQ(m->colors, want);
    }
}

TEST_F(BubbleModelTest, OrderedSentryMovesItsWatchedColour) {
    BubbleModel stored;
    stored.colors = {C::Red};
    stored.specialEffectTypes = {K::Sentry};
    stored.changeColors = {C::Red, C::Yellow, C::Purple};
    stored.colorOrder = {0, 0, 3, 1, 2, 0};  // Yellow, Purple, Red
    auto m = stored.Instantiate();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->colors.empty());
    // The first entry is the colour set by Instantiate, so three changes give four entries and the
    // last one proves the wrap from Red back to Yellow.
    std::vector<C> seen{m->sentryColor};
    for (int i = 0; i < 3; i++) {
        m->ChangeColors();
        seen.push_back(m->sentryColor);
    }
    EXPECT_EQ(seen, (std::vector<C>{C::Yellow, C::Purple, C::Red, C::Yellow}));
    EXPECT_TRUE(m->colors.empty());
}

TEST_F(BubbleModelTest, RandomColourChangeDrawsFromTheOthers) {
    // The pool of candidates carries over between changes: the colour just shown goes to its end
    // and the new one leaves it. If it were rebuilt in changeColors order, the second draw of 1
    // would pick Green from [Blue, Green] rather than Blue.
    BubbleModel m;
    m.colors = {C::Blue};
    m.specialEffectTypes = {K::ColorChange};
    m.changeColors = {C::Blue, C::Green, C::Red};
    // First change: Blue is shown, so it draws from [Green, Red].
    Draws({1});
    m.ChangeColors();
    EXPECT_EQ(m.colors, Colors{C::Red});
    // Then Blue is back and Red out: [Green, Blue].
    Draws({1});
    m.ChangeColors();
    EXPECT_EQ(m.colors, Colors{C::Blue});

    // Removes the scripted queue, which holds no values for 200 more changes, so the seeded
    // generator takes over.
    MathHelper::randomRange = nullptr;
    RandomUtils::Seed(11);
    std::set<C> shown;
    for (int i = 0; i < 200; i++) {
        const C before = m.colors.front();
        m.ChangeColors();
        EXPECT_NE(m.colors.front(), before) << "step " << i;
        shown.insert(m.colors.front());
    }
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(BubbleModelTest, RandomChangeWithNothingElseKeepsTheColourLogged) {
    BubbleModel m;
    m.colors = {C::Blue};
    // The only candidate is the colour already shown, so the pool is empty; the bubble keeps Blue
    // and logs one warning. The second model has no change colours at all and keeps its colour
    // too.
    m.changeColors = {C::Blue};
    m.ChangeColors();
    EXPECT_EQ(m.colors, Colors{C::Blue});
    EXPECT_EQ(eng::Log::WarningCount(), 1);
    BubbleModel none;
    none.colors = {C::Red};
    none.ChangeColors();
    EXPECT_EQ(none.colors, Colors{C::Red});
}

// The launcher's new bubble by skill grades, range, forced power and counter.
TEST_F(BubbleModelTest, LauncherBubblePicks) {
    struct Case {
        const char* name;
        std::array<int, 3> grades;
        Colors range;
        // power is the forced power, or kNone to leave it to the skills; counter is how many more
        // powers may be given out.
        int power, counter;
        std::vector<int> draws;
        Colors colors;
        int gotPower, counterAfter;
    };
    const Colors two{C::Blue, C::Red};
    // Draws run in the order two-colour chance, colour, then lightning and black hole chances. At
    // grade 1 the three chances succeed below 5, 7 and 5. Draws {99, 0, 7, 4} mean: no second
    // colour, Blue, lightning missed, black hole given, so the counter drops from 3 to 2. A
    // two-colour bubble or a counter of 0 skips the power draws, and a range with fewer than two
    // colours skips the two-colour draw. Grade 0 still takes its draw but fails even on 0.
    const Case cases[] = {
        {"one colour: no two-colour draw", {3, 0, 0}, {C::Red}, kNone, 0, {0}, {C::Red}, kNone, 0},
        {"empty range: any real colour", {0, 0, 0}, {}, kNone, 0, {4}, {C::Yellow}, kNone, 0},
        {"two-colour skill", {1, 0, 0}, two, kNone, 2, {4, 1, 0}, {C::Red, C::Blue}, kNone, 2},
        {"two-colour chance fails", {1, 0, 0}, two, kNone, 0, {5, 1}, {C::Red}, kNone, 0},
        {"forced power beats two colours", {1, 0, 0}, two, kLightning, 2, {0, 0}, {C::Blue}, kLightning, 1},
        {"forced black hole", {0, 0, 0}, two, kBlackHole, 1, {99, 1}, {C::Red}, kBlackHole, 0},
        {"counter 0 gives no power", {0, 3, 3}, two, kBlackHole, 0, {99, 0}, {C::Blue}, kNone, 0},
        {"lightning chance", {0, 1, 0}, two, kNone, 1, {99, 0, 6}, {C::Blue}, kLightning, 0},
        {"black hole chance", {0, 1, 1}, two, kNone, 3, {99, 0, 7, 4}, {C::Blue}, kBlackHole, 2},
        {"both chances fail", {0, 1, 1}, two, kNone, 1, {99, 0, 7, 5}, {C::Blue}, kNone, 1},
        {"grade 0 never gives a power", {0, 0, 0}, two, kNone, 1, {0, 0, 0, 0}, {C::Blue}, kNone, 1},
    };
    for (const auto& c : cases) {
        grades = c.grades;
        Draws(c.draws);
        // Passed by reference and lowered by one when a power is given, so each case needs its own
        // copy.
        int counter = c.counter;
        const auto m = BubbleModel::CreateRandomBubbleModel(counter, c.range, c.power, {1, 1, 1, 1, 1, 1});
        EXPECT_TRUE(draws.empty()) << c.name << ": draws left";
        EXPECT_EQ(m.colors, c.colors) << c.name;
        EXPECT_EQ(m.superPower, c.gotPower) << c.name;
        EXPECT_EQ(counter, c.counterAfter) << c.name;
        EXPECT_EQ(m.specialEffectTypes, std::vector<K>{K::None}) << c.name;
    }
}

TEST_F(BubbleModelTest, RandomStagedCell) {
    Draws({2, 3, 3, 5, 14});  // two colours: Red, Red again, then Purple; Colorful (the last kind drawable)
    auto m = BubbleModel::CreateRandomStagedBubbleModel();
    EXPECT_EQ(m.colors, (Colors{C::Red, C::Purple}));
    EXPECT_EQ(m.specialEffectTypes, std::vector<K>{K::Colorful});
    // One colour, number 6, then kind 0. The None kind stays in the list as an entry rather than
    // leaving it empty.
    Draws({1, 6, 0});
    m = BubbleModel::CreateRandomStagedBubbleModel();
    EXPECT_EQ(m.colors, Colors{C::Orange});
    EXPECT_EQ(m.specialEffectTypes, std::vector<K>{K::None});
}

TEST_F(BubbleModelTest, ColourPicks) {
    const Colors range{C::Green, C::Red, C::Orange};
    Draws({2});
    EXPECT_EQ(BubbleModel::PickRandomColor(range, {}), C::Orange);
    Draws({1, 1});  // Red, then the second of [Green, Orange]
    EXPECT_EQ(BubbleModel::PickRandomColors(range, {}), (Colors{C::Red, C::Orange}));
    // Pairs come first, in index order, then singles. This order gives the draw its meaning: index
    // 3 is the first single, Green.
    const std::vector<Colors> stack{{C::Green, C::Red}, {C::Green, C::Orange}, {C::Red, C::Orange},
                                    {C::Green},         {C::Red},              {C::Orange}};
    EXPECT_EQ(BubbleModel::GetRandomStack(range), stack);
    Draws({3});
    EXPECT_EQ(BubbleModel::GetPermutationRandomColor(stack), Colors{C::Green});
    EXPECT_TRUE(BubbleModel::GetPermutationRandomColor({}).empty());
    Draws({1});
    EXPECT_EQ(BubbleModel().GetRandomColor(range), C::Red);
}

TEST_F(BubbleModelTest, RandomColourCombinationsAreEquallyLikely) {
    BubbleModel stored;
    stored.colors = {C::Red};
    stored.randomColors = {C::Red, C::Yellow, C::Purple};
    RandomUtils::Seed(2024);
    // Keys compare element by element, so a pair in the opposite order would count as a seventh
    // combination and fail the size check below.
    std::map<Colors, int> counts;
    const int n = 6000;
    for (int i = 0; i < n; i++) counts[stored.Instantiate()->colors]++;
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [combination, count] : counts) {
        // Each of the six is expected 1000 times. The standard deviation is about 29, so a margin
        // of 150 is roughly five of them, and the fixed seed makes the result repeatable.
        EXPECT_GT(count, n / 6 - 150);
        EXPECT_LT(count, n / 6 + 150);
    }
}

TEST_F(BubbleModelTest, CombinationsInIndexOrder) {
    const std::vector<char> abc{'A', 'B', 'C'};
    EXPECT_EQ(PermutationUtils::Combinations(abc, 2), (std::vector<std::vector<char>>{{'A', 'B'}, {'A', 'C'}, {'B', 'C'}}));
    EXPECT_EQ(PermutationUtils::Combinations(abc, 3), (std::vector<std::vector<char>>{{'A', 'B', 'C'}}));
    EXPECT_TRUE(PermutationUtils::Combinations(abc, 4).empty());
    EXPECT_EQ(PermutationUtils::Combinations(abc, 1), (std::vector<std::vector<char>>{{'A'}, {'B'}, {'C'}}));
    EXPECT_EQ(PermutationUtils::Combinations(std::vector<int>{1, 2, 3, 4}, 2).size(), 6u);
    EXPECT_TRUE(PermutationUtils::Combinations(abc, 0).empty());
    // Counts all the calls in this test together: asking for more items than there are and asking
    // for zero both give an empty list, yet only one error is logged overall.
    EXPECT_EQ(eng::Log::ErrorCount(), 1);
}

TEST_F(BubbleModelTest, CombinationsAreCachedByColourMask) {
    const auto& first = BubbleModel::GetRandomColorsCombinations({C::Blue, C::Orange});
    const auto& reordered = BubbleModel::GetRandomColorsCombinations({C::Orange, C::Blue});
    // Comparing addresses shows that the same stored list is returned, not an equal one built
    // again. The fixture does not clear this cache, so another test that asks first for these two
    // colours in reverse order would change the expected front entry.
    EXPECT_EQ(&first, &reordered);
    EXPECT_EQ(reordered.front(), (Colors{C::Blue, C::Orange}));  // the first list's order
}

// The launcher used to reseed the shared generator with the wall-clock millisecond for every bubble.
TEST_F(BubbleModelTest, LauncherBubblesDrawFromTheRunStreamWithoutReseeding) {
    grades = {1, 1, 1};
    const Colors range{C::Blue, C::Green, C::Red, C::Yellow};
    struct Draw {
        int min, max, value;
    };
    std::vector<Draw> log;
    // Passes each draw on to the real generator and records its bounds too, because the replay
    // must ask for the same ranges in the same order to get the same values.
    MathHelper::randomRange = [&log](int min, int max) {
        const int v = RandomUtils::Range(min, max);
        log.push_back({min, max, v});
        return v;
    };
    RandomUtils::Seed(77);
    int counter = 5;
    BubbleModel::CreateRandomBubbleModel(counter, range, kNone, {});
    BubbleModel::CreateRandomBubbleModel(counter, range, kNone, {});
    // Each bubble takes at least a two-colour draw and a colour draw. Without this check, an empty
    // log would let the replay loop pass without comparing anything.
    ASSERT_GE(log.size(), 4u);
    // Replaying the same draws straight from the seeded generator gives the same values: nothing
    // restarted the stream between or inside the two bubbles.
    RandomUtils::Seed(77);
    for (const auto& d : log) EXPECT_EQ(RandomUtils::Range(d.min, d.max), d.value);
}

TEST_F(BubbleModelTest, SameSeedSameBubbles) {
    grades = {2, 1, 1};
    const Colors range{C::Blue, C::Green, C::Red, C::Yellow, C::Purple};
    auto run = [&](uint64_t seed) {
        RandomUtils::Seed(seed);
        std::vector<std::pair<Colors, int>> out;
        // Shared by all 300 bubbles of a run, so powers stop once 40 have been given out; each run
        // starts again from 40 to stay comparable.
        int counter = 40;
        for (int i = 0; i < 300; i++) {
            auto m = BubbleModel::CreateRandomBubbleModel(counter, range, kNone, {});
            out.emplace_back(m.colors, m.superPower);
        }
        return out;
    };
    const auto a = run(9001);
    EXPECT_EQ(run(9001), a);
    EXPECT_NE(run(9002), a);
    std::set<C> firsts;
    // A two-colour bubble counts by its first colour only.
    for (const auto& [colors, power] : a) firsts.insert(colors.front());
    EXPECT_EQ(firsts.size(), range.size());  // 300 bubbles in one millisecond are not one colour
}

TEST_F(BubbleModelTest, StoredFieldsReadFromJson) {
    // Enums are stored as their numbers, so renumbering a colour or kind would change the meaning
    // of saved cells: 3 must stay Red and 11 must stay ColorChange.
    const auto j = nlohmann::json::parse(R"({"colors":[3],"changeColors":[1,2],"colorOrder":[2,1,0,0,0,0],
        "sentryColor":4,"specialEffectTypes":[11],"specialEffectTypesRate":[0,5],"randomColors":[5,6],
        "chainCount":2,"eyeState":1,"counterNum":9,"bossOrder":4,"superPower":3})");
    BubbleModel m;
    ASSERT_TRUE(JsonCodec::Read(j, m, "test", "cell"));
    EXPECT_EQ(m.colors, Colors{C::Red});
    EXPECT_EQ(m.changeColors, (Colors{C::Blue, C::Green}));
    EXPECT_EQ(m.randomColors, (Colors{C::Purple, C::Orange}));
    EXPECT_EQ(m.colorOrder, (std::vector<int>{2, 1, 0, 0, 0, 0}));
    EXPECT_EQ(m.sentryColor, C::Yellow);
    EXPECT_EQ(m.specialEffectTypes, std::vector<K>{K::ColorChange});
    EXPECT_EQ(m.specialEffectTypesRate, (std::vector<int>{0, 5}));
    EXPECT_EQ(std::tie(m.chainCount, m.eyeState, m.counterNum, m.bossOrder, m.superPower), std::make_tuple(2, 1, 9, 4, 3));
    // A copy must write the same JSON as its source, so a field lost in copying shows up here if
    // it is one that gets written.
    EXPECT_EQ(JsonCodec::Write(m), JsonCodec::Write(BubbleModel(m)));
    EXPECT_EQ(JsonCodec::Write(m)["colors"], nlohmann::json::array({3}));
}

}  // namespace
