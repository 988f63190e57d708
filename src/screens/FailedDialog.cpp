/*
 * Shows the window of a lost level and carries out the button the player picks. OnShow captures
 * the level into `level`, chooses between the upgrade hint and the plain description, and reports
 * the failure with its stars. A click only stores the button's name and hands a callback to
 * ScreenServices::OnGameFinish; OnButton acts on the stored name when that callback runs, so
 * `button` must be set first.
 */
#include "screens/FailedDialog.h"

#include "core/LanguageKey.h"
#include "core/MathHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "screens/ScreenServices.h"
#include "ui/LayerDef.h"

BUBBLES_COMPONENT(FailedDialog);

void FailedDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("restartBtn", restartBtn);
    v.Field("skillTips", skillTips);
    v.Field("dialogTitle", dialogTitle);
    v.Field("description", description);
    v.Field("skillDescription", skillDescription);
    v.Field("state", state);
}

bool FailedDialog::ShowsSkillHint(int grade0, int grade1, int grade2) {
    // Grades 3, 3, 2 show the hint, while 0, 0, 0 and 3, 3, 3 leave the plain description.
    const bool none = grade0 == 0 && grade1 == 0 && grade2 == 0;
    const bool top = grade0 == kTopGrade && grade1 == kTopGrade && grade2 == kTopGrade;
    return !none && !top;
}

void FailedDialog::OnShow() {
    Dialog::OnShow();
    // Must come before the star count and the statistics below, which read the captured level.
    level.Capture();
    // The grade function may be unset; the grades then count as 0 and the hint stays hidden.
    auto grade = [](int type) { return MathHelper::skillBubbleGrade ? MathHelper::skillBubbleGrade(type) : 0; };
    const bool hint = ShowsSkillHint(grade(0), grade(1), grade(2));
    if (skillTips) skillTips->SetActive(hint);
    if (description) description->gameObject()->SetActive(!hint);
    if (restartBtn) restartBtn->SetActive(!ScreenServices::IsSnakeLevelMode());
    ScreenServices::UpdateFailedCount();
    SetLanguageSpriteText(dialogTitle.get(), LanguageKey::FAILED_TITLE);
    SetLanguageSpriteText(description.get(), LanguageKey::FAILED_DESCRIPTION);
    SetLanguageText(skillDescription.get(), LanguageKey::FAILED_TIPS, &skillDescriptionSize);
    const int stars = MathHelper::GetLevelStarsNum(level.levelOrder, ScreenServices::LevelScore());
    ScreenServices::StatisticsFor103(level.IsChallenge() ? "bubble_challenge_fail" : "bubble_game_fail", std::to_string(stars), "",
                                     level.Tab());
}

void FailedDialog::OnTranslucentShow() {
    Dialog::OnTranslucentShow();
    // The launcher was changed in the skill screen: this board can no longer be replayed as it was.
    if (!ScreenServices::GetHideRestartBtn()) return;
    // Clearing the flag makes it a one-time signal; the button stays hidden until OnShow decides
    // on it anew.
    ScreenServices::SetHideRestartBtn(false);
    if (restartBtn) restartBtn->SetActive(false);
}

void FailedDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick()) return;
    const std::string& n = clicked->name;
    if (n != "Restart" && n != "Exit" && n != "Skill") return;
    button = n;
    Dialog::OnClick(clicked);
    // The callback may run later, so it tests a Ref to the window instead of relying on a bare
    // `this`.
    eng::Ref<FailedDialog> self(this);
    ScreenServices::OnGameFinish([self] {
        if (self) self->OnButton();
    });
}

void FailedDialog::OnButton() {
    if (button == "Restart") {
        // A refusal comes before Dismiss, so the window stays open for another choice.
        if (!LevelExit::CanPlayAgain()) return;
        Dismiss();
        level.ReplayStatistics("2");
        level.Replay(state);
    } else if (button == "Exit") {
        ScreenServices::StatisticsFor103("bubble_game_quit", "", "3", level.Tab());
        Dismiss();
        LevelExit::Leave();
    } else if (button == "Skill") {
        // No Dismiss here: the window stays under the pushed layer, and OnTranslucentShow can drop
        // the restart button on the way back.
        PushLayer(LayerDef::LAYER_SKILLBUBBLEDIALOG);
    }
}
