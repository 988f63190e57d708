#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <cstdint>
#include <string>
#include <vector>

class EggItem;
class GuideMask;
namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

// The golden egg's dialog: nine eggs, the hammers held, the event's and the set's countdowns, and the
// guided first break. A click on an egg "1" to "9" spends a hammer on it under the click lock; the
// reward is paid at the break animation's event frame, and the lock is released when its popup
// closes. The set is replaced when all nine are broken or its 8 hours ran out, never while a break
// is in flight.
class GoldenEggDialog : public Dialog {
public:
    static constexpr const char* PATH = "GoldenEggDialog";
    static constexpr TextSize tipTextSize{35, 35, 35, 0};
    static constexpr TextSize timerSize{36, 36, 33, 0};
    static constexpr double kFirstTickSeconds = 0.4;

    eng::Ref<eng::Image> title, descriptionTitle;
    eng::Ref<eng::Text> descriptionText, eventTimerText, refreshTimerText, hammerCountText, tipText;
    eng::Ref<eng::GameObject> eggParent;
    std::vector<eng::Ref<EggItem>> eggItems;
    eng::Ref<GuideMask> guideMask;
    eng::Ref<eng::GameObject> firstHitObj;

    bool needRefreshEgg = false;
    bool hitFirst = false;
    int64_t remainTime = 0, refreshTime = 0;
    int currentIndex = -1;

    static GoldenEggDialog* Show();
    /// " hh:mm:ss " (hours not wrapped), all 0 below one second.
    static std::string Clock(int64_t seconds);
    /// The egg of an object name "1" to "9" as 0 to 8; -1 for any other name.
    static int EggIndex(const std::string& name);

    /// From the click until the paid reward's popup has closed.
    bool BreakInFlight() const { return breakInFlight_; }

    void OnShow() override;
    void OnTranslucentShow() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnClick(eng::GameObject* clicked) override;
    void OnBackPressed() override;
    void Serialize(eng::FieldVisitor& v) override;

    /// One second of the countdowns.
    void CountdownStep();
    /// Replaces the set when due (its time ran out or all nine are broken), unless a break is in flight.
    void ReplacementCheck();

private:
    void Fill();
    void ShowEggs();
    void ShowEggItems();
    void SetUpGuide();
    void FirstBreakStep();
    void BreakClick(eng::GameObject* egg);
    void OnRewardDecided();
    void PayReward();
    void RewardSettled();
    void SetHammerText(int count);

    bool breakInFlight_ = false;
    bool rewardPaid_ = false;
};
