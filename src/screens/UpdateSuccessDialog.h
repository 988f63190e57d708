#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

// The thanks for updating the app, shown once after a version change: "Ok" pays 10 coins.
class UpdateSuccessDialog : public Dialog {
public:
    static constexpr const char* PATH = "UpdateSuccessDialog";
    static constexpr const char* PREFAB_PATH = "Layers/Prefab/Dialogs/UpdateSuccessDialog";
    static constexpr int kRewardCoins = 10;

    eng::Ref<eng::Image> Title;
    eng::Ref<eng::Text> Des;
    eng::Ref<eng::Text> UpdateButtonText;

    /// Adds the dialog's template to the layer stack; null (logged) when it cannot be shown.
    static UpdateSuccessDialog* Show();

    void OnShow() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;
};
