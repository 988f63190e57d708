#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "events/GoldenEggActivity.h"

#include <functional>
#include <vector>

class AnimationEvent;
namespace eng {
class GameObject;
class Image;
class SpriteAnimator;
class Text;
}  // namespace eng

// One egg of the golden-egg dialog, on the object named by its number "1" to "9". A whole egg
// wobbles ("GoldenEgg1") and takes clicks; breaking plays the crack ("GoldenEgg2"), whose event
// frame calls OnEggBroken; a broken egg shows its shell ("GoldenEgg3") and reward and takes none.
class EggItem : public eng::Behaviour {
public:
    static constexpr int kRewardIcons = 5;

    eng::Ref<eng::Image> eggImage;
    eng::Ref<eng::GameObject> rewardObj;
    /// The first five children of rewardObj: the icons of reward types 1 to 5.
    std::vector<eng::Ref<eng::GameObject>> rewardTypes;
    eng::Ref<eng::Text> rewardValueText;
    eng::Ref<eng::SpriteAnimator> animator;
    eng::Ref<AnimationEvent> animEvent;
    /// False once this egg was broken in the dialog showing it (its shell is then already playing).
    bool needShowEgg = true;
    std::function<void()> OnEggBroken;

    void Awake() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

    void ShowEgg(const GoldenEggActivity::EggData& data);
    /// Plays the break of an egg whose reward is `data`, shown at once; `onBroken` runs at the event frame.
    void BreakEgg(const GoldenEggActivity::EggData& data, std::function<void()> onBroken);
    /// The break animation's event frame.
    void OnBreakEvent();
    /// Whether the egg takes clicks now.
    bool Clickable() const;

private:
    void Play(const char* state);
    void SetClickable(bool on);
};
