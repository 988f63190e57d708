/*
 * Announces the current unlock type with its picture, an unlock text and a translated OK label. It
 * is opened by name through the registry or directly through Show, and both ways lead to the same
 * template. OnShow reads the type once and uses it for both picture and text, so the two match.
 */
#include "screens/SkillUnlockDialog.h"

#include "core/MathHelper.h"
#include "core/LanguageKey.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Text.h"
#include "screens/ScreenServices.h"
#include "ui/SceneUtil.h"
#include "ui/DialogRegistry.h"

BUBBLES_COMPONENT(SkillUnlockDialog);

namespace {
// No arguments.
[[maybe_unused]] const bool kSkillUnlockDialogRegistered = [] {
    DialogRegistry::Register("SkillUnlockDialog", [](const Message&) {
        return SkillUnlockDialog::Show() != nullptr;
    });
    return true;
}();
}  // namespace

void SkillUnlockDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("bubbleImage", bubbleImage);
    v.Field("okText", okText);
    v.Field("unlockText", unlockText);
}

SkillUnlockDialog* SkillUnlockDialog::Show() { return AddTemplate<SkillUnlockDialog>(); }

void SkillUnlockDialog::OnShow() {
    Dialog::OnShow();
    int type = ScreenServices::CurrentUnlockType();
    // A type without a picture gives null here: the warning is logged, and the dialog goes on with
    // its texts alone.
    currentImage = SceneUtil::KeepOnlyChild(bubbleImage.get(), type);
    if (!currentImage) eng::Log::Warn("{}: no picture for skill type {}", name(), type);
    std::string key = MathHelper::SkillTypeToUnlockKey(type);
    // An empty key clears the text, so wording left in the template does not show for a type that
    // has none.
    if (!key.empty()) SetLanguageText(unlockText.get(), key);
    else if (unlockText) unlockText->SetText("");
    SetLanguageText(okText.get(), LanguageKey::REWARD_GET_BTN_OK);
    // Inner particle layering survives because the dialog's order is added, not assigned: at 300,
    // orders 0 and 2 become 300 and 302.
    if (eng::GameObject* picture = currentImage.get()) {
        // Its particles draw with the dialog, which sorts above the layers below it.
        for (auto* particles : picture->GetComponentsInChildren<eng::ParticleSystem>(true)) particles->sortingOrder += sortingOrder;
        ShowLater({currentImage}, kPictureDelay);
    }
}

void SkillUnlockDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick()) return;
    Dialog::OnClick(clicked);
    if (clicked->name == "btn_close" || clicked->name == "btn_ok") Dismiss();
}
