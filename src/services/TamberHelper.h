#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

class TournamentCashData;

// The rules over the cash-reward SDK: starting it, whether cash features may show at all, whether
// a level carries a cash reward, the cash cap of the limited countries, and how cash is shown. The SDK's key pair is a configuration value (ServicesSettings).
class TamberHelper {
public:
    /// The 1-based level numbers of the cash-reward table ("Data_TBReward", column Level) in table
    /// order; the table installs it when it loads. Default (empty): no level, with a log line.
    static inline std::function<std::vector<int>()> rewardLevels;

    static inline const std::set<std::string> CashLimitedCountrys{"US", "IN", "BR"};

    static std::string api_key();
    static std::string api_secret();

    /// Starts the SDK with the buy-channel SDK's user type; on the first start of the app (no
    /// "PlayerFirstEnter" yet) cash features wait for the install to be classified.
    static void InitTamber(int userFrom);
    /// A debug test user, or no pending check, or an install the buy-channel SDK has classified.
    static bool CanShowTamber();
    /// Cash features may show and the table has a row for map position `id` (its Level is id + 1).
    static bool DidThisLevelTamberLevelRewardValid(int id);
    /// A limited country whose cached cash reached its cap (31 for "R$", 540 for "₹", else 8).
    static bool DidPlayerArriveLimitedCash();
    /// A uniformly drawn capped event sequence, 1 to 3.
    static int GetLimitedCashTamberID();
    /// Two decimals below 1000, else the whole part without separators.
    static std::string HandleTamberCashStringForDiffrentCountry(float number);
    /// The number font's one-character glyph of a currency symbol (code points 165 to 190); "$"
    /// for any symbol not in the table.
    static std::string CurrencyFlagConverter(const std::string& currency);
    /// The "Data_TournamentCash" row of the cached country with the glyph of its currency, else
    /// the "US" row with "$"; no row (logged) when the table has no "US" either.
    static void GetCashData(std::string& prizeFlag, const TournamentCashData*& data);
};
