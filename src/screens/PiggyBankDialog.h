#pragma once
#include "core/FontSize.h"
#include "engine/core/Ref.h"
#include "services/IAPManager.h"
#include "ui/Dialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class SpriteAnimator;
class Text;
}  // namespace eng

// The piggy-bank dialog, the scene layer "PiggyBankDialog": the unlock page the first time, the filling
// page while the bank fills, and the full page whose "Buy" breaks the bank, for free at bank level 1 and
// by a purchase above it (a one-time two-hour discount at bank level 2 from position 41). A break pays
// the bank's capacity in the frame of the level-up; the pig's "Pig1" clip and the popup only show it.
class PiggyBankDialog : public Dialog {
public:
    /// Where the dialog was opened from, for its statistics: 1 the fill passed half, 2 passed 80 %,
    /// 3 the bank became full, 4 a repeat opening while full, 5 the complete window's bank button,
    /// 6 the map's bank button.
    static inline int typeOfEnter = 0;
    static constexpr int kDiscountSeconds = 7200;
    static constexpr int kDiscountPosition = 41;
    static constexpr int kDiscountBankLevel = 2;
    /// The statistics level reported while the discount is shown.
    static constexpr int kDiscountStatisticsLevel = 5;
    static constexpr double kBreakSeconds = 0.5, kCloseSeconds = 1.5;
    static constexpr const char* kDiscountPrice = "1.99";
    static constexpr FontSize normalSize{36, 36, 32, 0};

    // Set on the template.
    eng::Ref<eng::GameObject> unlockContent, normalContent, fullContent;
    eng::Ref<eng::Image> title, unlockTitle, listTitle;
    eng::Ref<eng::Text> unlockText1, unlockText2, normalText, levelText, fullText, hammerText;
    eng::Ref<eng::GameObject> buyBtn;
    eng::Ref<eng::Text> buyBtnText, discountTimerText;
    std::vector<eng::Ref<eng::Text>> bankJewelTexts;  ///< taken from bankJewelObjects when created
    std::vector<eng::Ref<eng::GameObject>> bankJewelObjects;
    std::vector<eng::Ref<eng::GameObject>> piggyContainers;
    eng::Ref<eng::GameObject> piggyObj;
    std::vector<eng::Ref<eng::GameObject>> piggyBanks;
    eng::Ref<eng::GameObject> coinEffect;

    /// The pages in order: unlock, filling, full.
    std::vector<eng::GameObject*> contents;

    // State of the showing.
    bool needBuy = false;
    bool canBuy = false;
    int bankLevel = 0;
    int levelOrder = 0;
    int currentLevel = 0;
    int64_t remainTime = 0;
    bool discountState = false;
    eng::Ref<eng::GameObject> currentPiggyBank;
    eng::Ref<eng::SpriteAnimator> currentPiggyBankAnimator;
    eng::Ref<eng::Text> currentbBankJewelText;

    /// The price text of a bank level on the buy button: "Break" up to level 1, then "3.99", "6.99", "9.99".
    static std::string PriceText(int bankLevel);
    /// The page shown: 0 unlock, 1 filling, 2 full.
    int Page() const;

    void Awake() override;
    void OnShow() override;
    void OnTranslucentShow() override;
    void OnDisable() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void ShowPage(int page);
    void ResetDiscount();
    void CheckDiscount();
    void DiscountTick();
    int StatisticsLevel() const;
    std::string LevelText() const;
    void Buy();
    void OnBought(const IAPManager::PurchaseDetails* purchase);
    void Break();
    void OnCoinEffect();
};
