#include "StoreFixture.h"

#include "engine/core/SceneLoader.h"
#include "screens/PackGetDialog.h"
#include "screens/RecommendItem.h"

namespace {

using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

// The banner from its template on the map, over the real store layer and the purchase stand-in.
class RecommendItemTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        Build();
        eng::GameObject* g = eng::SceneLoader::Instantiate("Layers/Prefab/Offer/RecommendItem", gm->GetLayer("Map")->gameObject());
        ASSERT_NE(g, nullptr);
        banner = g->GetComponent<RecommendItem>();
        ASSERT_NE(banner, nullptr);
        Frames(1);
    }
    /// The offers of `n` showings in a row.
    Ints Rotation(int n) {
        Ints out;
        for (int i = 0; i < n; i++) {
            banner->Show();
            out.push_back(banner->itemIndex);
        }
        return out;
    }
    /// Which view shows: 0 no-ads, 1 pack, 2 coins; -1 none.
    int View() const {
        for (size_t i = 0; i < banner->items.size(); i++)
            if (banner->items[i] && banner->items[i]->activeSelf()) return int(i);
        return -1;
    }
    std::string TextOf(const std::string& path) const {
        eng::GameObject* g = banner->gameObject()->Find(path);
        return g && g->activeInHierarchy() ? g->GetComponent<eng::Text>()->text : "<hidden>";
    }
    /// Buys the shown offer and lets the store answer; how often the end action ran.
    int BuyShown() {
        int ends = 0;
        banner->BuyItem([&ends] { ends++; });
        Run(2);
        return ends;
    }
    RecommendItem* banner = nullptr;
};

