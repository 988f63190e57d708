/*
 * Builds the script text that drives a soak run and judges what the run leaves behind. Each script
 * builder returns whole lines ending in a newline, so callers join the results by plain
 * concatenation. For the judging, ProgressOf cuts a store snapshot down to its progress keys, and
 * NeverBehind compares two such sets taken at different times.
 */
#include "SoakSupport.h"

#include <fmt/format.h>

#include <random>

namespace soak {

namespace {
bool IsProgressKey(const std::string& key) {
    static const char* const kPrefixes[] = {"level_score_", "level_stars_", "level_complete_", "is_level_unlocked_"};
    if (key == "coins_num" || key == "max_unlocked_level_id" || key == "max_challenge_unlocked_level_id") return true;
    // Searching backwards from position 0 can match only at the start: "level_score_7" counts,
    // "my_level_score_7" does not.
    for (const char* p : kPrefixes)
        if (key.rfind(p, 0) == 0) return true;
    return false;
}
}  // namespace

bool Progress::NeverBehind(const Progress& before, std::string& what) const {
    // Only the earlier keys are walked, so new keys pass and an empty `before` always holds.
    for (const auto& [key, value] : before.values) {
        auto it = values.find(key);
        if (it == values.end()) {
            what = key + " is gone (was " + std::to_string(value) + ")";
            return false;
        }
        if (it->second < value) {
            what = key + " went back from " + std::to_string(value) + " to " + std::to_string(it->second);
            return false;
        }
    }
    return true;
}

Progress ProgressOf(const nlohmann::json& store) {
    Progress p;
    if (!store.is_object()) return p;
    // A value of another JSON type is left out, not converted, so 3.0 or "3" gives no entry.
    for (const auto& [key, value] : store.items())
        if (IsProgressKey(key) && value.is_number_integer()) p.values[key] = value.get<int>();
    return p;
}

std::string PlayLevel(int id) {
    return fmt::format("level {}\nwait 6\nwait 1\nshoot 0\nwait 8\n", id);
}

std::string RandomTaps(unsigned& seed, int n) {
    // The caller's seed moves on by one, so successive calls tap elsewhere while a run from the
    // same seed repeats exactly.
    std::mt19937 rng(seed++);
    std::uniform_int_distribution<int> x(0, 719), y(0, 1279), frames(1, 20);
    std::string out;
    for (int i = 0; i < n; i++) {
        const int px = x(rng), py = y(rng);
        out += fmt::format("touch down {} {}\nframes 1\ntouch up {} {}\nframes {}\n", px, py, px, py, frames(rng));
    }
    return out;
}

std::string LeaveLevel() {
    std::string out;
    // Whichever window ended the level, closed as a player would, back to a bare map.
    for (const char* button : {"RewardDialog/Panel/btn_ok", "PiggyBankDialog/Panel/Exit", "CompleteWindow/Panel/Home", "BubbleBuyDialog/Panel/Exit",
                               "FailedDialog/Panel/Exit", "DailyRewardDialog/Panel/Exit", "GetInGameDialog/Panel/Exit"})
        out += fmt::format("tap-if-active GameMain/Canvas/Layers/{}\nwait 3\n", button);
    return out;
}

std::string BackKey() { return "back\nwait 1\ntap-if-active GameMain/Canvas/Layers/ExitConfirm/Panel/No\nwait 1\n"; }

bool HasSanitizerReport(const std::string& output) {
    for (const char* needle : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: UndefinedBehaviorSanitizer"})
        if (output.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace soak
