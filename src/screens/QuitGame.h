#pragma once
#include "core/FontSize.h"
#include "engine/core/Ref.h"
#include "screens/LevelExit.h"
#include "ui/Dialog.h"

#include <string>

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

// The quit confirmation of the pause menu: "Home" leaves the level (a lost streak, boss run or snake
// run warned about), "Restart" replays it, "Exit" goes back to it.
class QuitGame : public Dialog {
public:
    static constexpr FontSize fontSize{50, 50, 43, 0};

    eng::Ref<eng::Image> dialogTitle;
    eng::Ref<eng::Text> description;
    /// The warning line.
    eng::Ref<eng::Text> hpDescription;
    eng::Ref<eng::GameObject> restartBtn;
    /// Restarts go through the loading layer instead of replaying on the board.
    bool state = false;

    LevelExit level;
    std::string button;

    void OnShow() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void OnButton();
};
