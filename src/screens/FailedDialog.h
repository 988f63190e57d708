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

// The failed window, after the player declined the extra moves of a lost level: the failure, a hint
// to upgrade the skill bubbles, and "Restart", "Exit" and "Skill", each behind the interstitial gate.
class FailedDialog : public Dialog {
public:
    static constexpr FontSize skillDescriptionSize{32, 32, 27, 30};
    /// The grade of a skill bubble at the top.
    static constexpr int kTopGrade = 3;

    eng::Ref<eng::GameObject> restartBtn;
    /// The skill upgrade hint with the "Skill" button.
    eng::Ref<eng::GameObject> skillTips;
    eng::Ref<eng::Image> dialogTitle;
    eng::Ref<eng::Image> description;
    eng::Ref<eng::Text> skillDescription;
    /// Restarts go through the loading layer instead of replaying on the board.
    bool state = false;

    LevelExit level;
    /// The button last clicked.
    std::string button;

    /// The hint shows unless no skill bubble has a grade or all three are at the top.
    static bool ShowsSkillHint(int grade0, int grade1, int grade2);

    void OnShow() override;
    void OnTranslucentShow() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void OnButton();
};
