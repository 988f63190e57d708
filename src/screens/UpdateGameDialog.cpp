/*
 * Shows the update notice and handles its two buttons. A static initialiser registers the dialog
 * under its PATH, so it can be opened by name as well as through Show. OnShow fills in the
 * translated texts, and OnClick closes the dialog on either button after opening the store page
 * for "Update".
 */
#include "screens/UpdateGameDialog.h"

#include "core/LanguageKey.h"
#include "engine/bridge/UrlOpener.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "screens/RatingDialog.h"
#include "screens/ScreenServices.h"
#include "ui/DialogRegistry.h"

BUBBLES_COMPONENT(UpdateGameDialog);

namespace {
// The constant exists only so that its initialiser runs the registration; the registered function
// reports whether a dialog could be added.
[[maybe_unused]] const bool kUpdateGameDialogRegistered = [] {
    DialogRegistry::Register(UpdateGameDialog::PATH, [](const Message&) { return UpdateGameDialog::Show() != nullptr; });
    return true;
}();
}  // namespace

void UpdateGameDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("Title", Title);
    v.Field("Des", Des);
    v.Field("UpdateButtonText", UpdateButtonText);
}

UpdateGameDialog* UpdateGameDialog::Show() { return AddTemplate<UpdateGameDialog>(PREFAB_PATH); }

void UpdateGameDialog::OnShow() {
    Dialog::OnShow();
    SetLanguageSpriteText(Title.get(), LanguageKey::UPDATE_TITLE);
    SetLanguageText(Des.get(), LanguageKey::UPDATE_TIPS);
    SetLanguageText(UpdateButtonText.get(), LanguageKey::UPDATE_BTN_UPDATE);
}

void UpdateGameDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick()) return;
    Dialog::OnClick(clicked);
    // Buttons are told apart by object name, so renaming them in the prefab breaks the click.
    if (clicked->name == "Update") {
        ScreenServices::StatisticsFor103("bubble_update_click", "", "", "");
        eng::UrlOpener::Open(RatingDialog::StorePage());
        PopLayer();
    } else if (clicked->name == "Close") {
        PopLayer();
    }
}
