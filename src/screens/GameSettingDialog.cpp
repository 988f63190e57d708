/*
 * Adds the pause menu's own buttons to the settings window. An accepted click takes the click
 * lock, goes to SettingDialog first and is then matched by name.
 */
#include "screens/GameSettingDialog.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "screens/ScreenServices.h"
#include "ui/LayerDef.h"

BUBBLES_COMPONENT(GameSettingDialog);

void GameSettingDialog::Serialize(eng::FieldVisitor& v) {
    SettingDialog::Serialize(v);
    v.Field("restartBtn", restartBtn);
}

void GameSettingDialog::OnShow() {
    SettingDialog::OnShow();
    ReleaseControl();
    gameView = ScreenServices::FindBoard();
    if (restartBtn) restartBtn->SetActive(!ScreenServices::IsBossLevel() && !ScreenServices::IsSnakeLevelMode());
}

void GameSettingDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick() || !CanClickButton()) return;
    GetControl();
    SettingDialog::OnClick(clicked);
    const std::string& n = clicked->name;
    if (n == "Resume") {
        Dismiss();
    } else if (n == "Restart") {
        // Dismissed before the push, so the confirmation does not stack on this menu.
        Dismiss();
        PushLayer(LayerDef::LAYER_RESTARTGAMEDIALOG);
    } else if (n == "Home") {
        Dismiss();
        PushLayer(LayerDef::LAYER_QUITGAMEDIALOG);
    } else {
        // Clicks not handled here leave the menu open, so the lock must be given back or later
        // clicks would be refused.
        ReleaseControl();
    }
}
