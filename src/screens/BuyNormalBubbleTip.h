#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/Message.h"

namespace eng {
class GameObject;
}

// The +10-moves button of the level screen: it appears once per level attempt when 10 moves are left
// and opens the buy-moves dialog with the +10 offer.
class BuyNormalBubbleTip : public eng::Behaviour {
public:
    static constexpr int kOffer = 2;
    static constexpr int kPrice = 13;
    static constexpr const char* kText = "Get +10 extra moves";

    /// The level screen's button, set when it is created.
    static inline BuyNormalBubbleTip* Instance = nullptr;

    /// The object shown and hidden; empty uses this component's own object.
    eng::Ref<eng::GameObject> button;
    /// The button may still appear in this attempt.
    bool needShowBtn = true;

    /// Shows the button of Instance, once until it is re-armed.
    static void ShowBuyButton();
    /// Hides it; with `reset` it may appear again.
    static void HideBuyButton(bool reset);
    /// The click: statistics, then "BubbleBuyDialog" with the +10 offer.
    void GoToBuyDialog();

    void Awake() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    eng::GameObject* Target() const;
    Message msg;
};
