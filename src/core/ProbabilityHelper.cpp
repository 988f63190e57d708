/*
 * Picks a wheel sector by cumulative weights, after two fixed results steered by a stored spin
 * count. That count is raised before the table is consulted, so a spin that falls back to sector 1
 * still uses up a turn. GetTotalNum must add the same weights as the draw loop, or the odds shift.
 */
#include "core/ProbabilityHelper.h"

#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "engine/core/Log.h"

#include <algorithm>

int ProbabilityHelper::GetTargetNum(int counter, int upLimit, int& rateNum, const std::string& key) {
    return GetTargetNum(SpinData::Instance(), counter, upLimit, rateNum, key);
}

int ProbabilityHelper::GetTargetNum(const SpinData& table, int counter, int upLimit, int& rateNum, const std::string& key) {
    auto& prefs = Prefs::Instance();
    const int spins = prefs.GetInt(key, 0);
    prefs.SetInt(key, spins + 1);
    // The first two spins of a wheel are staged so that every player sees a good start.
    if (spins == 0) {
        rateNum = -3;
        return 3;
    }
    if (spins == 1) {
        rateNum = -6;
        return 5;
    }
    const SpinData* row = table.GetBracket(counter);
    const int total = row ? GetTotalNum(*row, upLimit) : 0;
    if (total <= 0) {
        eng::Log::Warn("ProbabilityHelper: no spin odds for spin {} of \"{}\" (bracket {}), sector 1", counter, key,
                       row ? "without weights" : "missing");
        rateNum = -1;
        return 1;
    }
    rateNum = 1;
    // With weights 10, 20, 30, 20, 10 and 10 for sector 6, total is 100: a draw of 29 passes 10
    // and stops below 30 at sector 2, while 90 to 99 leave the loop as sector 6.
    const int draw = MathHelper::RandomRange(0, total);
    const int weights[] = {row->Rate_1, row->Rate_2, row->Rate_3, row->Rate_5, row->Rate_6};
    int running = 0;
    for (int sector = 1; sector <= 5; sector++) {
        running += weights[sector - 1];
        if (draw < running) return sector;
    }
    return 6;
}

int ProbabilityHelper::GetTotalNum(const SpinData& data, int upLimit) {
    return data.Rate_1 + data.Rate_2 + data.Rate_3 + data.Rate_5 + data.Rate_6 + std::max(0, upLimit + data.Rate_Up);
}
