/*
 * Presents the current unlock type's picture with its teaching text until one of two buttons
 * closes it. A static initializer registers an opener by name, which ignores its message and
 * reports whether a dialog was created. OnShow does all the filling, so the unlock type must be
 * set before the dialog is shown.
 */
#include "screens/SkillShowDialog.h"

#include "core/MathHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Text.h"
#include "screens/ScreenServices.h"
#include "ui/SceneUtil.h"
#include "ui/DialogRegistry.h"

BUBBLES_COMPONENT(SkillShowDialog);

namespace {
// No arguments.
[[maybe_unused]] const bool kSkillShowDialogRegistered = [] {
    DialogRegistry::Register("SkillShowDialog", [](const Message&) {
        return SkillShowDialog::Show() != nullptr;
    });
    return true;
}();
}  // namespace

void SkillShowDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("bubbleImage", bubbleImage);
    v.Field("descriptionText", descriptionText);
}

SkillShowDialog* SkillShowDialog::Show() { return AddTemplate<SkillShowDialog>(); }

void SkillShowDialog::OnShow() {
    Dialog::OnShow();
    int type = ScreenServices::CurrentUnlockType();
    // The type selects the child. Without a match the dialog still opens with its text, and the
    // particle and delay steps below are skipped.
    currentImage = SceneUtil::KeepOnlyChild(bubbleImage.get(), type);
    if (!currentImage) eng::Log::Warn("{}: no picture for skill type {}", name(), type);
    // Only the lightning and the black hole have a teaching text.
    std::string key = MathHelper::SkillTypeToTeachKey(type);
    if (!key.empty()) SetLanguageText(descriptionText.get(), key, &descriptionSize);
    else if (descriptionText) descriptionText->SetText("");
    // The dialog's order is added to each particle system's own, which keeps their order among
    // themselves: 1 and 3 in a dialog at 200 become 201 and 203.
    if (eng::GameObject* picture = currentImage.get()) {
        // Its particles draw with the dialog, which sorts above the layers below it.
        for (auto* particles : picture->GetComponentsInChildren<eng::ParticleSystem>(true)) particles->sortingOrder += sortingOrder;
        ShowLater({currentImage}, kPictureDelay);
    }
}

void SkillShowDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick()) return;
    Dialog::OnClick(clicked);
    if (clicked->name == "btn_close" || clicked->name == "btn_ok") Dismiss();
}
