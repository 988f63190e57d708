#pragma once
#include "ui/NormalTipDialog.h"

#include <string>

// The power-ball tips: pick your numbers first, or no number matched.
class PickNumTipDialog : public NormalTipDialog {
public:
    static constexpr const char* PATH = "PickNumTipDialog";
    static constexpr FontSize fontSize{50, 50, 38, 0};

    /// Adds the tip showing the text of `key` (a LanguageKey); null (logged) when it cannot be shown.
    static PickNumTipDialog* Show(const std::string& key);
    void InitText(const std::string& key) override { InitTextAt(key, fontSize); }
};
