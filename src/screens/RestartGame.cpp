/*
 * Fills the restart confirmation and carries out its buttons. OnShow writes the texts and decides
 * on the warning line. OnClick stores the button's name and waits for the LevelExit gate, after
 * which OnButton acts on it.
 */
#include "screens/RestartGame.h"

#include "core/LanguageKey.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "screens/ScreenServices.h"

BUBBLES_COMPONENT(RestartGame);

void RestartGame::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("dialogTitle", dialogTitle);
    v.Field("description", description);
    v.Field("hpDescription", hpDescription);
}

void RestartGame::OnShow() {
    Dialog::OnShow();
    level.Capture();
    SetLanguageSpriteText(dialogTitle.get(), LanguageKey::RESTARTGAME_TITLE);
    SetLanguageText(description.get(), LanguageKey::RESTARTGAME_DESCRIPTION, &fontSize);
    SetLanguageText(hpDescription.get(), level.IsChallenge() ? LanguageKey::CHALLENGE_RESTRAT : LanguageKey::BLESSING_FAIL);
    // The line's text depends on the level kind, but it shows only while a winning streak runs.
    if (hpDescription) hpDescription->gameObject()->SetActive(ScreenServices::HasWinningBuff());
}

void RestartGame::OnClick(eng::GameObject* clicked) {
    if (!clicked) return;
    button = clicked->name;
    Dialog::OnClick(clicked);
    if (!CanClick() || (button != "Exit" && button != "Restart")) return;
    // The gate may finish after the dialog is gone, so the callback tests this reference before
    // using it.
    eng::Ref<RestartGame> self(this);
    LevelExit::AfterGate(button, [self] {
        if (self) self->OnButton();
    });
}

void RestartGame::OnButton() {
    if (button == "Exit") Dismiss();
    // The restart confirmation always replays on the board.
    else if (button == "Restart") level.ConfirmedRestart(*this, false);
}
