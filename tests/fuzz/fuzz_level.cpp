/*
 * Feeds one JSON document to the manifest parser and the level parser, then checks the level
 * parser against itself. The parsed level goes through Write, is parsed again, and the two written
 * forms are compared as JSON. Instantiation comes last, on the level first parsed.
 */
#include "FuzzSupport.h"
#include "core/RandomUtils.h"
#include "play/LevelUtils.h"

#include <nlohmann/json.hpp>

#include <cstdio>

// Level assets and the level manifest (docs/LEVEL_FORMAT.md). Oracle: no crash or sanitizer report;
// a level that parses, written back in the same format, parses to the same level; instantiating it
// (the random picks of a level start) keeps the board's shape.
namespace {
using nlohmann::json;

json Ints(const std::vector<int>& v) { return json(v); }
json Colors(const BubbleModel::Colors& colors) {
    // Starting from an array makes an empty list come out as [] and not as null.
    json out = json::array();
    for (auto c : colors) out.push_back(int(c));
    return out;
}
// Both sides of the round-trip comparison pass through here, so a field left out is never
// compared; a field added to the level format needs a line here too.
json Write(const LevelModel& level) {
    json cells = json::array();
    for (const auto& cell : level.stagedBubbles) {
        if (!cell) {
            // An empty cell still takes up its slot, as the position in the list is all that
            // places a bubble on the board.
            cells.push_back(nullptr);
            continue;
        }
        json kinds = json::array();
        for (auto k : cell->specialEffectTypes) kinds.push_back(int(k));
        cells.push_back({{"colors", Colors(cell->colors)},
                         {"randomColors", Colors(cell->randomColors)},
                         {"changeColors", Colors(cell->changeColors)},
                         {"colorOrder", Ints(cell->colorOrder)},
                         {"sentryColor", int(cell->sentryColor)},
                         {"specialEffectTypes", kinds},
                         {"specialEffectTypesRate", Ints(cell->specialEffectTypesRate)},
                         {"chainCount", cell->chainCount},
                         {"eyeState", cell->eyeState},
                         {"counterNum", cell->counterNum},
                         {"bossOrder", cell->bossOrder},
                         {"superPower", cell->superPower}});
    }
    return {{"moves", level.moves},
            {"stars", Ints(level.stars)},
            {"slimeRandomMin", level.slimeRandomMin},
            {"slimeRandomMax", level.slimeRandomMax},
            {"colCount", level.colCount},
            {"stagedBubbles", cells}};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    // With exceptions turned off, malformed text yields a discarded value, which is an ordinary
    // input here and ends the run.
    const auto doc = json::parse(fuzz::Text(data, size), nullptr, false);
    if (doc.is_discarded()) return 0;
    std::string fault;
    // The result is dropped: for the manifest only a crash or sanitizer report counts.
    LevelUtils::ParseManifest(doc, fault);
    auto level = LevelUtils::ParseLevel(doc, fault);
    if (!level) {
        FUZZ_CHECK(!fault.empty());
        return 0;
    }
    const json written = Write(*level);
    std::string again;
    auto back = LevelUtils::ParseLevel(written, again);
    // Printed ahead of the check, because the abort would otherwise lose the reason and the
    // document.
    if (!back) std::fprintf(stderr, "written level refused (%s): %s\n", again.c_str(), written.dump().c_str());
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(Write(*back) == written);

    // A fixed seed makes the random picks depend on the input alone, so a failing input fails
    // again when replayed.
    RandomUtils::Seed(7);
    const LevelModel played = level->Instantiate();
    FUZZ_CHECK(played.RowCount() == level->RowCount());
    FUZZ_CHECK(played.colCount == level->colCount);
    return 0;
}
