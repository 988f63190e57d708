#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <functional>
#include <string>

namespace eng {
class GameObject;
class SpriteAnimator;
class Text;
}  // namespace eng

// The treasure chest that plays a granted cash or coin reward of the cash-reward SDK and closes
// itself: coins close after 3 s; cash shows its texts at 1.5 s, the refreshed balance at 3 s and
// closes at 4 s. The close pops only this dialog: while another layer is above it or a transition
// runs it tries again every frame.
class TamberRewardAniDialog : public Dialog {
public:
    static constexpr const char* PREFAB_PATH = "Layers/Prefab/Dialogs/TamberRewardAniDialog";
    static constexpr int kTypeCash = 1;
    static constexpr int kTypeCoin = 2;
    static constexpr double kCoinCloseSeconds = 3;
    static constexpr double kCashTextsSeconds = 1.5;
    static constexpr double kCashRefreshSeconds = 3;
    static constexpr double kCashCloseSeconds = 4;

    int RewardType = 0;
    std::string RewardText;
    float OriginCash = 0;
    /// The deferred start, kept until the dialog is shown.
    std::function<void()> OnShowAction;

    eng::Ref<eng::GameObject> MoneyIcon;
    eng::Ref<eng::Text> MoneyTextInMoneyIcon;
    eng::Ref<eng::Text> MoneyTextInTreasure;
    eng::Ref<eng::Text> CoinTextInTreasure;
    eng::Ref<eng::Text> Des;
    eng::Ref<eng::Text> DollarText;
    eng::Ref<eng::SpriteAnimator> AnimatorRef;

    /// Adds the template (not cached) and plays the reward: type 1 cash (text = the granted
    /// amount, origin = the balance before it), 2 coins. Null (logged) when it cannot be shown.
    static TamberRewardAniDialog* Show(int rewardType, const std::string& rewardText, float originCash);

    void OnShow() override;
    void Update() override;
    void Serialize(eng::FieldVisitor& v) override;
    /// True from the timed close until this dialog has been popped.
    bool closing() const { return closePending; }

private:
    void StartDisplay();
    void Close();
    bool closePending = false;
};
