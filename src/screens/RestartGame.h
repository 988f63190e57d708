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

// The restart confirmation of the pause menu: "Restart" replays the level on its board (a lost streak
// warned about), "Exit" goes back to the level.
class RestartGame : public Dialog {
public:
    static constexpr FontSize fontSize{50, 50, 35, 0};

    eng::Ref<eng::Image> dialogTitle;
    eng::Ref<eng::Text> description;
    /// The warning line.
    eng::Ref<eng::Text> hpDescription;

    LevelExit level;
    std::string button;

    void OnShow() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void OnButton();
};
