/*
 * Asks before a level is left. OnShow captures the level and picks the warning for what would be
 * lost; OnClick remembers the button and passes through LevelExit's gate, after which OnButton
 * closes, restarts or leaves.
 */
#include "screens/QuitGame.h"

#include "core/LanguageKey.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "screens/ScreenServices.h"

BUBBLES_COMPONENT(QuitGame);

void QuitGame::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("dialogTitle", dialogTitle);
    v.Field("description", description);
    v.Field("hpDescription", hpDescription);
    v.Field("restartBtn", restartBtn);
    v.Field("state", state);
}

void QuitGame::OnShow() {
    Dialog::OnShow();
    level.Capture();
    const bool boss = ScreenServices::IsBossLevel();
    const bool snake = ScreenServices::IsSnakeLevelMode();
    SetLanguageSpriteText(dialogTitle.get(), LanguageKey::QUITGAME_TITLE);
    SetLanguageText(description.get(), LanguageKey::QUITGAME_DESCRIPTION, &fontSize);
    // A boss level takes precedence over a snake level; the winning-streak text is the fallback,
    // and the next line hides it when there is no streak to lose.
    SetLanguageText(hpDescription.get(), boss ? LanguageKey::BOSS_QUITTIPS : snake ? LanguageKey::SNAKELADDER_QUIT : LanguageKey::BLESSING_FAIL);
    if (hpDescription) hpDescription->gameObject()->SetActive(ScreenServices::HasWinningBuff() || boss || snake);
    if (restartBtn) restartBtn->SetActive(!boss && !snake);
}

void QuitGame::OnClick(eng::GameObject* clicked) {
    if (!clicked) return;
    // Kept in a member because the gate's callback carries only the dialog and OnButton reads the
    // name from here.
    button = clicked->name;
    Dialog::OnClick(clicked);
    if (!CanClick() || (button != "Exit" && button != "Restart" && button != "Home")) return;
    // The gate may answer later, so the callback checks that the dialog still exists.
    eng::Ref<QuitGame> self(this);
    LevelExit::AfterGate(button, [self] {
        if (self) self->OnButton();
    });
}

void QuitGame::OnButton() {
    if (button == "Exit") {
        Dismiss();
    } else if (button == "Restart") {
        level.ConfirmedRestart(*this, state);
    } else if (button == "Home") {
        Dismiss();
        // The abandon is counted and reported from the captured level before Leave is called.
        level.CountAbandon();
        ScreenServices::StatisticsFor103("bubble_game_quit", "", "1", level.Tab());
        LevelExit::Leave();
    }
}
