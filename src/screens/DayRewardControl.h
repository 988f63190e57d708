#pragma once
#include "core/FontSize.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

// One day cell of the daily-reward dialog; its object name is its day number "1" to "7".
class DayRewardControl : public eng::Behaviour {
public:
    static constexpr int kClaimed = 0, kClaimable = 1, kWaiting = 2;
    static constexpr FontSize numSize{35, 35, 0, 0};
    static constexpr FontSize day7NumSize{35, 35, 30, 0};
    static constexpr FontSize collectBtnSize{43, 43, 30, 0};

    eng::Ref<eng::GameObject> collectBtn, collectedTag, collectBtn1;
    /// Pictures of the icon: 0 coins, 1 the day-7 prize.
    std::vector<std::string> imgs;

    /// The day read from the object name; 0 when it is no number from 1 to 7.
    int Day() const;
    /// 0 claimed, 1 claimable, 2 waiting: exactly one of the three objects shows; other values change nothing.
    void Show(int type);
    int shownState() const { return state_; }

    void Awake() override;
    void OnEnable() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    eng::Image* icon = nullptr;
    eng::Text* num = nullptr;
    eng::Image* dayImage = nullptr;
    std::vector<eng::Text*> texts;
    int state_ = -1;
};
