#pragma once
#include "engine/core/Ref.h"
#include "screens/SettingDialog.h"

// The pause menu of a level: the settings' switches, and "Resume", "Restart" (its confirmation) and
// "Home" (the quit confirmation). Boss levels and snake special levels cannot be restarted.
class GameSettingDialog : public SettingDialog {
public:
    eng::Ref<eng::GameObject> restartBtn;
    /// The board found on showing.
    eng::Ref<eng::Component> gameView;

    void OnShow() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;
};
