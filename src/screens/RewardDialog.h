#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

// The coin popup that every coin grant with a dialog opens (the coins are already stored by the
// caller), and four fixed tips. A coin grant may offer one rewarded video that pays the amount again.
class RewardDialog : public Dialog {
public:
    static constexpr const char* PATH = "RewardDialog";
    // Tip types.
    static constexpr int kCoins = 0, kDeveloping = 1, kAdsNotReady = 2, kNewReward = 3, kCashLoading = 4;
    static constexpr FontSize infoSize{50, 50, 0, 0};
    static constexpr float kCoinEffectDelay = 0.3f;

    // Template objects.
    eng::Ref<eng::Text> m_Info;
    eng::Ref<eng::GameObject> btnOK;
    eng::Ref<eng::GameObject> btnClose;
    /// The group holding "btn_video".
    eng::Ref<eng::GameObject> videoBtns;
    /// Sprite paths: [0] coins, [1] developing, [2] no ads / loading, [3] new reward, [4] its second picture.
    std::vector<std::string> tipImgs;
    eng::Ref<eng::Image> tipImage;
    eng::Ref<eng::Image> tipImage2;
    eng::Ref<eng::GameObject> coinEffect;
    /// The text under btnOK, found when the dialog is filled.
    eng::Ref<eng::Text> okText;

    int currentCoinNum = 0;
    int currentCoinTipType = 0;
    bool currentNeedVideo = false;
    int levelOrder = 0;
    int currentLevel = 0;

    /// Adds the popup on top of the layer stack showing `coinsNum` coins (type 0) or a tip (types 1 to 4),
    /// with a double-coins video offer when `needVideo`. Null (logged) when it cannot be shown.
    static RewardDialog* Show(int coinsNum, int coinTipType, bool needVideo);

    void OnShow() override;
    void OnTranslucentShow() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void Fill();
    void ShowCoinEffectLater();
    void OnVideoFinished();
};
