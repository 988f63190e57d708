#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

// The piggy bank's state: its level and gems in the store, its capacity by level, the gems each new
// star adds by level band ("Data_Bank"), and how the next opening of the bank dialog presents it.
class PiggyBankHelper {
public:
    /// How the next "PiggyBankDialog" presents the bank, set by its opener: 0 first presentation,
    /// 1 from the map, 2 from the complete window's bank button, 3 automatic from the complete window.
    static inline int showBankType = 0;
    /// Set by a break; the complete window clears it when it shows and refreshes its gem text while set.
    static inline bool levelUpFlag = false;
    /// Band id -> gems of stars 1, 2 and 3; filled once from "Data_Bank".
    static inline std::map<int, std::array<int, 3>> levelBankGems;
    /// The band ids in table order; filled once.
    static inline std::vector<int> bankIds;
    /// Gems one flying coin stands for in the band of the last fill (at least 1).
    static inline int currentOneCoinGems = 1;
    static constexpr const char* soundDir = "PiggyBank/";

    /// "current_bank_level" (0 until the bank is activated; below 1 while switched on counts as 1).
    static int GetCurrentBankLevel();
    /// "current_bank_gems".
    static int GetCurrentBankGems();
    /// The capacity of the current bank level.
    static int GetTotalGems();
    /// Gems at or above the capacity.
    static bool IsFull();
    /// The bank has been presented once ("piggy_bank_unlock").
    static bool IsUnlock();
    /// The pig picture: 0 for bank level 1, 1 for level 2, 2 above.
    static int GetPiggyLevel();
    /// The statistics level of the capacity: 30 -> 1, 110 -> 2, 200 -> 3, 300 -> 4, 400 -> 6, else 7.
    static int GetStatisticsLevel();
    /// Fills the bank for `addStar` stars newly earned, the level now holding `totalStar`, at position
    /// number `levelIndex` (position + 1): writes the coins to fly per star into `starCoins`, stores the
    /// new gems capped at the capacity and answers them, or answers -1 (storing nothing) when full.
    static int GetCurrentBankGemsByAddStar(int addStar, int totalStar, int levelIndex, std::array<int, 3>& starCoins);
    /// A break: `levelUpFlag`, gems 0, level + 1.
    static void BankLevelUp();
    /// Breaks the bank: its capacity paid as coins in the same frame as the level-up, so the store
    /// commits both together; no popup. Answers the coins paid.
    static int BreakBank();
    /// Plays `soundDir` + name.
    static void PlaySound(const std::string& name);
    /// The paid break as the grant of the piggy products, for a purchase answered to no open dialog.
    static void RegisterGrants();
    /// Forgets the bands read from the table (tests).
    static void ResetForTest();

private:
    static void LoadBands();
};
