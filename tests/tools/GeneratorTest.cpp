/*
 * Runs the Python level generator as a child process and judges it by its exit code, its printed
 * text and the files it leaves. Generate builds the shell command and collects the result, Slurp
 * reads written levels back, and ShippedDesign supplies the design that each refusal case then
 * spoils in one way. Output goes to a temporary directory passed with --out.
 */
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using testing_support::TempDir;

struct Output {
    int code = -1;
    std::string text;
};

// The trailing 2>&1 puts the error stream into text too, which lets a test look for a refusal
// message there. code stays -1 when the shell cannot be started and is also -1 when the process
// does not exit normally. args reaches the shell unquoted, so paths in it must hold no spaces.
Output Generate(const std::string& args) {
    const std::string cmd =
        "python3 " + std::string(BUBBLES_SOURCE_DIR) + "/tools/levels/gen_levels.py " + args + " 2>&1";
    Output out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.text.append(buf, n);
    const int status = pclose(p);
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

nlohmann::json ShippedDesign() {
    std::ifstream in(std::string(BUBBLES_SOURCE_DIR) + "/tools/levels/design.json");
    return nlohmann::json::parse(in);
}

TEST(GeneratorTest, TheSameSeedWritesTheSameLevelsAndAnotherSeedOthers) {
    TempDir dir;
    const std::string only = " --only 21-40";
    ASSERT_EQ(Generate("--seed 5 --out " + (dir.path() / "a").string() + only).code, 0);
    ASSERT_EQ(Generate("--seed 5 --out " + (dir.path() / "b").string() + only).code, 0);
    ASSERT_EQ(Generate("--seed 6 --out " + (dir.path() / "c").string() + only).code, 0);
    int differ = 0;
    for (int id = 21; id <= 40; id++) {
        const std::string name = std::to_string(id) + ".json";
        const std::string a = Slurp(dir.path() / "a" / name);
        ASSERT_FALSE(a.empty()) << name;
        EXPECT_EQ(a, Slurp(dir.path() / "b" / name)) << name;
        // Adds 1 for a level that changed with the seed. The final check wants at least 16 of the
        // 20, so a few levels may come out equal under both seeds.
        differ += a != Slurp(dir.path() / "c" / name);
        // What it writes is a level the format describes: whole rows of 11, an odd row's last cell empty.
        const nlohmann::json level = nlohmann::json::parse(a);
        const auto& cells = level.at("stagedBubbles");
        ASSERT_EQ(cells.size() % 11, 0u) << name;
        // Row 1 looks at index 21 and row 3 at index 43; the whole-row check above keeps these
        // indices inside the array.
        for (size_t row = 1; row * 11 < cells.size(); row += 2) EXPECT_TRUE(cells[row * 11 + 10].is_null()) << name;
        EXPECT_TRUE(std::any_of(cells.begin(), cells.begin() + 11, [](const auto& c) { return !c.is_null(); })) << name;
    }
    EXPECT_GT(differ, 15);
}

TEST(GeneratorTest, RefusesADesignTheBoardCannotMeet) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"unknown kind", [](nlohmann::json& d) { d["kinds"].push_back({{"kind", "Lava"}, {"from", 30}}); },
         "unknown obstacle kind \"Lava\""},
        {"row too long",
         [](nlohmann::json& d) {
             d["fixed"]["25"] = {{"layout", {"1 1 1 1 1 1 1 1 1 1 1 1", "2 2 2", "3 3 3", "1 1 1"}}};
         },
         "row 0 has 12 cells"},
        {"too many colours", [](nlohmann::json& d) { d["colours"].push_back({{"from", 50}, {"count", 7}}); },
         "7 colours"},
        {"too many rows", [](nlohmann::json& d) { d["rows"] = {7, 30}; }, "the board holds"},
        {"boss", [](nlohmann::json& d) { d["kinds"].push_back({{"kind", "Boss"}, {"from", 30}}); }, "Boss"},
        {"between the map and the challenge levels", [](nlohmann::json& d) { d["first"] = 950, d["last"] = 960; },
         "challenge levels 2001 to 2999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Parsed anew for each case, so one case's change does not reach the next.
        nlohmann::json design = ShippedDesign();
        c.change(design);
        const auto path = dir.Write("design.json", design.dump());
        const Output out = Generate("--design " + path.string() + " --out " + (dir.path() / "out").string());
        EXPECT_EQ(out.code, 2) << out.text;
        EXPECT_NE(out.text.find(c.message), std::string::npos) << out.text;
        // A refusal must come before anything is written, so even the output directory is absent.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));
    }
}

}  // namespace
