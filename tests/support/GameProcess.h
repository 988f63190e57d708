#pragma once
#include "support/EngineFixture.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// What one run of the game binary left: its exit code, what it printed and the dump it wrote.
struct RunResult {
    int code = -1;
    std::string output;
    nlohmann::json dump;
};

// Runs the real game binary headless on a save in `dir`, with optional script text, and reads the dump.
RunResult RunGame(const TempDir& dir, const std::string& args, const std::string& script = {},
                  const std::string& data = BUBBLES_DATA_DIR);

// A copy of the shipped data in `dir`/data whose first `levels` map levels are the one-shot fixture
// (level asset 901, cleared by one shot straight up), their launcher's first two bubbles matching its
// row. Returns the folder.
std::string OneShotData(const TempDir& dir, int levels);

// The names of the dump's active layers, bottom first.
std::vector<std::string> ActiveLayers(const nlohmann::json& dump);
// A JSON file, or null when it is missing or not JSON.
nlohmann::json ReadJson(const std::filesystem::path& file);
// The arguments of the dump journal's protocol-103 records of one operation code.
std::vector<nlohmann::json> Stats103(const nlohmann::json& dump, const std::string& code);
// The same records as "object|entrance|tab".
std::vector<std::string> Records103(const nlohmann::json& dump, const std::string& code);

// Changes every row of a data table ({"excel": [rows]}) in place.
void EditRows(const std::filesystem::path& table, const std::function<void(nlohmann::json&)>& edit);

}  // namespace testing_support
