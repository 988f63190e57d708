#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class GameObject;
class SpriteAnimator;
}  // namespace eng

// The rainbow launcher skin's counter: ten balls (the animator object's children) that light one per
// plain shot, and the animation that plays when the tenth brings a rainbow bubble.
class LauncherRainbowController : public eng::Behaviour {
public:
    static constexpr const char* kAllRainbowState = "AllRainbow";

    eng::Ref<eng::SpriteAnimator> allRainbowAnimator;
    std::vector<eng::Ref<eng::GameObject>> tipBalls;

    void Awake() override;
    void Serialize(eng::FieldVisitor& v) override;

    /// Turns the animator off and hides every ball.
    void HideBalls();
    /// Lights ball i; an index outside the balls is logged.
    void ShowBall(int i);
    /// The animator on, playing the full-counter animation from its start.
    void PlayFullAnim();
    /// Balls lit now.
    int litBalls() const;
};
