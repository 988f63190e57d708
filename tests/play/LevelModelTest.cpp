/*
 * Exercises level data from the JSON asset through the playing copy to the stored move bonuses
 * that adjust a level's difficulty. LevelFixture puts the shared singletons, hooks and store into
 * a known state around each test; LevelFileTest swaps the packaged data for a scratch folder, and
 * DifficultyTest adds one hand-made difficulty row. Because hooks and tables are process-wide, the
 * hooks are captured once before the first test and put back in every SetUp. Faults are judged by
 * counting logged warnings and errors, so a test that logs on purpose has to know or reset the
 * count.
 */
#include "app/GameDataManager.h"
#include "core/LevelData.h"
#include "core/LevelOrderData.h"
#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/Journal.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/store/PlayerPrefs.h"
#include "play/LevelDifficultyHelper.h"
#include "play/LevelModel.h"
#include "play/LevelUtils.h"
#include "services/CompanySDKInterfaces.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {
using Kind = BubbleModel::SpecialEffectType;
using Color = BubbleModel::Color;

// Counts from the last reset of the log counters, not from a point in the test, so callers compare
// it with absolute numbers such as 0 or 1.
int LoggedFaults() { return eng::Log::WarningCount() + eng::Log::ErrorCount(); }

// Builds the store key under which the difficulty helper is expected to leave a level's adjusted
// move count; the tests look there for the result.
std::string MovesKey(int level) { return PrefsKeyDef::WithId(PrefsKeyDef::LEVEL_MOVES_PREFIX, level); }

// The hooks as the static registration left them, before any test (other fixtures reset them).
struct InstalledHooks : ::testing::Environment {
    // Inline statics, so they are defined here and outlive each fixture object that reads them.
    static inline std::function<std::vector<int>(int)> starThresholds;
    static inline std::function<int()> levelCount;
    void SetUp() override {
        // Runs once when the test program starts its tests, after static initialisation. Copying
        // the hooks in a static initialiser instead could read them before the other source files
        // had registered theirs.
        starThresholds = PrefsHelper::Instance().levelStarThresholds;
        levelCount = GameDataManager::totalLevelsCountSource;
    }
};
// Registration has to happen before the tests are run, which the initialiser of this
// namespace-scope pointer ensures. GoogleTest takes ownership of the environment, so it must not
// be deleted here; the pointer itself is only a means to make the call.
[[maybe_unused]] auto* const kHooksEnv = ::testing::AddGlobalTestEnvironment(new InstalledHooks);

// Packaged data, an empty store and journal, the real random source, counters at 0.
class LevelFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::Resources::SetRoot(BUBBLES_DATA_DIR);
        eng::PlayerPrefs::DeleteAll();
        Prefs::Instance().ClearListeners();
        eng::Journal::Clear();
        // A test may have installed a scripted draw; null returns to real random numbers.
        MathHelper::randomRange = nullptr;
        LevelDifficultyHelper::Reset();
        LevelDifficultyHelper::difficultySwitch = nullptr;
        // Another fixture in the same program may have cleared or replaced these hooks, so the
        // captured copies are put back rather than trusting what is there now.
        PrefsHelper::Instance().levelStarThresholds = InstalledHooks::starThresholds;
        GameDataManager::totalLevelsCountSource = InstalledHooks::levelCount;
    }
    void TearDown() override {
        MathHelper::randomRange = nullptr;
        LevelDifficultyHelper::difficultySwitch = nullptr;
        LevelDifficultyHelper::Reset();
        // These tables belong to singletons and would survive into the next test. LevelFlowFixture
        // loads its level data only when this map is empty, so the single row left by
        // DifficultyTest would otherwise be taken for the full table.
        LevelData::Instance().dataMap.Clear();
        LevelOrderData::Instance().dataMap.Clear();
        eng::PlayerPrefs::DeleteAll();
        // LevelFileTest points the root at its scratch folder, which is removed with the fixture
        // object after TearDown, so the root has to leave it first.
        eng::Resources::SetRoot(BUBBLES_DATA_DIR);
        EngineFixture::TearDown();
    }
};

