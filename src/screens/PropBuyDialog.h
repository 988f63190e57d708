#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "screens/LevelExit.h"
#include "ui/Dialog.h"

#include <string>
#include <vector>

namespace eng {
class Image;
class Text;
}  // namespace eng

// The in-level offer of one shuriken or one potion: the pushed Message's `arg1` is the offer
// (0 shuriken, 1 potion) and `arg2` the price in coins. Any other offer, or a price of 0 or below, is
// refused: the dialog closes without a purchase.
class PropBuyDialog : public Dialog {
public:
    static constexpr const char* PATH = "PropBuyDialog";
    static constexpr int kShuriken = 0, kPotion = 1;
    /// Launcher booster kind of offer 0; the potion is the next one.
    static constexpr int kFirstBoosterKind = 2;
    static constexpr int kEnterPageBase = 11;
    /// Statistics object of offer 0 ("3"); the potion is the next one.
    static constexpr int kStatisticsObjectBase = 3;

    eng::Ref<eng::Image> titleImg;
    eng::Ref<eng::Image> descriptionTitleImg;
    eng::Ref<eng::Text> descriptionText;
    eng::Ref<eng::Text> priceText;
    /// The offer's picture: one sprite path and one size per offer.
    eng::Ref<eng::Image> bubbleImg;
    std::vector<std::string> bubbleImages;
    std::vector<eng::Vec2> bubbleImgSize;

    int type = kShuriken;
    int price = 0;
    LevelExit level;

    void OnShow() override;
    void OnTranslucentShow() override;
    bool HandleMessage(const Message& msg) override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void Buy();
};
