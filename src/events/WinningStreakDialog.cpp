/*
 * Shows the streak's buff steps and the event's remaining time. The dialog registers itself by
 * path, and Show adds the template and runs Init, which derives a step from the streak, places the
 * marker, sets the arrows, schedules the pop-in and starts the countdown. The named timer then
 * rewrites the time text until the dialog is disabled.
 */
#include "events/WinningStreakDialog.h"

#include "core/LanguageKey.h"
#include "core/CountDownText.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Text.h"
#include "events/WinningStreakActivity.h"
#include "ui/DialogRegistry.h"
#include "ui/TwoImageButton.h"

BUBBLES_COMPONENT(WinningStreakDialog);

namespace {
// The constant exists only for its initialiser, which registers the dialog during static
// initialisation; the message is ignored because the dialog reads its state from the activity.
[[maybe_unused]] const bool kWinningStreakDialogRegistered = [] {
    DialogRegistry::Register(WinningStreakDialog::PATH, [](const Message&) { return WinningStreakDialog::Show() != nullptr; });
    return true;
}();
}  // namespace

void WinningStreakDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("title", title);
    v.Field("description", description);
    v.Field("descriptionTime", descriptionTime);
    v.Field("owlPos", owlPos);
    v.Field("posObj", posObj);
    v.Field("arrows", arrows);
    v.Field("parents", parents);
    v.Field("fireBubbles", fireBubbles);
}

WinningStreakDialog* WinningStreakDialog::Show() {
    auto* dialog = AddTemplate<WinningStreakDialog>();
    if (dialog) dialog->Init();
    return dialog;
}

int WinningStreakDialog::StepOf(int streak) {
    if (streak <= 0) return -1;
    return streak < WinningStreakActivity::kMaxBuffLevel ? streak - 1 : WinningStreakActivity::kMaxBuffLevel - 1;
}

void WinningStreakDialog::Init() {
    SetLanguageSpriteText(title.get(), LanguageKey::BLESSING_TITLE);
    SetLanguageText(description.get(), LanguageKey::BLESSING_DESCRIPTION, &descriptionSize);

    WinningStreakActivity* activity = WinningStreakActivity::Instance();
    const int step = StepOf(activity->winningStreakLevel);
    if (eng::GameObject* owl = owlPos.get()) {
        owl->SetActive(step >= 0);
        // The step is checked against the list because posObj is filled from serialized data and
        // may be shorter or hold empty entries.
        if (step >= 0 && size_t(step) < posObj.size() && posObj[size_t(step)]) {
            owl->transform()->SetParent(posObj[size_t(step)]->transform(), false);
            owl->transform()->SetLocalPosition({0, 0, 0});
        }
    }
    // Only the arrow at the step's index gets image 1; step -1 matches none, so all get image 0.
    for (size_t i = 0; i < arrows.size(); i++)
        if (TwoImageButton* arrow = arrows[i] ? arrows[i]->GetComponent<TwoImageButton>() : nullptr) arrow->ChangeImage(int(i) == step ? 1 : 0);

    particles.clear();
    std::vector<eng::Ref<eng::GameObject>> popIn;
    for (auto& parent : parents) {
        if (!parent) continue;
        for (eng::ParticleSystem* ps : parent->GetComponentsInChildren<eng::ParticleSystem>(true)) {
            // Added to each system's own order, so the systems keep their order among themselves.
            ps->sortingOrder += kSortingRaise;
            particles.emplace_back(ps);
            popIn.emplace_back(ps->gameObject());
        }
    }
    for (auto& bubble : fireBubbles) popIn.push_back(bubble);
    // Particle objects and fire bubbles go in one list so that they share the same delay.
    ShowLater(popIn, kDelayShow);

    remainTime = activity->CheckRemainTime();
    // Fills the text at once, as the repeats start only a second later: a remainder of 90 shows 90
    // now and 89 at the first tick.
    CountDown();
    Invoke([this] { CountDown(); }, 1.0, kCountDown, 1.0);
}

void WinningStreakDialog::CountDown() {
    SetLanguageText(descriptionTime.get(), LanguageKey::BLESSING_ENDS, &timerSize, {}, {}, " " + CountDownText::Of(remainTime) + " ");
    remainTime--;
}

void WinningStreakDialog::OnDisable() {
    // Stops the timer by the name given to Invoke, because its callback captures this dialog.
    CancelInvoke(kCountDown);
    Dialog::OnDisable();
}

void WinningStreakDialog::OnClick(eng::GameObject* clicked) {
    Dialog::OnClick(clicked);
    // Matched by object name, so the template's close button must be called "Exit".
    if (clicked && clicked->name == "Exit" && CanClick()) Dismiss();
}
