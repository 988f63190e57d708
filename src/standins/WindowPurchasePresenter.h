#pragma once
#include "engine/core/Ref.h"
#include "standins/PurchasePresenter.h"

#include <functional>
#include <string>

namespace eng {
class GameObject;
}

namespace standins {

// How a purchase is confirmed in a window: a card above everything, which swallows every touch,
// with the product and its price and the buttons Buy (approve) and Cancel (decline). Installed at
// start-up when the runner opens a window; if the card's template cannot be loaded, the configured
// outcome of the base class answers instead.
class WindowPurchasePresenter : public PurchasePresenter {
public:
    static constexpr const char* kCardTemplate = "Layers/Prefab/Standins/PurchaseCard";
    /// The price text of a product ("$0.99"); empty when it has none.
    using PriceText = std::function<std::string(const std::string& productId)>;

    /// Where cards read prices (the store stand-in knows none; the game knows its own). Without one,
    /// or for an empty text, the card shows no price.
    static void SetPriceText(PriceText fn);

    void Confirm(const Request& request, std::function<void(bool approved)> answer) override;

    /// The card while it waits for an answer, else null.
    eng::GameObject* card() const;

private:
    eng::Ref<eng::GameObject> card_;
};

}  // namespace standins
