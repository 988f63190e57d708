#pragma once
#include "support/EngineFixture.h"

#include <nlohmann/json.hpp>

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

/// A copy of the shipped data in `dir` whose map levels `levels` (1-based) are the one-shot fixture
/// (level 901: one shot straight up wins), the launcher's first two bubbles matching its row.
std::string OneShotData(const TempDir& dir, const std::vector<int>& levels);

}  // namespace testing_support