TEST_F(RecommendItemTest, OffersRotateOverWhatMayStillBeBought) {
    struct Case {
        const char* what;
        bool halloween, christmas;
        std::vector<const char*> flags;
        Ints list;
    };
    const Case cases[] = {
        {"nothing bought", false, false, {}, {0, 1, 2}},
        {"no-ads and starter bought", false, false, {"no_ads_flag", "pack1_buy"}, {2}},
        {"halloween", true, false, {}, {0, 3, 4, 2}},
        {"halloween, daily pack bought today", true, false, {"pack3_buy"}, {0, 3, 2}},
        {"christmas", false, true, {"no_ads_flag"}, {5, 6, 2}},
        {"christmas, both bought", false, true, {"christmas_pack1_buy", "christmas_pack2_buy"}, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Variant(c.halloween, c.christmas, c.flags);
        EXPECT_EQ(banner->GetItemIndexs(), c.list);
        banner->currentIndex = 0;
        Ints twice = c.list;
        twice.insert(twice.end(), c.list.begin(), c.list.end());
        EXPECT_EQ(Rotation(int(twice.size())), twice);
    }
    // The daily pack returns the next date; the Christmas pack stays bought.
    today = "03/15/2024";
    EXPECT_EQ(banner->GetItemIndexs(), (Ints{0, 6, 2}));
}

TEST_F(RecommendItemTest, EachOfferShowsItsViewGoodsAndPriceAndReportsItsNumber) {
    struct Case {
        int offer, view;
        std::string price, coins, bomb, beam, shuriken, potion;
    };
    const std::string h = "<hidden>";
    const Case cases[] = {
        {0, 0, "1.99", h, h, h, h, h},          {1, 1, "9.99", "200", "*2", "*2", h, h},     {2, 2, "2.99", h, h, h, h, h},
        {3, 1, "9.99", "200", "*4", "*4", h, h}, {4, 1, "2.99", "50", "*1", "*1", h, h},     {5, 1, "9.99", "200", h, h, "*2", "*2"},
        {6, 1, "2.99", "50", h, h, "*2", h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        banner->ShowItem(c.offer);
        EXPECT_EQ(View(), c.view);
        EXPECT_EQ(TextOf("Buy/Price"), c.price);
        if (c.view == 1) {
            EXPECT_EQ(TextOf("PackView/Coin/Text"), c.coins);
            EXPECT_EQ(TextOf("PackView/Bomb/Text"), c.bomb);
            EXPECT_EQ(TextOf("PackView/Beam/Text"), c.beam);
            EXPECT_EQ(TextOf("PackView/Shuriken/Text"), c.shuriken);
            EXPECT_EQ(TextOf("PackView/Potion/Text"), c.potion);
        }
    }
    EXPECT_EQ(TextOf("NoAdsView/Tip"), "<hidden>");
    banner->ShowItem(0);
    EXPECT_EQ(TextOf("NoAdsView/Tip"), L("Store_Noads"));
    EXPECT_EQ(Stats("bubble_banner_show"), (Strings{"1||", "2||", "3||", "4||", "5||", "6||", "7||", "1||"}));
}

TEST_F(RecommendItemTest, AnOfferOutsideTheTableShowsNothingAndBuysNothing) {
    banner->ShowItem(7);
    EXPECT_EQ(View(), -1);
    EXPECT_EQ(BuyShown(), 1);
    EXPECT_TRUE(Bought().empty());
    EXPECT_TRUE(Stats("bubble_banner_show").empty());
}

TEST_F(RecommendItemTest, BuyingAnOfferGrantsItsGoods) {
    // No-ads: the banner ad goes at once and the offer leaves the list.
    banner->ShowItem(RecommendItem::NoAds);
    EXPECT_EQ(BuyShown(), 1);
    EXPECT_EQ(bannerHidden, 1);
    EXPECT_EQ(banner->GetItemIndexs(), (Ints{1, 2}));
    EXPECT_FALSE(banner->gameObject()->activeSelf());
    // Coins: 50 with the coin popup, no summary.
    banner->ShowItem(RecommendItem::Coins);
    EXPECT_EQ(BuyShown(), 1);
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(dynamic_cast<PackGetDialog*>(gm->GetCurrentLayer()), nullptr);
    // The starter pack: 200 coins and the boosters into the stock, the summary, and no more offered.
    banner->ShowItem(RecommendItem::StarterPack);
    EXPECT_EQ(BuyShown(), 1);
    EXPECT_EQ(Coins(), 250);
    EXPECT_EQ(stock, (std::map<std::string, int>{{"bomb", 2}, {"beam", 2}}));
    EXPECT_NE(dynamic_cast<PackGetDialog*>(gm->GetCurrentLayer()), nullptr);
    EXPECT_EQ(banner->GetItemIndexs(), Ints{2});
    EXPECT_EQ(bannerHidden, 1);  // the spend passed 4.99 with the ads already off
    EXPECT_EQ(Stats("bubble_banner_buy"), (Strings{"1||", "3||", "2||"}));
    EXPECT_EQ(Bought(), (Strings{"orbalin.pro.free.noads", "orbalin.pro.free.iap2", "com.orbalin.free.pack1"}));
}

// Whatever way a purchase ends, the end action runs once: the window's click lock is always freed.
TEST_F(RecommendItemTest, EveryOutcomeRunsTheEndActionOnce) {
    struct Case {
        const char* what;
        const char* settings;  // standins.json
        const char* mode;
        int coins;
    };
    const Case cases[] = {
        {"store not ready", R"({"purchase": {"initialize": false}})", "approve", 0},
        {"product not sold now", R"({"purchase": {"unavailable": ["orbalin.pro.free.iap2"]}})", "approve", 0},
        {"cancelled", "{}", "decline", 0},
        {"refused", "{}", "fail", 0},
        {"paid", "{}", "approve", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::PlayerPrefs::DeleteAll();
        dir.Write("standins.json", c.settings);
        StartStore({{"purchase", c.mode}});
        banner->ShowItem(RecommendItem::Coins);
        EXPECT_EQ(BuyShown(), 1);
        EXPECT_EQ(Coins(), c.coins);
        EXPECT_EQ(banner->gameObject()->activeSelf(), c.coins == 0);
        BackToMap();
    }
}

}  // namespace
