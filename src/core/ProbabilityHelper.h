#pragma once
#include "core/SpinData.h"

#include <string>

// The weighted outcome of the event prize wheels (sectors 1..6), with the two fixed first spins.
class ProbabilityHelper {
public:
    /// The sector of the next spin of the wheel whose spin count is stored under `key` (the count is
    /// raised at once). The first spin ever gives 3 and the second 5, with `rateNum` -3 and -6; later
    /// spins draw by the weights of the "Data_Spin" bracket of `counter`, plus `upLimit` on sector 6,
    /// and set `rateNum` 1 (show the drawn sector's rate). With no bracket or no weight: sector 1,
    /// `rateNum` -1, logged.
    static int GetTargetNum(int counter, int upLimit, int& rateNum, const std::string& key);
    /// The same against a given table (tests, other wheels).
    static int GetTargetNum(const SpinData& table, int counter, int upLimit, int& rateNum, const std::string& key);
    /// Sum of the row's six sector weights; sector 6 weighs max(0, upLimit + Rate_Up).
    static int GetTotalNum(const SpinData& data, int upLimit);
};
