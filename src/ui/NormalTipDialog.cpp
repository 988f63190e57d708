/*
 * A dialog with one text and an OK button, reachable by direct call or by name. Show and the
 * registered opener both load the template through ShowTip, which then calls the virtual InitText,
 * so a derived tip fills in its own text.
 */
#include "ui/NormalTipDialog.h"

#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Text.h"
#include "ui/DialogRegistry.h"

BUBBLES_COMPONENT(NormalTipDialog);

namespace {
// extra: the text key of the body.
[[maybe_unused]] const bool kNormalTipDialogRegistered = [] {
    // The opener reports whether the dialog was really created, not merely asked for.
    DialogRegistry::Register("NormalTipDialog", [](const Message& msg) {
        return NormalTipDialog::Show(msg.extra) != nullptr;
    });
    return true;
}();
}  // namespace

void NormalTipDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("okText", okText);
    v.Field("descriptionText", descriptionText);
}

NormalTipDialog* NormalTipDialog::Show(const std::string& key) {
    return ShowTip<NormalTipDialog>(std::string(DIALOGS_DIR) + PATH, key);
}

void NormalTipDialog::InitText(const std::string& key) {
    SetLanguageText(okText.get(), LanguageKey::RATING_BTN_OK, &LanguageHelper::okBtnSize);
    SetLanguageText(descriptionText.get(), key, nullptr);
}

void NormalTipDialog::InitTextAt(const std::string& key, const FontSize& descriptionSize) {
    // The qualified name bypasses virtual dispatch: a derived InitText that calls InitTextAt would
    // otherwise call itself without end.
    NormalTipDialog::InitText(key);
    SetLanguageText(descriptionText.get(), key, &descriptionSize);
}

void NormalTipDialog::OnClick(eng::GameObject* clicked) {
    // Checked before the base class sees the click, so a refused click has no effect at all.
    if (!CanClick()) return;
    Dialog::OnClick(clicked);
    if (clicked && (clicked->name == "btn_close" || clicked->name == "btn_ok")) Dismiss();
}
