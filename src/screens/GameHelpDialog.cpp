/*
 * Shows the help page and changes the canvas scaler above it for as long as the page is open.
 * OnShow sets the match from the window size and OnHide puts width matching back, both through
 * Scaler(). A registration at start-up lets DialogRegistry open the page by its PATH.
 */
#include "screens/GameHelpDialog.h"

#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Screen.h"
#include "engine/render/Text.h"
#include "ui/DialogRegistry.h"

#include <cstdint>

BUBBLES_COMPONENT(GameHelpDialog);

namespace {
constexpr float kMatchWidth = 0, kMatchHeight = 1;

// Initialized only for its side effect, the registration. The opener ignores its message and
// reports whether Show gave a page.
[[maybe_unused]] const bool kGameHelpDialogRegistered = [] {
    DialogRegistry::Register(GameHelpDialog::PATH, [](const Message&) { return GameHelpDialog::Show() != nullptr; });
    return true;
}();
}  // namespace

void GameHelpDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("title", title);
    v.Field("stepText1", stepText1);
    v.Field("tipText1", tipText1);
    v.Field("stepText2", stepText2);
    v.Field("tipText2", tipText2);
    v.Field("tipText3", tipText3);
    v.Field("tipText4", tipText4);
    v.Field("okBtnText", okBtnText);
    v.Field("cavnas", cavnas);
}

GameHelpDialog* GameHelpDialog::Show() { return AddTemplate<GameHelpDialog>(); }

float GameHelpDialog::MatchFor(int width, int height) {
    // Also keeps a width of 0 out of the division below.
    if (width <= 0) return kMatchWidth;
    // The 64-bit product cannot overflow. 1080 x 1920 gives 1920 and matches width; 1536 x 2048
    // gives 1440 and matches height.
    return int64_t(height) * 1080 / width > 1919 ? kMatchWidth : kMatchHeight;
}

eng::CanvasScaler* GameHelpDialog::Scaler() {
    // Looked up at first need and then kept; it stays null when no parent has a scaler, so callers
    // test the result.
    if (!cavnas) cavnas = gameObject()->GetComponentInParent<eng::CanvasScaler>();
    return cavnas.get();
}

void GameHelpDialog::OnShow() {
    Dialog::OnShow();
    ReleaseControl();
    const eng::Vec2 screen = eng::Screen::windowSize();
    if (eng::CanvasScaler* scaler = Scaler()) scaler->matchWidthOrHeight = MatchFor(int(screen.x), int(screen.y));
    SetLanguageText(title.get(), LanguageKey::HELP_TITLE);
    SetLanguageText(stepText1.get(), LanguageKey::HELP_STEP1);
    SetLanguageText(tipText1.get(), LanguageKey::HELP_DESCRIPTION1);
    SetLanguageText(stepText2.get(), LanguageKey::HELP_STEP2);
    SetLanguageText(tipText2.get(), LanguageKey::HELP_DESCRIPTION2);
    SetLanguageText(tipText3.get(), LanguageKey::HELP_DESCRIPTION3, &tipSize);
    SetLanguageText(tipText4.get(), LanguageKey::HELP_DESCRIPTION4);
    SetLanguageText(okBtnText.get(), LanguageKey::RATING_BTN_OK, &LanguageHelper::okBtnSize);
}

void GameHelpDialog::OnHide() {
    Dialog::OnHide();
    // The scaler belongs to a parent and outlives the page, so a height match left here would go
    // on affecting whatever else that canvas holds.
    if (eng::CanvasScaler* scaler = Scaler()) scaler->matchWidthOrHeight = kMatchWidth;
}

void GameHelpDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick() || !CanClickButton()) return;
    Dialog::OnClick(clicked);
    if (clicked->name != "OK") return;
    // The lock is taken for "OK" alone; other clicks leave it free because the page stays open.
    GetControl();
    Dismiss();
}
