/*
 * Asks whether to quit, outside the layer stack, using one object that stays in the scene with its
 * children hidden. Awake publishes it through Instance and two LayerManager hooks; the registry
 * entry goes through the same CanShow and Show. DidShow marks the dialog as open from Show until
 * Hide, which includes the exit animation, so it cannot be requested again while it is closing.
 */
#include "screens/ExitGameDialog.h"

#include "core/LanguageKey.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/runner/Runner.h"
#include "ui/Dialog.h"
#include "ui/KeyFrameAnimation.h"
#include "ui/LayerManager.h"
#include "ui/UIAnimationManager.h"
#include "ui/DialogRegistry.h"

BUBBLES_COMPONENT(ExitGameDialog);

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    // The result tells the registry whether the dialog opened: false when none is in the scene or
    // it is already up.
    DialogRegistry::Register("ExitGameDialog", [](const Message&) {
        if (!ExitGameDialog::CanShow()) return false;
        ExitGameDialog::Show();
        return true;
    });
    DialogRegistry::AddOutsideStack("ExitGameDialog", []() -> eng::GameObject* {
        return ExitGameDialog::Instance && ExitGameDialog::Instance->DidShow ? ExitGameDialog::Instance->gameObject() : nullptr;
    });
    return true;
}();
}  // namespace

ExitGameDialog::ExitGameDialog() {
    // The buttons bind these by name in the template.
    RegisterMethod("ExitGame", [this](const std::string&) { ExitGame(); });
    RegisterMethod("Close", [this](const std::string&) { Close(); });
}

void ExitGameDialog::Serialize(eng::FieldVisitor& v) {
    v.Field("TitleImg", TitleImg);
    v.Field("InfoText", InfoText);
    v.Field("YesText", YesText);
    v.Field("NoText", NoText);
    v.Field("DialogDefaultEnterAnimation", DialogDefaultEnterAnimation);
    v.Field("DialogDefaultExitAnimation", DialogDefaultExitAnimation);
}

void ExitGameDialog::Awake() {
    // The dialog that woke last takes over Instance; the hooks go through the static functions and
    // so follow it.
    Instance = this;
    LayerManager::exitDialogCanShow = [] { return CanShow(); };
    LayerManager::exitDialogShow = [] { Show(); };
    SetChildren(false);
}

void ExitGameDialog::OnDestroy() {
    // When a new dialog wakes before the old one is destroyed, the old one must not clear the
    // pointer and hooks that now serve the new one.
    if (Instance != this) return;
    Instance = nullptr;
    LayerManager::exitDialogCanShow = nullptr;
    LayerManager::exitDialogShow = nullptr;
}

bool ExitGameDialog::CanShow() { return Instance && !Instance->DidShow; }

// Show does not test DidShow itself; callers ask CanShow first, or an open dialog would start its
// enter animation again.
void ExitGameDialog::Show() {
    ExitGameDialog* d = Instance;
    if (!d) {
        eng::Log::Warn("exit dialog: none in the scene");
        return;
    }
    d->DidShow = true;
    d->SetChildren(true);
    Dialog::SetLanguageSpriteText(d->TitleImg.get(), LanguageKey::Quit_Title);
    Dialog::SetLanguageText(d->InfoText.get(), LanguageKey::Quit_Description);
    Dialog::SetLanguageText(d->YesText.get(), LanguageKey::Quit_btn_Yes);
    Dialog::SetLanguageText(d->NoText.get(), LanguageKey::Quit_btn_No);
    // Started after the children are active and their texts set. With no name configured the
    // dialog simply appears.
    if (!d->DialogDefaultEnterAnimation.empty()) UIAnimationManager::StartAnimation(d->DialogDefaultEnterAnimation, d->transform());
}

void ExitGameDialog::ExitGame() {
    eng::Log::Info("exit dialog: quitting");
    eng::Runner::Quit(0);
}

void ExitGameDialog::Close() {
    if (!DidShow) return;
    auto anim = DialogDefaultExitAnimation.empty() ? nullptr : UIAnimationManager::StartAnimation(DialogDefaultExitAnimation, transform());
    // With no exit animation configured or started, no end event will come, so the dialog is
    // hidden here at once.
    if (!anim) {
        Hide();
        return;
    }
    // The listener runs later and holds a Ref instead of a bare this, so it can test whether the
    // dialog still exists before hiding it.
    eng::Ref<ExitGameDialog> self(this);
    anim->endListener = [self](UIAnimation*) {
        if (self) self->Hide();
    };
}

void ExitGameDialog::Hide() {
    DidShow = false;
    SetChildren(false);
}

void ExitGameDialog::SetChildren(bool on) {
    // Switches the children and leaves the object itself alone, so Instance and the hooks keep
    // pointing at a dialog that can be shown again.
    for (auto& child : gameObject()->children()) child->SetActive(on);
}
