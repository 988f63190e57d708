/*
 * Reads level and manifest documents, checks them field by field and turns them into models. The
 * load functions locate a file, refuse one that is too large and pass its JSON to the parse
 * functions. The readers throw a Fault at the first bad value; the parse functions catch it and
 * hand back its text, which the loaders log along with the fallback. At static initialisation the
 * file also installs hooks through which the data manager and the preferences get level counts and
 * star thresholds.
 */
#include "play/LevelUtils.h"

#include "app/GameDataManager.h"
#include "core/LevelOrderData.h"
#include "core/PrefsHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <filesystem>
#include <limits>

namespace {
using nlohmann::json;

// A format fault, carried to the single log line of the file.
struct Fault {
    std::string what;
};

// A missing or null field gives the fallback, while a value of the wrong type, a negative one or
// one above the int range throws. The where prefix places the field in the document and is empty
// at the top level.
int ReadInt(const json& obj, const char* name, int fallback, const std::string& where) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_number_integer()) throw Fault{fmt::format("{}{} is not an integer", where, name)};
    // Read in a wider type so the range can be tested before narrowing; 3000000000 is reported as
    // too large instead of wrapping.
    const auto v = it->get<long long>();
    if (v < 0) throw Fault{fmt::format("{}{} is negative ({})", where, name, v)};
    if (v > std::numeric_limits<int>::max()) throw Fault{fmt::format("{}{} is too large ({})", where, name, v)};
    return int(v);
}

// A missing or null list reads as empty. One bad element rejects the whole document, and its index
// is named in the fault.
std::vector<int> ReadInts(const json& obj, const char* name, const std::string& where) {
    std::vector<int> out;
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return out;
    if (!it->is_array()) throw Fault{fmt::format("{}{} is not a list", where, name)};
    for (std::size_t i = 0; i < it->size(); i++) {
        const json& e = (*it)[i];
        if (!e.is_number_integer()) throw Fault{fmt::format("{}{}[{}] is not an integer", where, name, i)};
        const auto v = e.get<long long>();
        if (v < 0) throw Fault{fmt::format("{}{}[{}] is negative ({})", where, name, i, v)};
        if (v > std::numeric_limits<int>::max()) throw Fault{fmt::format("{}{}[{}] is too large ({})", where, name, i, v)};
        out.push_back(int(v));
    }
    return out;
}

// Enumerated values: 0..max, else the file names an unknown one.
void CheckRange(const std::vector<int>& values, int max, const char* what, const char* name, const std::string& where) {
    // No lower bound is tested because ReadInts has already refused negatives.
    for (std::size_t i = 0; i < values.size(); i++)
        if (values[i] > max) throw Fault{fmt::format("{}{}[{}] is an unknown {} ({})", where, name, i, what, values[i])};
}

// Highest values accepted from a file, inclusive. They guard the casts to the BubbleModel enums
// below, so they have to change together with those enums.
constexpr int kColorMax = 6;
constexpr int kKindMax = 16;
constexpr int kPowerMax = 6;

BubbleModel::Colors ReadColors(const json& obj, const char* name, const std::string& where) {
    const auto values = ReadInts(obj, name, where);
    // Has to run before the casts, which would accept any number.
    CheckRange(values, kColorMax, "colour", name, where);
    BubbleModel::Colors out;
    for (int v : values) out.push_back(BubbleModel::Color(v));
    return out;
}

// Every field is optional: an empty object gives a bubble without colours, which ParseLevel then
// stores as an empty cell.
BubbleModel ReadBubble(const json& obj, const std::string& where) {
    if (!obj.is_object()) throw Fault{where + "is neither an object nor null"};
    BubbleModel b;
    b.colors = ReadColors(obj, "colors", where);
    b.randomColors = ReadColors(obj, "randomColors", where);
    b.changeColors = ReadColors(obj, "changeColors", where);
    b.colorOrder = ReadInts(obj, "colorOrder", where);
    // A single value has no list to pass to CheckRange, so its upper bound is tested here.
    const int sentry = ReadInt(obj, "sentryColor", 0, where);
    if (sentry > kColorMax) throw Fault{fmt::format("{}sentryColor is an unknown colour ({})", where, sentry)};
    b.sentryColor = BubbleModel::Color(sentry);
    const auto kinds = ReadInts(obj, "specialEffectTypes", where);
    CheckRange(kinds, kKindMax, "kind", "specialEffectTypes", where);
    for (int k : kinds) b.specialEffectTypes.push_back(BubbleModel::SpecialEffectType(k));
    // The rates are read as they stand; their number is not compared with the number of kinds.
    b.specialEffectTypesRate = ReadInts(obj, "specialEffectTypesRate", where);
    b.chainCount = ReadInt(obj, "chainCount", 0, where);
    b.eyeState = ReadInt(obj, "eyeState", 0, where);
    b.counterNum = ReadInt(obj, "counterNum", 0, where);
    b.bossOrder = ReadInt(obj, "bossOrder", 0, where);
    b.superPower = ReadInt(obj, "superPower", 0, where);
    if (b.superPower > kPowerMax) throw Fault{fmt::format("{}superPower is an unknown power ({})", where, b.superPower)};
    return b;
}

