#pragma once
#include "services/IAPManager.h"

#include <string>
#include <vector>

// The player's real-money spend: the dollar total of every purchase, the products ever bought, the
// once-a-day pack flags and the payer tier. Passing 4.99 dollars removes the ads.
class PayCountHelper {
public:
    /// The distinct product ids bought ("has_buy_ids"), loaded on first need.
    static inline std::vector<std::string> hasBuyIDs;

    /// Adds one successful purchase: its id to the bought list, its list price to the total (no ads
    /// past 4.99), and reports the total. Without details (the debug grant) the id is empty and the
    /// price 4 in a debug build, else 0.
    static void UpdatePayCount(const IAPManager::PurchaseDetails* purchase);
    /// Dollars spent, "total_pay_count" (kept straight in the key-value store); 0 when absent or no number.
    static float GetPayCount();
    /// 2 from 20 dollars on, 1 above 0, else 0.
    static int GetPayCountType();
    /// After the daily reset, whether the pack flag `key` is unset.
    static bool CanBuyPack(const std::string& key);
    /// On a new date the two daily pack flags clear.
    static void RefreshKeys();
    /// Reads "has_buy_ids"; text that is not the list wrapper's JSON reads as empty (logged).
    static void LoadBuyIDs();
    static void SaveBuyIDs();
    /// The next use reads "has_buy_ids" again (a new run, tests).
    static void Forget();

private:
    static inline bool loaded_ = false;
};
