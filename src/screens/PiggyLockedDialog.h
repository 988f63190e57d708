#pragma once
#include "ui/NormalTipDialog.h"

#include <string>

// Tells a player who taps the map's piggy-bank button before the bank was presented how it opens:
// type 1 "reach level 6", type 2 "earn a new star". Its tip is the one text of a tip dialog (the
// template's "unlock" text), and it closes as one does.
class PiggyLockedDialog : public NormalTipDialog {
public:
    static constexpr const char* PATH = "PiggyLockedDialog";

    /// Adds the dialog with the tip of `type` (1 or 2; another type leaves the tip empty); null
    /// (logged) when it cannot be shown.
    static PiggyLockedDialog* Show(int type);
    /// The tip's key of a type; empty for another type.
    static std::string TipKey(int type);

    /// The OK caption of a reward, and the tip of `key`.
    void InitText(const std::string& key) override;
};
