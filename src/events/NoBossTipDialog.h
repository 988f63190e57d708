#pragma once
#include "engine/core/Ref.h"
#include "ui/NormalTipDialog.h"

#include <string>
#include <vector>

// The boss challenge's tip that no run is left today.
class NoBossTipDialog : public NormalTipDialog {
public:
    static constexpr const char* PATH = "NoBossTipDialog";
    static constexpr double kDelayShow = 0.25;

    /// Shown 0.25 s after the tip opens.
    std::vector<eng::Ref<eng::GameObject>> delayObjs;

    /// Adds the tip showing the text of `key`; null (logged) when it cannot be shown.
    static NoBossTipDialog* Show(const std::string& key);
    void Serialize(eng::FieldVisitor& v) override;

private:
    void DelayShowObjs();
};
