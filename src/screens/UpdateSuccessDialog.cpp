/*
 * Shows the thanks for an update and pays its reward from the click handler. Like other dialogs
 * opened by name, it registers itself under PATH during static initialisation. The coins are paid
 * in OnClick and not on showing, so a dialog that goes away without "Ok" pays nothing.
 */
#include "screens/UpdateSuccessDialog.h"

#include "core/AppVersion.h"
#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "core/PrefsHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "screens/ScreenServices.h"
#include "ui/DialogRegistry.h"

BUBBLES_COMPONENT(UpdateSuccessDialog);

namespace {
// Evaluated for its side effect; the opener ignores the message, as the dialog takes no
// parameters.
[[maybe_unused]] const bool kUpdateSuccessDialogRegistered = [] {
    DialogRegistry::Register(UpdateSuccessDialog::PATH, [](const Message&) { return UpdateSuccessDialog::Show() != nullptr; });
    return true;
}();
}  // namespace

void UpdateSuccessDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("Title", Title);
    v.Field("Des", Des);
    v.Field("UpdateButtonText", UpdateButtonText);
}

UpdateSuccessDialog* UpdateSuccessDialog::Show() { return AddTemplate<UpdateSuccessDialog>(PREFAB_PATH); }

void UpdateSuccessDialog::OnShow() {
    Dialog::OnShow();
    SetLanguageSpriteText(Title.get(), LanguageKey::UPDATE_REWARD_TITLE);
    SetLanguageText(Des.get(), LanguageKey::UPDATE_REWARD);
    SetLanguageText(UpdateButtonText.get(), LanguageKey::RATING_BTN_OK, &LanguageHelper::okBtnSize);
}

void UpdateSuccessDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick()) return;
    Dialog::OnClick(clicked);
    // A click on another object still gets the base handling above, but it neither closes the
    // dialog nor pays.
    if (clicked->name != "Ok") return;
    // The pop comes first, so the coin popup stands on the layer below.
    PopLayer();
    ScreenServices::StatisticsFor103("bubble_update_reward", std::to_string(kRewardCoins), AppVersion::Get(), "");
    PrefsHelper::Instance().AddCoins(kRewardCoins, true, false);
}