// ---- authored levels and the manifest ----

TEST_F(LevelFixture, ManifestCountsEveryAuthoredLevelAndFeedsTheLevelCountHook) {
    const int count = LevelUtils::GetTotalLevelsCount();
    EXPECT_GE(count, 20);
    const auto dir = std::filesystem::path(BUBBLES_DATA_DIR) / "Configs/Levels";
    // Together with the check after the loop this fixes the count from both sides: for a count of
    // 20, files 1 to 20 must exist and 21 must not. A gap or a level added without updating the
    // manifest fails.
    for (int id = 1; id <= count; id++) EXPECT_TRUE(std::filesystem::exists(dir / (std::to_string(id) + ".json"))) << id;
    EXPECT_FALSE(std::filesystem::exists(dir / (std::to_string(count + 1) + ".json")));
    ASSERT_TRUE(InstalledHooks::levelCount);
    EXPECT_EQ(GameDataManager::TotalLevelsCount(), count);
    EXPECT_EQ(LoggedFaults(), 0);
}

TEST_F(LevelFixture, EveryAuthoredLevelLoadsCleanAndIntroducesColoursGradually) {
    constexpr int kTutorialLevels = 20;
    const int count = LevelUtils::GetTotalLevelsCount();
    ASSERT_GT(count, 0);
    // Carries the colour count from one tutorial level to the next. It is only updated for ids up
    // to kTutorialLevels, so after the loop it holds the count of the last tutorial level.
    std::size_t previousColours = 0;
    for (int id = 1; id <= count; id++) {
        SCOPED_TRACE("level " + std::to_string(id));
        const auto level = LevelUtils::LoadLevel(id);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->colCount, 11);
        // Whole rows of 11 cells; with the row limits below, a level holds between 66 and 132
        // cells, empty ones included.
        EXPECT_EQ(level->stagedBubbles.size() % 11, 0u);
        EXPECT_GE(level->RowCount(), 6);
        EXPECT_LE(level->RowCount(), 12);
        EXPECT_GT(level->moves, 0);
        ASSERT_EQ(level->stars.size(), 3u);
        EXPECT_GT(level->stars[0], 0);
        EXPECT_LT(level->stars[0], level->stars[1]);
        EXPECT_LT(level->stars[1], level->stars[2]);

        // A cell can list several colours, so they are gathered in a set and each counts once per
        // level, while bubbles counts occupied cells.
        std::set<Color> colours;
        int bubbles = 0;
        for (const auto& cell : level->stagedBubbles) {
            if (!cell) continue;
            bubbles++;
            for (Color c : cell->colors) colours.insert(c);
        }
        EXPECT_GT(bubbles, 0);
        EXPECT_LT(level->moves, bubbles);  // a limit, not a free pass
        EXPECT_FALSE(colours.count(Color::Random));
        if (id <= 3) {
            EXPECT_EQ(colours.size(), 3u);
        }
        // The first twenty bring the colours in one by one; later bands of the map start again with fewer.
        if (id <= kTutorialLevels) {
            // Equal counts pass: a level may repeat the number of colours before it but not drop
            // below it. The first three levels have 3, and the check after the loop requires the
            // climb to end at 6.
            EXPECT_GE(colours.size(), previousColours);
            previousColours = colours.size();
        } else {
            EXPECT_GE(colours.size(), 3u);
            EXPECT_LE(colours.size(), 6u);
        }
    }
    EXPECT_EQ(previousColours, 6u);
    EXPECT_EQ(LoggedFaults(), 0);
}