std::string LevelPath(int levelId) { return LevelUtils::LOAD_LEVEL_DIR + std::to_string(levelId); }

// The document at a resource path; nothing when it is not packaged (quietly) or not valid JSON
// (the resource loader logs the file and the parse error).
std::shared_ptr<const json> LoadDocument(const std::string& path) {
    const auto file = eng::Resources::Locate(path);
    if (!file) return nullptr;
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(*file, ec);
    // Checking the size first keeps an oversized file from being parsed at all. If the size can't
    // be read, loading goes ahead. A file of exactly the limit is accepted.
    if (!ec && bytes > LevelUtils::kMaxFileBytes) return nullptr;
    return eng::Resources::LoadJson(path);
}

// Declared early because LogTooLarge calls it before its definition.
void LogFault(const std::string& path, const std::string& fault, const char* fallback);

// A packaged document too large to read (one not valid JSON is logged by the resource loader).
void LogTooLarge(const std::string& path, const char* fallback) {
    const auto file = eng::Resources::Locate(path);
    // A file that isn't packaged is an ordinary case and stays silent.
    if (!file) return;
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(*file, ec);
    // LoadDocument gives null for several reasons, so the size is measured again to single out
    // this one.
    if (!ec && bytes > LevelUtils::kMaxFileBytes)
        LogFault(path, fmt::format("{} bytes, above the limit of {}", bytes, LevelUtils::kMaxFileBytes), fallback);
}

void LogFault(const std::string& path, const std::string& fault, const char* fallback) {
    const std::string file = eng::Resources::Locate(path).value_or(path);
    // The key holds the file and not the fault, so different faults in one file share it.
    if (!eng::Resources::WarnOnce("level format:" + file)) eng::Log::Warn("{}: {}; {}", file, fault, fallback);
}
}  // namespace

// Never lets a Fault escape: the text goes to fault and the result is empty. On success fault is
// left as the caller passed it.
std::optional<LevelModel> LevelUtils::ParseLevel(const json& doc, std::string& fault) {
    try {
        if (!doc.is_object()) throw Fault{"the document is not an object"};
        LevelModel level;
        level.moves = ReadInt(doc, "moves", 0, "");
        level.stars = ReadInts(doc, "stars", "");
        level.slimeRandomMin = ReadInt(doc, "slimeRandomMin", 0, "");
        level.slimeRandomMax = ReadInt(doc, "slimeRandomMax", 0, "");
        level.colCount = ReadInt(doc, "colCount", LevelModel::kDefaultColCount, "");
        // Has to precede the grid checks, which divide by colCount.
        if (level.colCount == 0) throw Fault{"colCount is 0; a board needs at least one column"};
        auto grid = doc.find("stagedBubbles");
        if (grid != doc.end() && !grid->is_null()) {
            if (!grid->is_array()) throw Fault{"stagedBubbles is not a list"};
            // With 11 columns, 25 cells leave a remainder of 3 and are refused, whereas 22 cells
            // make 2 rows.
            if (grid->size() % std::size_t(level.colCount) != 0)
                throw Fault{fmt::format("stagedBubbles holds {} cells, not whole rows of {}", grid->size(), level.colCount)};
            if (grid->size() / std::size_t(level.colCount) > std::size_t(LevelUtils::kMaxRows))
                throw Fault{fmt::format("stagedBubbles holds {} rows, above the limit of {}", grid->size() / std::size_t(level.colCount),
                                        LevelUtils::kMaxRows)};
            // Comes after the row limit, so a huge list is refused before memory is set aside for
            // it.
            level.stagedBubbles.reserve(grid->size());
            for (std::size_t i = 0; i < grid->size(); i++) {
                const json& cell = (*grid)[i];
                if (cell.is_null()) {
                    // An empty cell is still added, because a cell's position in the list decides
                    // its row and column.
                    level.stagedBubbles.emplace_back();
                    continue;
                }
                // The prefix makes faults readable, such as "stagedBubbles[12].colors[0] is an
                // unknown colour (9)". The cell is checked in full even if it turns out
                // colourless, so a bad field there still rejects the level.
                auto bubble = ReadBubble(cell, fmt::format("stagedBubbles[{}].", i));
                // Only colour-bearing cells are bubbles.
                if (!bubble.colors.empty())
                    level.stagedBubbles.emplace_back(std::move(bubble));
                else
                    level.stagedBubbles.emplace_back();
            }
        }
        return level;
    } catch (const Fault& f) {
        fault = f.what;
        return std::nullopt;
    }
}

