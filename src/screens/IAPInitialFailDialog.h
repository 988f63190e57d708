#pragma once
#include "ui/NormalTipDialog.h"

#include <string>

// The tip that the store service did not start.
class IAPInitialFailDialog : public NormalTipDialog {
public:
    static constexpr const char* PATH = "IAPInitialFailDialog";
    static constexpr FontSize fontSize{55, 40, 43, 0};

    /// Adds the tip showing the text of `key` (a LanguageKey); null (logged) when it cannot be shown.
    static IAPInitialFailDialog* Show(const std::string& key);
    void InitText(const std::string& key) override { InitTextAt(key, fontSize); }
};