TEST_F(LevelFixture, StarsOfAWinComeFromTheAssetThresholds) {
    ASSERT_TRUE(LevelOrderData::Instance().LoadData());
    ASSERT_TRUE(InstalledHooks::starThresholds);
    // Two numberings meet here: the order table is looked up from 1, while the star and score
    // calls below take a position from 0. Entry 1 and position 0 are the same level, and OrderA
    // gives the id of its asset file.
    const LevelOrderData* first = LevelOrderData::Instance().Find(1);
    ASSERT_TRUE(first);
    const int levelId = first->OrderA;
    const auto level = LevelUtils::LoadLevel(levelId);
    ASSERT_TRUE(level);
    EXPECT_EQ(PrefsHelper::Instance().levelStarThresholds(0), level->stars);

    // A score equal to a threshold already earns its star, so exactly stars[1] gives 2.
    PrefsHelper::Instance().SetLevelScore(0, level->stars[1]);
    EXPECT_EQ(PrefsHelper::Instance().GetLevelStarsNum(0), 2);
    PrefsHelper::Instance().SetLevelScore(0, level->stars[2] + 1);
    EXPECT_EQ(PrefsHelper::Instance().GetLevelStarsNum(0), 3);
    EXPECT_EQ(LoggedFaults(), 0);
}

// ---- faulty files ----

struct BadLevel {
    const char* name;
    const char* text;
    const char* fault;  // part of the log line
};

class LevelFileTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // Must follow the base SetUp, which sets the root to the packaged data and would undo
        // this.
        eng::Resources::SetRoot(dir.path().string());
    }
    // Created with the fixture object, so the folder exists before SetUp asks for its path.
    testing_support::TempDir dir;
};

