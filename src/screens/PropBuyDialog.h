#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <vector>

namespace eng {
class GameObject;
class Text;
}  // namespace eng

// The in-level offer of one shuriken or one potion: the pushed Message's `arg1` is the offer
// (0 shuriken, 1 potion) and `arg2` the price in coins.
class PropBuyDialog : public Dialog {
public:
    static constexpr const char* PATH = "PropBuyDialog";
    static constexpr int kShuriken = 0, kPotion = 1;
    /// Launcher booster kind of offer 0; the potion is the next one.
    static constexpr int kFirstBoosterKind = 2;
    static constexpr int kEnterPageBase = 11;

    eng::Ref<eng::Text> priceText;
    /// One picture per offer, by offer; only the offer's own shows.
    std::vector<eng::Ref<eng::GameObject>> bubbleImages;

    int type = kShuriken;
    int price = 0;

    void OnShow() override;
    void OnTranslucentShow() override;
    bool HandleMessage(const Message& msg) override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;
};
