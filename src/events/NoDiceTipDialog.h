#pragma once
#include "engine/core/Ref.h"
#include "ui/NormalTipDialog.h"

#include <string>
#include <vector>

// The snake-and-ladder board's one-text tip: no dice left, or a six to roll again.
class NoDiceTipDialog : public NormalTipDialog {
public:
    static constexpr const char* PATH = "NoDiceTipDialog";
    static constexpr TextSize fontSize{40, 40, 35, 35};
    static constexpr double kDelayShow = 0.25;

    /// Shown 0.25 s after the tip opens.
    std::vector<eng::Ref<eng::GameObject>> delayObjs;

    /// Adds the tip showing the text of `key`; null (logged) when it cannot be shown.
    static NoDiceTipDialog* Show(const std::string& key);
    /// The shared texts, then the description again at the tip's own size.
    void InitText(const std::string& key) override { InitTextAt(key, fontSize); }
    void Serialize(eng::FieldVisitor& v) override;

private:
    void ShowObjDelay();
};
