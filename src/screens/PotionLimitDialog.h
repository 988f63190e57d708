#pragma once
#include "ui/NormalTipDialog.h"

#include <string>

// The tip that a potion cannot be used now: only one potion at a time, or only one colour left.
class PotionLimitDialog : public NormalTipDialog {
public:
    static constexpr const char* PATH = "PotionLimitDialog";
    static constexpr FontSize fontSize{40, 40, 40, 40};

    /// Adds the tip showing the text of `key` (a LanguageKey); null (logged) when it cannot be shown.
    static PotionLimitDialog* Show(const std::string& key);
    void InitText(const std::string& key) override { InitTextAt(key, fontSize); }
};
