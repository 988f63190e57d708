#pragma once
#include <functional>
#include <string>
#include <vector>

// The rules over the cash-reward SDK: starting it, whether cash features may show at all, and
// whether a level carries a cash reward. The SDK's key pair is a configuration value (ServicesSettings).
class TamberHelper {
public:
    /// The 1-based level numbers of the cash-reward table ("Data_TBReward", column Level) in table
    /// order; the table installs it when it loads. Default (empty): no level, with a log line.
    static inline std::function<std::vector<int>()> rewardLevels;

    static std::string api_key();
    static std::string api_secret();

    /// Starts the SDK with the buy-channel SDK's user type; on the first start of the app (no
    /// "PlayerFirstEnter" yet) cash features wait for the install to be classified.
    static void InitTamber(int userFrom);
    /// A debug test user, or no pending check, or an install the buy-channel SDK has classified.
    static bool CanShowTamber();
    /// Cash features may show and the table has a row for map position `id` (its Level is id + 1).
    static bool DidThisLevelTamberLevelRewardValid(int id);
    /// The cash text of an amount as the player's country writes it; two decimals for every country
    /// until the country rules are in.
    static std::string HandleTamberCashStringForDiffrentCountry(float cash);
    /// The limited-cash target is not offered in this build: always false, and no id.
    static bool DidPlayerArriveLimitedCash() { return false; }
    static int GetLimitedCashTamberID() { return 0; }
};
