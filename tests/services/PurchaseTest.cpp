#include "ServicesFixture.h"
#include "core/PrefsKeyDef.h"
#include "standins/InAppStore.h"

namespace {
using services_test::ServicesFixture;
using standins::InAppStore;
using IDs = GameIAPManager::IDs;

class PurchaseTest : public ServicesFixture {
protected:
    GameIAPManager* StartStore() {
        GameIAPManager* store = GameIAPManager::Instance();
        store->Init();
        Run(1);  // the purchase service answers its initialisation
        return store;
    }
};

TEST_F(PurchaseTest, CatalogueHoldsTwentyTwoProductsInOrderWithOnlyNoAdsKept) {
    GameIAPManager* store = StartStore();
    const std::vector<std::string> expected{
        "orbalin.pro.free.iap1",           "orbalin.pro.free.iap2",     "orbalin.pro.free.iap3",
        "orbalin.pro.free.iap4",           "orbalin.pro.free.iap5",     "orbalin.pro.free.iap6",
        "orbalin.pro.free.bank0",          "orbalin.pro.free.bank0.sp", "orbalin.pro.free.bank1",
        "orbalin.pro.free.bank1.sp",       "orbalin.pro.free.bank2",    "orbalin.pro.free.bank2.sp",
        "orbalin.pro.free.bank3",          "orbalin.pro.free.bank3.sp", "orbalin.pro.free.pack2",
        "orbalin.pro.free.pack3",          "orbalin.pro.free.christmas.pack1", "orbalin.pro.free.socks1",
        "orbalin.pro.free.christmas.pack2", "orbalin.pro.free.socks2",  "com.orbalin.free.pack1",
        "orbalin.pro.free.noads"};
    EXPECT_EQ(store->iapIds, expected);

    ASSERT_TRUE(IAPManager::Instance()->IsInitialized());
    // The service was registered with the same list, in the same order.
    const auto registered = Calls("IAP", "Initialize");
    ASSERT_EQ(registered.size(), 1u);
    ASSERT_EQ(registered[0]["products"].size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        SCOPED_TRACE(expected[i]);
        auto product = InAppStore::Get().FindProduct(expected[i]);
        ASSERT_TRUE(product.has_value());
        EXPECT_EQ(product->kind, expected[i] == IDs::NoAds ? InAppStore::ProductKind::NonConsumable : InAppStore::ProductKind::Consumable);
    }
}

TEST_F(PurchaseTest, BuysReachTheStoreByTheirProductIds) {
    GameIAPManager* store = StartStore();
    int granted = 0;
    auto grant = [&](const IAPManager::PurchaseDetails*) { granted++; };
    store->BuyCoin("3", grant, nullptr);
    Run(2);
    store->BuyChristmasPack("2", grant, nullptr);
    Run(2);
    store->BuyPiggyBank(2, grant, nullptr);
    Run(2);
    std::vector<std::string> bought;
    for (auto& a : Calls("IAP", "InitiatePurchase")) bought.push_back(a["productId"].get<std::string>());
    EXPECT_EQ(bought, (std::vector<std::string>{"orbalin.pro.free.iap3", "orbalin.pro.free.christmas.pack2", "orbalin.pro.free.bank2"}));
    EXPECT_EQ(granted, 3);
    // Per purchase: "j005"/0 when handed over, then "j005"/1 and "p001"/1 on success.
    std::vector<std::pair<std::string, int>> records;
    for (auto& a : Stats("upload59Statistics")) records.emplace_back(a["operationCode"].get<std::string>(), a["result"].get<int>());
    ASSERT_EQ(records.size(), 9u);
    EXPECT_EQ(records[0], (std::pair<std::string, int>{"j005", 0}));
    EXPECT_EQ(records[1], (std::pair<std::string, int>{"j005", 1}));
    EXPECT_EQ(records[2], (std::pair<std::string, int>{"p001", 1}));
}

TEST_F(PurchaseTest, RestoredNoAdsSetsTheFlagWithoutAnyBuyer) {
    GameIAPManager* store = StartStore();
    store->BuyTool([](const IAPManager::PurchaseDetails*) {}, nullptr);
    Run(2);
    Fresh();  // a new install run over the same store account
    store = StartStore();  // the owned no-ads product is not handed over again by itself
    EXPECT_FALSE(GameAdsController::IsNoAdsValid());
    bool restored = false;
    store->Restore([&](bool ok) { restored = ok; });
    Run(2);
    EXPECT_TRUE(restored);
    EXPECT_TRUE(GameAdsController::IsNoAdsValid());
    EXPECT_TRUE(Stats("upload59Statistics").empty());
}

TEST_F(PurchaseTest, BuyBeforeTheStoreIsReadyOpensTheTipAndRunsNoCallback) {
    GameIAPManager* store = GameIAPManager::Instance();
    store->Init();
    int tips = 0, callbacks = 0;
    GameIAPManager::showInitialFailTip = [&] { tips++; };
    store->BuyCoin("1", [&](const IAPManager::PurchaseDetails*) { callbacks++; }, [&] { callbacks++; });
    Run(2);
    EXPECT_EQ(tips, 1);
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(Stats("upload59Statistics").empty());
}

}  // namespace