std::optional<LevelManifest> LevelUtils::ParseManifest(const json& doc, std::string& fault) {
    try {
        if (!doc.is_object()) throw Fault{"the document is not an object"};
        LevelManifest manifest;
        // A manifest without this field is valid and counts 0 levels.
        manifest.totalLevelsCount = ReadInt(doc, "totalLevelsCount", 0, "");
        return manifest;
    } catch (const Fault& f) {
        fault = f.what;
        return std::nullopt;
    }
}

std::optional<LevelModel> LevelUtils::LoadLevel(int levelId) {
    const std::string path = LevelPath(levelId);
    auto doc = LoadDocument(path);
    if (!doc) {
        // Logs only when size was the reason; a missing file passes without a word from here.
        LogTooLarge(path, "the random level is played");
        return std::nullopt;
    }
    std::string fault;
    auto level = ParseLevel(*doc, fault);
    // The board has room for its own column count, no more.
    if (level && level->colCount > LevelModel::kDefaultColCount) {
        // Tested here and not in ParseLevel, which therefore accepts wider grids when called
        // directly. Narrower levels pass both.
        fault = fmt::format("colCount is {}; the board has {} columns", level->colCount, LevelModel::kDefaultColCount);
        level.reset();
    }
    // By now fault is filled either by ParseLevel or by the column check.
    if (!level) LogFault(path, fault, "the random level is played");
    return level;
}

LevelManifest LevelUtils::LoadLevelManifest() {
    const std::string path = std::string(LOAD_LEVEL_DIR) + kManifestName;
    auto doc = LoadDocument(path);
    if (!doc) {
        LogTooLarge(path, "counting 0 levels");
        // A default manifest already counts 0 levels, so callers need no separate failure case.
        return {};
    }
    std::string fault;
    auto manifest = ParseManifest(*doc, fault);
    if (!manifest) {
        LogFault(path, fault, "counting 0 levels");
        return {};
    }
    return *manifest;
}

// Goes through the manifest on each call; no count is kept here.
int LevelUtils::GetTotalLevelsCount() { return LoadLevelManifest().totalLevelsCount; }

std::vector<int> LevelUtils::StarThresholdsAt(int levelOrder) {
    std::optional<int> levelId;
    if (GameDataManager::instance) {
        // Map positions start at 0 and orders at 1, so position 0 asks for order 1.
        const int id = GameDataManager::instance->OrderToLevel(levelOrder + 1);
        if (id != GameDataManager::kUnknownLevelId) levelId = id;
    } else {
        // Before the data manager exists the order table is read directly, first order column.
        if (const LevelOrderData* row = LevelOrderData::Instance().Find(levelOrder + 1)) levelId = row->OrderA;
        if (!levelId) eng::Log::Warn("LevelUtils: map position {} has no level in the order table, no stars", levelOrder);
    }
    // Leaving here keeps LoadLevel from being asked for a level that was never resolved.
    if (!levelId) return {};
    auto level = LoadLevel(*levelId);
    // A level that can't be loaded gives an empty list, the same result as an asset without stars.
    return level ? level->stars : std::vector<int>{};
}

namespace {
// The constant exists for its initialiser, which runs during static initialisation and so installs
// both hooks without anyone calling a setup function.
const bool kHooksInstalled = [] {
    // The hooks let the data manager and the preferences reach the level files through a callable
    // instead of calling this class directly.
    GameDataManager::totalLevelsCountSource = [] { return LevelUtils::GetTotalLevelsCount(); };
    PrefsHelper::Instance().levelStarThresholds = [](int levelOrder) { return LevelUtils::StarThresholdsAt(levelOrder); };
    return true;
}();
}  // namespace
