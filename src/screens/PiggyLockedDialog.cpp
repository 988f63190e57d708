#include "screens/PiggyLockedDialog.h"

#include "core/LanguageKey.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Text.h"
#include "ui/DialogRegistry.h"

BUBBLES_COMPONENT(PiggyLockedDialog);

namespace {
// arg1: the tip type.
[[maybe_unused]] const bool kPiggyLockedDialogRegistered = [] {
    DialogRegistry::Register(PiggyLockedDialog::PATH, [](const Message& msg) { return PiggyLockedDialog::Show(msg.arg1) != nullptr; });
    return true;
}();
}  // namespace

void PiggyLockedDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("okText", okText);
    v.Field("unlockText", unlockText);
}

PiggyLockedDialog* PiggyLockedDialog::Show(int type) {
    PiggyLockedDialog* dialog = AddTemplate<PiggyLockedDialog>();
    if (dialog) dialog->InitText(type);
    return dialog;
}

void PiggyLockedDialog::InitText(int type) {
    SetLanguageText(okText.get(), LanguageKey::REWARD_GET_BTN_OK);
    if (type == 1) SetLanguageText(unlockText.get(), LanguageKey::PIGGYBANK_BTN_UNLOCKTIPS1);
    else if (type == 2) SetLanguageText(unlockText.get(), LanguageKey::PIGGYBANK_BTN_UNLOCKTIPS2);
    else if (unlockText) unlockText->SetText("");
}

void PiggyLockedDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick()) return;
    Dialog::OnClick(clicked);
    if (clicked->name == "btn_close" || clicked->name == "btn_ok") Dismiss();
}
