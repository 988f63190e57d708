#pragma once

// The piggy-bank dialog, the scene layer "PiggyBankDialog". Until its screen is built this holds what
// its openers set before they push it.
class PiggyBankDialog {
public:
    /// Where the dialog was opened from, for its statistics: 1 the fill passed half, 2 passed 80 %,
    /// 3 the bank became full, 4 a repeat opening while full, 5 the complete window's bank button,
    /// 6 the map's bank button.
    static inline int typeOfEnter = 0;
};
