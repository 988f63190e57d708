#pragma once
#include "core/FontSize.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

// The offer banner of the level complete window: one real-money offer at a time, in rotation over
// what the player may still buy (no-ads, the starter pack, the holiday packs of the build's variant,
// always a small coin pack). It buys through the store layer and grants the goods itself.
class RecommendItem : public eng::Behaviour {
public:
    static constexpr int kOffers = 7;
    enum Offer { NoAds = 0, StarterPack = 1, Coins = 2, HalloweenPack = 3, HalloweenDailyPack = 4, ChristmasPack = 5, ChristmasDailyPack = 6 };
    static constexpr int kCoinOffer = 50;

    // Set on the template.
    /// The views, by item type: 0 no-ads, 1 pack, 2 coins.
    std::vector<eng::Ref<eng::GameObject>> items;
    eng::Ref<eng::Text> coinText, bombText, beamText, shurikenText, potionText;
    eng::Ref<eng::Image> packIcon;
    /// The pack sprites, by pack icon.
    std::vector<std::string> packIcons;
    eng::Ref<eng::Text> noAdsTip;
    eng::Ref<eng::Text> price;

    // State.
    std::vector<int> itemIndexs;
    /// The rotation counter, kept for the window's life.
    int currentIndex = 0;
    /// The offer shown; -1 for none.
    int itemIndex = -1;
    std::function<void()> OnBuyItemEnd;
    static constexpr FontSize noAdsTipSize{50, 50, 35, 0};

    /// Item type of an offer: 0 no-ads view, 1 pack view, 2 coin view; -1 outside 0 to 6.
    static int ItemType(int offer);
    /// The store pack type of a pack offer ("1" to "5"), "" for the others.
    static std::string PackType(int offer);
    /// Pack sprite of a pack offer: 0 starter, 1 Halloween, 2 Christmas.
    static int PackIcon(int offer);

    /// The offers the player may still buy, in their fixed order; never empty.
    std::vector<int> GetItemIndexs() const;
    /// Rebuilds the list and shows the next offer in rotation.
    void Show();
    /// Shows one offer: its view, goods and price, and the show statistic; an offer outside 0 to 6
    /// shows no view (logged).
    void ShowItem(int offer);
    /// Buys the shown offer; `onEnd` runs when the purchase ends, whichever way.
    void BuyItem(std::function<void()> onEnd);

    void Serialize(eng::FieldVisitor& v) override;

private:
    void Grant(int offer);
    void EndBuy();
};
