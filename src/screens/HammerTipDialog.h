#pragma once
#include "ui/NormalTipDialog.h"

#include <string>

// The golden egg's tip that no hammer is left.
class HammerTipDialog : public NormalTipDialog {
public:
    static constexpr const char* PATH = "HammerTipDialog";
    static constexpr FontSize fontSize{50, 50, 38, 0};

    /// Adds the tip showing the text of `key` (a LanguageKey); null (logged) when it cannot be shown.
    static HammerTipDialog* Show(const std::string& key);
    void InitText(const std::string& key) override { InitTextAt(key, fontSize); }
};
