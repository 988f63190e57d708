/*
 * Checks how per-frame phase timings become median and 99th percentile figures, and that the
 * printed text and the JSON dump agree on them. Hand-made frames go through
 * FrameProfile::Summarize, and its text is parsed back here and compared with the JSON number by
 * number. The same parser then reads the output of a real game run. Another test drives the shared
 * Engine to see when frames are recorded at all.
 */
#include "engine/runner/FrameProfile.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using eng::Engine;
using eng::FrameProfile;

FrameProfile::Frame MakeFrame(float fixed, float update, float routines, float render, float other) {
    // Values are milliseconds. They are stored by phase index, so the numeric order of the phases
    // does not matter to callers.
    FrameProfile::Frame f{};
    f[Engine::kPhaseFixed] = fixed;
    f[Engine::kPhaseUpdate] = update;
    f[Engine::kPhaseRoutines] = routines;
    f[Engine::kPhaseRender] = render;
    f[Engine::kPhaseOther] = other;
    return f;
}

// Looks figures up by name. Indexing the map with an absent name yields a default Figure instead
// of failing, so check the list of phases first.
std::map<std::string, FrameProfile::Figure> ByPhase(const FrameProfile& p) {
    std::map<std::string, FrameProfile::Figure> m;
    for (auto& f : p.figures()) m[f.phase] = f;
    return m;
}

struct PrintedBlock {
    // -1 marks a line that was not seen, since a printed count or size cannot be negative.
    long long frames = -1;
    double peakMib = -1;
    std::map<std::string, std::pair<double, double>> phases;  // median, p99
    // Names as they were printed; the map above sorts by name and loses that order.
    std::vector<std::string> order;
};

// A "key=value" field whose value is a plain decimal with exactly `decimals` places; NaN otherwise.
double Field(const std::string& word, const std::string& key, int decimals) {
    const double bad = std::nan("");
    if (word.rfind(key + "=", 0) != 0) return bad;
    std::string v = word.substr(key.size() + 1);
    size_t dot = v.find('.');
    // For "12.340" the dot is at 2 and the size is 6, so 6 - 2 - 1 = 3 places. With `decimals` 0 a
    // dot is refused altogether.
    if (decimals == 0 ? dot != std::string::npos : (dot == std::string::npos || v.size() - dot - 1 != size_t(decimals)))
        return bad;
    // Refuses signs, so "-1.000" fails here although its three places are right. The empty check
    // must come before v[0] is read.
    if (v.empty() || v.find_first_not_of("0123456789.") != std::string::npos || v[0] == '.') return bad;
    return std::stod(v);
}

// Reads the "profile ..." lines out of whatever else the run printed; a malformed one fails the test.
PrintedBlock ParseBlock(const std::string& output) {
    PrintedBlock b;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("profile ", 0) != 0) continue;
        // 8 is the length of "profile ", and the 6 below is that of "phase=".
        std::istringstream words(line.substr(8));
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.size() == 3 && w[0].rfind("phase=", 0) == 0) {
            std::string name = w[0].substr(6);
            double median = Field(w[1], "median_ms", 3), p99 = Field(w[2], "p99_ms", 3);
            // EXPECT and not ASSERT, because ASSERT returns without a value and so needs a void
            // function.
            EXPECT_FALSE(std::isnan(median) || std::isnan(p99) || name.empty()) << line;
            b.phases[name] = {median, p99};
            b.order.push_back(name);
        } else if (w.size() == 1 && !std::isnan(Field(w[0], "frames", 0))) {
            b.frames = (long long)Field(w[0], "frames", 0);
        } else if (w.size() == 1 && !std::isnan(Field(w[0], "peak_memory_mib", 1))) {
            b.peakMib = Field(w[0], "peak_memory_mib", 1);
        } else {
            ADD_FAILURE() << "unparseable: " << line;
        }
    }
    return b;
}

// The expected print order: five recorded phases, then two sums. "frame" adds up all five, "logic"
// all but render.
const std::vector<std::string> kAllPhases = {"fixed", "update", "routines", "render", "other", "frame", "logic"};

}  // namespace

TEST(FrameProfileTest, PercentileIsNearestRank) {
    struct Case {
        std::vector<double> values;
        double p;
        double expect;
    } cases[] = {
        {{}, 50, 0},
        {{7}, 99, 7},
        {{3, 1, 2}, 50, 2},       // unsorted input
        {{1, 2, 3, 4}, 50, 2},    // even count: the lower middle, a value that occurred
        {{1, 2, 3, 4}, 100, 4},
    };
    // Nearest rank takes the sorted value at rank ceil(p / 100 * n), counted from 1: p 50 of four
    // values is rank 2. An empty list gives 0.
    for (auto& c : cases) EXPECT_EQ(FrameProfile::Percentile(c.values, c.p), c.expect) << c.values.size() << " @" << c.p;

    std::vector<double> hundred;
    // Filled in descending order so that sorting is needed, and with 1 to 100 so that each value
    // equals its rank.
    for (int i = 100; i >= 1; i--) hundred.push_back(i);
    EXPECT_EQ(FrameProfile::Percentile(hundred, 99), 99);
    hundred.push_back(1000);  // one spike in 101 frames is beyond the 99th percentile's rank 100
    EXPECT_EQ(FrameProfile::Percentile(hundred, 99), 100);
}

