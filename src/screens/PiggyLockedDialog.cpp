/*
 * Registers the dialog under its path so that a message's type picks the tip, then turns that type
 * into a text key for the shared tip dialog.
 */
#include "screens/PiggyLockedDialog.h"

#include "core/LanguageKey.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Text.h"
#include "ui/DialogRegistry.h"

BUBBLES_COMPONENT(PiggyLockedDialog);

namespace {
// arg1: the tip type.
[[maybe_unused]] const bool kPiggyLockedDialogRegistered = [] {
    DialogRegistry::Register(PiggyLockedDialog::PATH, [](const Message& msg) { return PiggyLockedDialog::Show(msg.arg1) != nullptr; });
    // The returned value only gives the constant an initialiser, which runs the registration
    // during static initialisation.
    return true;
}();
}  // namespace

PiggyLockedDialog* PiggyLockedDialog::Show(int type) { return ShowTip<PiggyLockedDialog>(std::string(DIALOGS_DIR) + PATH, TipKey(type)); }

std::string PiggyLockedDialog::TipKey(int type) {
    if (type == 1) return LanguageKey::PIGGYBANK_BTN_UNLOCKTIPS1;
    if (type == 2) return LanguageKey::PIGGYBANK_BTN_UNLOCKTIPS2;
    return {};
}

void PiggyLockedDialog::InitText(const std::string& key) {
    SetLanguageText(okText.get(), LanguageKey::REWARD_GET_BTN_OK);
    // An unknown type arrives as an empty key and blanks the line, so the template's own text does
    // not show.
    if (!key.empty()) SetLanguageText(descriptionText.get(), key);
    else if (descriptionText) descriptionText->SetText("");
}
