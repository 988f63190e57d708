#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

// The notice that a newer version of the app is in the store: "Update" opens the store page.
class UpdateGameDialog : public Dialog {
public:
    static constexpr const char* PATH = "UpdateGameDialog";
    static constexpr const char* PREFAB_PATH = "Layers/Prefab/Dialogs/UpdateGameDialog";

    eng::Ref<eng::Image> Title;
    eng::Ref<eng::Text> Des;
    eng::Ref<eng::Text> UpdateButtonText;

    /// Adds the dialog's template to the layer stack; null (logged) when it cannot be shown.
    static UpdateGameDialog* Show();

    void OnShow() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;
};
