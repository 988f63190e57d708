#pragma once
#include "core/FontSize.h"
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Image;
class ParticleSystem;
class Text;
}  // namespace eng

// The winning streak's dialog: the three steps of the buff with the marker on the player's step,
// the lit arrow up to it, and the event's countdown.
class WinningStreakDialog : public Dialog {
public:
    static constexpr const char* PATH = "WinningStreakDialog";
    static constexpr double kDelayShow = 0.3;
    static constexpr int kSortingRaise = 100;
    static constexpr FontSize descriptionSize{36, 36, 32, 0};
    static constexpr FontSize timerSize{36, 36, 25, 0};
    static constexpr const char* kCountDown = "WinningCountDown";

    eng::Ref<eng::Image> title;
    eng::Ref<eng::Text> description, descriptionTime;
    /// The marker, moved onto the player's step.
    eng::Ref<eng::GameObject> owlPos;
    std::vector<eng::Ref<eng::GameObject>> posObj;
    /// The three arrows, each carrying a TwoImageButton.
    std::vector<eng::Ref<eng::GameObject>> arrows;
    /// Containers whose particle systems pop in with the fire bubbles.
    std::vector<eng::Ref<eng::GameObject>> parents;
    std::vector<eng::Ref<eng::GameObject>> fireBubbles;
    std::vector<eng::Ref<eng::ParticleSystem>> particles;
    int64_t remainTime = 0;

    /// Adds the dialog; null (logged) when it cannot be shown.
    static WinningStreakDialog* Show();
    /// The step of a streak: -1 for none, then 0, 1 and 2 from three wins on.
    static int StepOf(int streak);

    void OnClick(eng::GameObject* clicked) override;
    void OnDisable() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void Init();
    void CountDown();
};