TEST_F(LevelFileTest, FaultyLevelIsTreatedAsMissingWithOneLine) {
    // Each text has one fault. The partial row has 12 cells for 11 columns, one too many. Zero
    // columns is refused even without cells, where no row would be affected. The colour cases
    // cover the main, random and sentry lists separately, since a bad number in any one of them
    // must reject the whole level.
    const BadLevel cases[] = {
        {"not json", R"({"moves": 20, "stagedBubbles": [)", "malformed JSON"},
        {"not an object", R"([1, 2, 3])", "not an object"},
        {"partial row", R"({"colCount": 11, "stagedBubbles": [{"colors":[1]},null,null,null,null,null,null,null,null,null,null,null]})",
         "not whole rows"},
        {"no columns", R"({"colCount": 0, "stagedBubbles": [{"colors":[1]}]})", "colCount is 0"},
        {"no columns and no cells", R"({"colCount": 0})", "colCount is 0"},
        {"unknown colour", R"({"colCount": 1, "stagedBubbles": [{"colors":[7]}]})", "unknown colour"},
        {"unknown random colour", R"({"colCount": 1, "stagedBubbles": [{"colors":[1], "randomColors":[2, 9]}]})", "unknown colour"},
        {"unknown sentry colour", R"({"colCount": 1, "stagedBubbles": [{"colors":[1], "sentryColor": 12}]})", "unknown colour"},
        {"unknown kind", R"({"colCount": 1, "stagedBubbles": [{"colors":[1], "specialEffectTypes":[17]}]})", "unknown kind"},
        {"unknown power", R"({"colCount": 1, "stagedBubbles": [{"colors":[1], "superPower": 7}]})", "unknown power"},
        {"negative moves", R"({"moves": -1})", "moves is negative"},
        {"negative star", R"({"stars": [100, -5, 300]})", "stars[1] is negative"},
        {"negative slime range", R"({"slimeRandomMin": -2})", "slimeRandomMin is negative"},
        {"negative chain count", R"({"colCount": 1, "stagedBubbles": [{"colors":[1], "chainCount": -3}]})", "chainCount is negative"},
        {"negative colour", R"({"colCount": 1, "stagedBubbles": [{"colors":[-1]}]})", "is negative"},
        {"text for a number", R"({"moves": "ten"})", "not an integer"},
        {"cell of the wrong type", R"({"colCount": 1, "stagedBubbles": [5]})", "neither an object nor null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses level 7, so without dropping the cache a case could be answered from
        // the file before it. The counters restart too, because the checks below expect exactly
        // one fault per case.
        eng::Resources::ClearCache();
        eng::Log::ResetCounts();
        dir.Write("Configs/Levels/7.json", c.text);

        EXPECT_FALSE(LevelUtils::LoadLevel(7));
        EXPECT_EQ(LoggedFaults(), 1);
        const auto recent = eng::Log::Recent();
        // Stops the test here when nothing was logged, since back() on an empty list is undefined.
        ASSERT_FALSE(recent.empty());
        EXPECT_NE(recent.back().find("7.json"), std::string::npos) << recent.back();
        EXPECT_NE(recent.back().find(c.fault), std::string::npos) << recent.back();
        // The same file asked again stays missing without another line.
        EXPECT_FALSE(LevelUtils::LoadLevel(7));
        EXPECT_EQ(LoggedFaults(), 1);
    }
}

TEST_F(LevelFileTest, MissingFilesAreQuietAndMissingOrFaultyManifestCountsZero) {
    EXPECT_FALSE(LevelUtils::LoadLevel(3));
    EXPECT_EQ(LevelUtils::GetTotalLevelsCount(), 0);
    EXPECT_EQ(LoggedFaults(), 0);

    // Written without clearing the cache although the manifest was already asked for above: the
    // earlier miss must not be remembered, or the negative count would go unread and nothing would
    // be logged.
    dir.Write("Configs/Levels/manifest.json", R"({"totalLevelsCount": -4})");
    EXPECT_EQ(LevelUtils::GetTotalLevelsCount(), 0);
    EXPECT_EQ(LoggedFaults(), 1);
    EXPECT_TRUE(eng::Log::Contains("manifest.json: totalLevelsCount is negative"));

    // The faulty manifest has been read by now, so its cached result is dropped before the
    // corrected text is expected to count.
    eng::Resources::ClearCache();
    dir.Write("Configs/Levels/manifest.json", R"({"totalLevelsCount": 4})");
    EXPECT_EQ(LevelUtils::GetTotalLevelsCount(), 4);
}

TEST_F(LevelFileTest, LoadingEmptiesColourlessCellsAndKeepsEveryStoredField) {
    // Four cells in 2 columns, using the raw numbers of the file format. The checks below pin how
    // they map to the enums, for example colour 2 to Green and 5 to Purple, and kind 3 to Stone.
    dir.Write("Configs/Levels/2.json", R"({
        "moves": 0, "stars": [10, 20, 30], "slimeRandomMin": 1, "slimeRandomMax": 2, "colCount": 2,
        "stagedBubbles": [
            {"colors": [3], "specialEffectTypes": [3]}, {"colors": [], "specialEffectTypes": [4]},
            null, {"colors": [2, 5], "randomColors": [1, 2], "changeColors": [4], "colorOrder": [0, 1],
                   "sentryColor": 6, "specialEffectTypes": [1], "specialEffectTypesRate": [0, 50],
                   "chainCount": 2, "eyeState": 1, "counterNum": 4, "bossOrder": 3, "superPower": 4}]})");
    const auto level = LevelUtils::LoadLevel(2);
    ASSERT_TRUE(level);
    EXPECT_EQ(LoggedFaults(), 0);
    // Loading keeps a stored 0 as it is; the substitute move count appears only in the playing
    // copy.
    EXPECT_EQ(level->moves, 0);
    EXPECT_EQ(level->stars, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(level->slimeRandomMin, 1);
    EXPECT_EQ(level->slimeRandomMax, 2);
    ASSERT_EQ(level->stagedBubbles.size(), 4u);
    ASSERT_TRUE(level->stagedBubbles[0]);
    EXPECT_EQ(level->stagedBubbles[0]->specialEffectTypes, (std::vector<Kind>{Kind::Stone}));
    EXPECT_FALSE(level->stagedBubbles[1]);  // a diamond stored without colours
    EXPECT_FALSE(level->stagedBubbles[2]);
    ASSERT_TRUE(level->stagedBubbles[3]);
    const BubbleModel& b = *level->stagedBubbles[3];
    EXPECT_EQ(b.colors, (BubbleModel::Colors{Color::Green, Color::Purple}));
    EXPECT_EQ(b.randomColors, (BubbleModel::Colors{Color::Blue, Color::Green}));
    EXPECT_EQ(b.changeColors, (BubbleModel::Colors{Color::Yellow}));
    EXPECT_EQ(b.colorOrder, (std::vector<int>{0, 1}));
    EXPECT_EQ(b.sentryColor, Color::Orange);
    EXPECT_EQ(b.specialEffectTypesRate, (std::vector<int>{0, 50}));
    // Compares five integer fields at once; both lists must keep the same order, here chainCount
    // 2, eyeState 1, counterNum 4, bossOrder 3 and superPower 4.
    EXPECT_EQ(std::vector<int>({b.chainCount, b.eyeState, b.counterNum, b.bossOrder, b.superPower}),
              std::vector<int>({2, 1, 4, 3, 4}));
}

// ---- the playing copy ----

BubbleModel Plain(Color c, std::vector<Kind> kinds = {}) {
    BubbleModel b;
    b.colors = {c};
    b.specialEffectTypes = std::move(kinds);
    return b;
}

// Counts occupied cells carrying slime, so a slime already in the asset is included along with
// those added at random.
int SlimeCount(const LevelModel& level) {
    int n = 0;
    for (const auto& cell : level.stagedBubbles)
        if (cell && cell->HasObstacle(Kind::Slime)) n++;
    return n;
}

TEST_F(LevelFixture, PlayingCopyFixesMovesAndUsesWholeRowsOnly) {
    LevelModel level;
    level.colCount = 11;
    // 23 cells over 11 columns make 2 full rows and one cell left over; the copy keeps 22 and
    // drops the last.
    for (int i = 0; i < 23; i++) level.stagedBubbles.emplace_back(Plain(Color::Red));
    EXPECT_EQ(level.RowCount(), 2);
    // The level has no moves set, and a playing copy turns 0 into 99. A positive number such as 17
    // passes through unchanged, as checked at the end.
    const LevelModel copy = level.Instantiate();
    EXPECT_EQ(copy.moves, 99);
    EXPECT_EQ(copy.stagedBubbles.size(), 22u);
    EXPECT_EQ(level.moves, 0);  // the asset stays as it was
    EXPECT_EQ(level.stagedBubbles.size(), 23u);

    level.moves = 17;
    EXPECT_EQ(level.Instantiate().moves, 17);
}

TEST_F(LevelFixture, RandomSlimesLandOnlyOnPlainOrCombinableCellsWithinTheRange) {
    struct Case {
        const char* name;
        int min, max;
        int expected;  // slimes added with draws taking the upper end of the range
    };
    // The upper bound given to a draw is exclusive, so the scripted max - 1 turns the range 1..2
    // into 2 slimes. A range of 4..6 asks for 6 but only three cells qualify, so 3 are added. A
    // minimum of 0 switches the feature off even with a maximum of 5.
    const Case cases[] = {
        {"range 2..1 adds none", 2, 1, 0}, {"minimum 0 adds none", 0, 5, 0}, {"range 1..2", 1, 2, 2},
        {"more than the candidates stops at them", 4, 6, 3},
    };
    // Draws take the top of the range, so the count is the maximum and the picks the last candidate.
    MathHelper::randomRange = [](int, int max) { return max - 1; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelModel level;
        level.colCount = 3;
        level.slimeRandomMin = c.min;
        level.slimeRandomMax = c.max;
        // Cells 0, 2 and 5 (none, chain, water) can take a slime. Stone, an existing slime and the
        // eye with a chain cannot; the checks below require those three to stay exactly as stored.
        level.stagedBubbles = {Plain(Color::Red, {Kind::None}), Plain(Color::Blue, {Kind::Stone}), Plain(Color::Green, {Kind::Chain}),
                               Plain(Color::Red, {Kind::Slime}), Plain(Color::Red, {Kind::Eye, Kind::Chain}), Plain(Color::Blue, {Kind::Water})};
        const LevelModel copy = level.Instantiate();
        EXPECT_EQ(SlimeCount(copy), c.expected + 1);  // the stored slime stays
        EXPECT_EQ(copy.stagedBubbles[1]->specialEffectTypes, (std::vector<Kind>{Kind::Stone}));
        EXPECT_EQ(copy.stagedBubbles[4]->specialEffectTypes, (std::vector<Kind>{Kind::Eye, Kind::Chain}));
        EXPECT_EQ(copy.stagedBubbles[3]->specialEffectTypes, (std::vector<Kind>{Kind::Slime}));
        // The placement works on the copy: the source level still has only its own slime, so it
        // can be played again with a fresh draw.
        EXPECT_EQ(SlimeCount(level), 1);
    }
}

TEST_F(LevelFixture, RandomLevelFillsEveryCell) {
    const LevelModel level = LevelModel::CreateRandomLevel(18, 11);
    EXPECT_EQ(level.moves, 30);
    EXPECT_EQ(level.stars, (std::vector<int>{100, 200, 500}));
    EXPECT_EQ(level.colCount, 11);
    // 18 rows of 11 columns, with no cell left empty.
    ASSERT_EQ(level.stagedBubbles.size(), 198u);
    for (const auto& cell : level.stagedBubbles) {
        ASSERT_TRUE(cell);
        EXPECT_FALSE(cell->colors.empty());
    }
    // The pair is column first, then row: column 3 in row 2 is 2 * 11 + 3 = 25, and the reverse
    // gives 25 % 11 = 3 and 25 / 11 = 2.
    EXPECT_EQ(LevelModel::ConvertTo1D({3, 2}, 11), 25);
    EXPECT_EQ(LevelModel::ConvertTo2D(25, 11), (std::pair<int, int>{3, 2}));
}

// ---- dynamic difficulty ----

class DifficultyTest : public LevelFixture {
protected:
    static constexpr int kTarget = 5;
    void SetUp() override {
        LevelFixture::SetUp();
        // The four bonuses add up to distinct totals in the cases below, so a wrong field shows: a
        // failure run with the first payer tier gives 6 + 2 = 8, a win run with the second gives 4
        // + 3 = 7.
        LevelData row;
        row.id = kTarget;
        row.Victory = 4;
        row.Failure = 6;
        row.Pay_Type1 = 2;
        row.Pay_Type2 = 3;
        LevelData::Instance().dataMap.Clear();
        LevelData::Instance().dataMap.Add(kTarget, row);
        // Bonuses go to the level after the highest unlocked one, so unlocking 4 makes 5 the
        // target that the row describes.
        PrefsHelper::Instance().SetMaxUnlockedLevelId(kTarget - 1);
        // Taken from the packaged asset instead of a fixed number, so retuning that level's moves
        // does not break the tests. The level must exist, as the result is used unchecked.
        baseMoves = LevelUtils::LoadLevel(kTarget)->moves;
    }
    // F is a failure; every other character counts as a win.
    void Run(const std::string& outcomes) {
        for (char o : outcomes) o == 'F' ? LevelDifficultyHelper::UpdateFailedCount() : LevelDifficultyHelper::UpdateWinningCount();
    }
    // Lists the difficulty reports in the order sent, each as object@tab. In the expected values
    // the object tells the bonus: 1 win run, 2 failure run, 3 and 4 the payer tiers, 5 the star
    // rank.
    static std::vector<std::string> Reports() {
        std::vector<std::string> out;
        for (auto& e : eng::Journal::Find(CompanySDKInterfaces::Statistics::kClass, "upload103Statistics"))
            if (e.args["operationCode"] == "bubble_difficulty_open")
                out.push_back(e.args["statisticsObject"].get<std::string>() + "@" + e.args["tab"].get<std::string>());
        return out;
    }
    int baseMoves = 0;
};

TEST_F(DifficultyTest, RunsFixTheNextLevelsMovesOnlyWithTheSwitchOn) {
    struct Case {
        const char* name;
        bool switchOn;
        int maxUnlocked;
        float paid;
        const char* outcomes;  // F failure, W first-time win
        int bonus;             // moves added to the asset's; -1: nothing stored
        std::vector<std::string> reports;
    };
    // Runs must be unbroken: FFFFWFFFF has eight failures but no five in a row, so nothing is
    // stored. A longer run does not pay twice, as the sixth failure and fourth win keep the first
    // result. For payers the tier is reported before the run that triggered it.
    const Case cases[] = {
        {"fifth failure", true, kTarget - 1, 0, "FFFFF", 6, {"2@6"}},
        {"four failures", true, kTarget - 1, 0, "FFFF", -1, {}},
        {"a win restarts the failure run", true, kTarget - 1, 0, "FFFFWFFFF", -1, {}},
        {"sixth failure adds nothing more", true, kTarget - 1, 0, "FFFFFF", 6, {"2@6"}},
        {"third win", true, kTarget - 1, 0, "WWW", 4, {"1@6"}},
        {"fourth win finds the key", true, kTarget - 1, 0, "WWWW", 4, {"1@6"}},
        {"a failure restarts the win run", true, kTarget - 1, 0, "WWFWW", -1, {}},
        {"tier 1 payer", true, kTarget - 1, 5, "FFFFF", 6 + 2, {"3@6", "2@6"}},
        {"tier 2 payer", true, kTarget - 1, 20, "WWW", 4 + 3, {"4@6", "1@6"}},
        {"target beyond the normal levels", true, 10000, 0, "FFFFF", -1, {}},
        {"switch off", false, kTarget - 1, 20, "FFFFFWWW", -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the moves stored by the previous case, which would otherwise keep this one from
        // storing its own. It also wipes the unlocked level from SetUp, so that is written again
        // below.
        eng::PlayerPrefs::DeleteAll();
        eng::Journal::Clear();
        LevelDifficultyHelper::Reset();
        LevelDifficultyHelper::difficultySwitch = [on = c.switchOn] { return on; };
        Prefs::Instance().SetInt(PrefsKeyDef::MAX_UNLOCKED_LEVEL_ID, c.maxUnlocked);
        if (c.paid > 0) eng::PlayerPrefs::SetFloat(PrefsKeyDef::TOTAL_PAY_COUNT, c.paid);

        Run(c.outcomes);
        const int target = c.maxUnlocked + 1;
        if (c.bonus < 0)
            EXPECT_FALSE(Prefs::Instance().ContainsKey(MovesKey(target)));
        else
            EXPECT_EQ(Prefs::Instance().GetInt(MovesKey(target), -1), baseMoves + c.bonus);
        EXPECT_EQ(Reports(), c.reports);
        // With the switch off the outcomes are not even counted, so turning it on later starts
        // from an empty run.
        if (!c.switchOn) {
            EXPECT_EQ(LevelDifficultyHelper::failedCount, 0);
            EXPECT_EQ(LevelDifficultyHelper::winningCount, 0);
        }
    }
}

TEST_F(DifficultyTest, PayerBonusNeedsTheSwitchStarRankBonusDoesNot) {
    // 25 falls in the second payer tier, so with the switch on the bonus is the row's Pay_Type2 of
    // 3.
    eng::PlayerPrefs::SetFloat(PrefsKeyDef::TOTAL_PAY_COUNT, 25);
    LevelDifficultyHelper::difficultySwitch = [] { return false; };
    EXPECT_EQ(LevelDifficultyHelper::GetPayTypeToMoves(kTarget), 0);
    LevelDifficultyHelper::difficultySwitch = nullptr;  // the A/B switch itself answers off
    EXPECT_EQ(LevelDifficultyHelper::GetPayTypeToMoves(kTarget), 0);
    EXPECT_TRUE(Reports().empty());

    // The star-rank bonus is reported once but paid at every ask.
    EXPECT_EQ(LevelDifficultyHelper::GetStarRankLimitMoves(kTarget), 2);
    EXPECT_EQ(LevelDifficultyHelper::GetStarRankLimitMoves(kTarget), 2);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"5@6"}));
    // The fallback is true, so reading false shows that the key was really stored; an absent key
    // would fail here.
    EXPECT_FALSE(Prefs::Instance().GetBool(LevelDifficultyHelper::kPayType1Key, true));

    LevelDifficultyHelper::difficultySwitch = [] { return true; };
    EXPECT_EQ(LevelDifficultyHelper::GetPayTypeToMoves(kTarget), 3);
    // As with the star rank, asking again pays the 3 moves again but adds no second report, which
    // the list below confirms.
    EXPECT_EQ(LevelDifficultyHelper::GetPayTypeToMoves(kTarget), 3);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"5@6", "4@6"}));
}

}  // namespace