TEST(FrameProfileTest, FrameAndLogicArePercentilesOfPerFrameSums) {
    // Render and logic peak on different frames, so a sum of per-phase figures would be wrong.
    std::vector<FrameProfile::Frame> frames = {
        MakeFrame(1, 0, 0, 9, 0),
        MakeFrame(5, 4, 0, 0, 0),
        MakeFrame(1, 0, 0.0004f, 1, 0.0006f),
    };
    FrameProfile p = FrameProfile::Summarize(frames, 12.34);
    auto fig = ByPhase(p);
    ASSERT_EQ(p.figures().size(), kAllPhases.size());
    for (size_t i = 0; i < kAllPhases.size(); i++) EXPECT_EQ(p.figures()[i].phase, kAllPhases[i]);
    // With three frames p 50 is rank 2 and p 99 is rank 3, the largest. Fixed sorts to 1, 1, 5,
    // which gives 1 and 5.
    EXPECT_DOUBLE_EQ(fig["fixed"].medianMs, 1);
    EXPECT_DOUBLE_EQ(fig["fixed"].p99Ms, 5);
    EXPECT_DOUBLE_EQ(fig["frame"].medianMs, 9);   // sums 10, 9, 2.001
    // Adding up the phases' own p99 figures would give 5 + 4 + 0 + 9 + 0.001 = 18.001, a frame
    // that never happened.
    EXPECT_DOUBLE_EQ(fig["frame"].p99Ms, 10);
    EXPECT_DOUBLE_EQ(fig["logic"].medianMs, 1.001);  // sums 1, 9, 1.001
    EXPECT_DOUBLE_EQ(fig["logic"].p99Ms, 9);
    // 0.0004 ms rounds down to 0, while the 0.0006 of "other" rounds up to 0.001.
    EXPECT_DOUBLE_EQ(fig["routines"].p99Ms, 0) << "rounded to the microsecond";
    EXPECT_DOUBLE_EQ(fig["other"].p99Ms, 0.001);
    EXPECT_EQ(p.frames(), 3u);
    EXPECT_DOUBLE_EQ(p.peakMemoryMib(), 12.3);

    // The printed block and the dump carry the same figures.
    PrintedBlock b = ParseBlock(p.Text());
    // Parsed back from its serialised form, so both sides come from decimal text and can be
    // compared exactly.
    nlohmann::json j = nlohmann::json::parse(p.ToJson().dump());
    EXPECT_EQ(b.order, kAllPhases);
    EXPECT_EQ(b.frames, 3);
    EXPECT_EQ(j.at("frames"), 3);
    EXPECT_EQ(b.peakMib, j.at("peak_memory_mib").get<double>());
    for (auto& [name, figs] : b.phases) {
        EXPECT_EQ(figs.first, j.at("phases").at(name).at("median_ms").get<double>()) << name;
        EXPECT_EQ(figs.second, j.at("phases").at(name).at("p99_ms").get<double>()) << name;
    }
}

TEST(FrameProfileTest, NoFramesGiveCountAndMemoryOnly) {
    FrameProfile p = FrameProfile::Summarize({}, 8);
    EXPECT_EQ(p.Text(), "profile frames=0\nprofile peak_memory_mib=8.0\n");
    // The key stays, holding nothing, when there are no frames; `at` would throw if it were left
    // out.
    EXPECT_TRUE(p.ToJson().at("phases").empty());
}

TEST(FrameProfileTest, EngineRecordsOneEntryAFrameOnlyWhileProfiling) {
    Engine& e = Engine::Get();
    e.DestroyAll();
    // The Engine is shared by the process and may already hold recorded frames, so the counts
    // below are relative to this one.
    size_t before = e.ProfileFrames().size();
    e.RunFrames(3);
    EXPECT_EQ(e.ProfileFrames().size(), before);
    e.SetProfiling(true);
    e.RunFrames(4);
    e.SetProfiling(false);
    // Switching profiling off stops the recording but keeps the frames already taken.
    ASSERT_EQ(e.ProfileFrames().size(), before + 4);
    for (size_t i = before; i < e.ProfileFrames().size(); i++)
        for (float ms : e.ProfileFrames()[i]) EXPECT_GE(ms, 0);
    e.RunFrames(2);
    EXPECT_EQ(e.ProfileFrames().size(), before + 4);
}

TEST(FrameProfileTest, GameRunPrintsEveryPhaseAndDumpsTheSameFigures) {
    testing_support::TempDir dir;
    auto r = testing_support::RunGame(dir, "--seconds 3 --profile");
    ASSERT_EQ(r.code, 0) << r.output;
    PrintedBlock b = ParseBlock(r.output);
    EXPECT_EQ(b.order, kAllPhases) << r.output;
    // Three seconds at 60 frames each.
    EXPECT_EQ(b.frames, 180);
    EXPECT_GT(b.peakMib, 0);
    for (auto& [name, figs] : b.phases) EXPECT_LE(figs.first, figs.second) << name << ": median above p99";

    ASSERT_TRUE(r.dump.contains("profile")) << r.dump.dump();
    const auto& d = r.dump.at("profile");
    EXPECT_EQ(d.at("frames"), b.frames);
    EXPECT_EQ(d.at("peak_memory_mib").get<double>(), b.peakMib);
    ASSERT_EQ(d.at("phases").size(), kAllPhases.size());
    for (auto& [name, figs] : b.phases) {
        EXPECT_EQ(d.at("phases").at(name).at("median_ms").get<double>(), figs.first) << name;
        EXPECT_EQ(d.at("phases").at(name).at("p99_ms").get<double>(), figs.second) << name;
    }

    // Without the flag neither the output nor the dump may mention a profile.
    auto plain = testing_support::RunGame(dir, "--frames 2");
    EXPECT_EQ(plain.output.find("profile "), std::string::npos) << plain.output;
    EXPECT_FALSE(plain.dump.contains("profile"));
}
