#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class SpriteAnimator;
class Text;
}  // namespace eng

class AnimationEvent;
class BallContainerMove;
class BallPanel;
class PhysicsBall;

// The draw: the winning numbers are made (or read back when drawn before), a drum of
// numbered balls tumbles while the reveal clip runs, and at the clip's event the matches are
// flagged and paid: nothing, a bomb, or the cash-reward service's coin event. The issue ends for
// the player only once the prize is settled, so leaving or a kill before that shows the same
// result again and pays once.
class PowerBallDrawDialog : public Dialog {
public:
    static constexpr const char* PATH = "PowerBallDrawDialog";
    static constexpr FontSize dateSize{36, 36, 36, 30};
    /// Game seconds the coin event may take before it counts as no reward.
    static constexpr double kMoneyTimeout = 10;
    static constexpr double kShowNumDelay = 3.5;
    static constexpr double kSkipAnimStart = 9;

    eng::Ref<eng::Image> title;
    eng::Ref<eng::Text> winningNumText, userNumText, jackPotText, moneyText, jackPotTipText;
    eng::Ref<BallPanel> winningNumPanel, userNumPanel;
    eng::Ref<eng::GameObject> ballsParent;
    std::vector<PhysicsBall*> balls;
    /// Digit pictures 0 to 9, a matched ball, a red drum ball.
    std::vector<std::string> numIcons;
    std::string ballFlagIcon, lastBallIcon;
    eng::Ref<AnimationEvent> numAnimationEvent, snakeAnimationEvent;
    bool skipAnim = false;
    std::vector<int> userSameBallIndex, winningSameBallIndex;
    eng::Ref<eng::GameObject> exitBtn;
    eng::Ref<BallContainerMove> moveController;
    std::deque<std::function<void()>> dialogs;

    /// The draw's result as it stands: matches, and whether the prize is settled.
    int matchCount() const { return int(userSameBallIndex.size()); }
    bool prizeSettled() const { return settled_; }
    bool moneyPending() const { return moneyPending_; }

    static PowerBallDrawDialog* Show();

    void Awake() override;
    void OnShow() override;
    void OnTranslucentShow() override;
    void OnBackPressed() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

    /// The clips' events: the drum turns red for the last ball; the reveal ends.
    void OnLastBallStart();
    void OnDrawEnd();
    /// The coin event's answer (a late one, after the time-out, is ignored).
    void OnMoneyGet(float value);

private:
    void InitParam();
    void InitBalls(const std::vector<int>& winning);
    void ChangeBalls(const std::vector<int>& winning);
    void PlayNums(float fromSeconds);
    void GetReward(int count);
    void Settle();
    void RunNextDialog();
    bool drawEnded_ = false;
    bool settled_ = false;
    bool moneyPending_ = false;
};
