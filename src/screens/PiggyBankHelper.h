#pragma once

// The piggy bank's state: its level and gems in the store, its capacity by level, and how the next
// opening of the bank dialog presents it.
class PiggyBankHelper {
public:
    /// How the next "PiggyBankDialog" presents the bank, set by its opener: 0 first presentation,
    /// 1 from the map, 2 from the complete window's bank button, 3 automatic from the complete window.
    static inline int showBankType = 0;

    /// "current_bank_level" (0 until the bank is activated).
    static int GetCurrentBankLevel();
    /// "current_bank_gems".
    static int GetCurrentBankGems();
    /// The capacity of the current bank level.
    static int GetTotalGems();
    /// Gems at or above the capacity.
    static bool IsFull();
    /// The bank has been presented once ("piggy_bank_unlock").
    static bool IsUnlock();
};
