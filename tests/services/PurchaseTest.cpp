#include "ServicesFixture.h"
#include "core/PrefsKeyDef.h"
#include "standins/InAppStore.h"

#include <fstream>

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

// Before the store is ready the tip opens and the buyer hears of the failure once (a waiting buyer,
// like the offer banner's click lock, must not stay locked); nothing reaches the statistics.
TEST_F(PurchaseTest, BuyBeforeTheStoreIsReadyOpensTheTipAndFailsOnce) {
    GameIAPManager* store = GameIAPManager::Instance();
    store->Init();
    int tips = 0, successes = 0, failures = 0;
    GameIAPManager::showInitialFailTip = [&] { tips++; };
    store->BuyCoin("1", [&](const IAPManager::PurchaseDetails*) { successes++; }, [&] { failures++; });
    Run(2);
    EXPECT_EQ(tips, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(Stats("upload59Statistics").empty());
}

// A product the store does not sell now: "j005"/0, the fail callback once, and nothing of the buy is
// kept for a later delivery.
TEST_F(PurchaseTest, UnavailableProductFailsOnceAndKeepsNothingOfTheBuy) {
    dir.Write("standins.json", R"({"purchase": {"unavailable": ["orbalin.pro.free.iap1"]}})");
    Fresh();
    GameIAPManager* store = StartStore();
    int successes = 0, failures = 0;
    store->BuyCoin("1", [&](const IAPManager::PurchaseDetails*) { successes++; }, [&] { failures++; });
    EXPECT_EQ(failures, 1);
    Run(2);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    IAPManager* iap = IAPManager::Instance();
    EXPECT_FALSE(iap->IsPurchase);
    EXPECT_FALSE(iap->OnIAPSuccess);
    EXPECT_FALSE(iap->OnIAPFail);
    const auto records = Stats("upload59Statistics");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["operationCode"], "j005");
    EXPECT_EQ(records[0]["result"], 0);
}

// After a declined buy, a delivery of another product (here the restored no-ads) is one this run did
// not start: the declined buy's success callback never runs for it.
TEST_F(PurchaseTest, AfterADeclineADeliveryOfAnotherProductLeavesTheDeclinedCallbackUnrun) {
    GameIAPManager* store = StartStore();
    store->BuyTool([](const IAPManager::PurchaseDetails*) {}, nullptr);
    Run(2);
    Fresh({{"purchase", "decline"}});
    store = StartStore();
    int successes = 0, failures = 0;
    store->BuyCoin("2", [&](const IAPManager::PurchaseDetails*) { successes++; }, [&] { failures++; });
    Run(2);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(IAPManager::Instance()->IsPurchase);
    store->Restore(nullptr);
    Run(2);
    EXPECT_TRUE(GameAdsController::IsNoAdsValid());
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
}

// Kills and late answers: a consumable paid in a run that never heard the answer is granted at the
// next start through its registered grant, once, with the success statistics.
class LatePurchaseTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        GameIAPManager::ClearGrants();
        GameIAPManager::RegisterGrant(std::string(IDs::CoinPre) + "4", [this](const IAPManager::PurchaseDetails* p) {
            granted.push_back(p ? p->transactionId : "");
        });
    }
    void TearDown() override {
        GameIAPManager::ClearGrants();
        PurchaseTest::TearDown();
    }
    size_t Unfinished() const {
        auto doc = nlohmann::json::parse(std::ifstream(InAppStore::AccountPath()), nullptr, false);
        return doc.is_object() && doc.contains("pending") ? doc["pending"].size() : 0;
    }
    std::vector<std::string> granted;
};

TEST_F(LatePurchaseTest, ALatePurchaseIsGrantedOnceAtTheNextStartWithItsStatistics) {
    Fresh({{"purchase", "late"}});
    GameIAPManager* store = StartStore();
    int successes = 0, failures = 0;
    store->BuyCoin("4", [&](const IAPManager::PurchaseDetails*) { successes++; }, [&] { failures++; });
    Run(3);
    EXPECT_EQ(successes + failures, 0);
    EXPECT_TRUE(store->PurchasePending());
    EXPECT_EQ(Calls("IAP", "paidUnanswered").size(), 1u);
    EXPECT_TRUE(granted.empty());

    Restart();
    StartStore();
    Run(1);
    ASSERT_EQ(granted.size(), 1u);
    std::vector<std::string> codes;
    for (auto& a : Stats("upload59Statistics")) codes.push_back(a["operationCode"].get<std::string>() + "/" + std::to_string(a["result"].get<int>()));
    EXPECT_EQ(codes, (std::vector<std::string>{"j005/1", "p001/1"}));
    EXPECT_EQ(Stats("upload59Statistics")[0]["position"], granted[0]);
    EXPECT_EQ(Calls(CompanySDKInterfaces::BuySDK::kClass, "afStaitistic").size(), 1u);
    EXPECT_EQ(Unfinished(), 0u);

    Restart();
    StartStore();
    Run(2);
    EXPECT_EQ(granted.size(), 1u);
}

TEST_F(LatePurchaseTest, AProductWithoutGrantStaysUnfinishedAndComesAgain) {
    Fresh({{"purchase", "late"}});
    StartStore()->BuyPiggyBank(0, [](const IAPManager::PurchaseDetails*) {}, nullptr);
    Run(3);
    for (int run = 0; run < 2; run++) {
        SCOPED_TRACE(run);
        Restart();
        StartStore();
        Run(2);
        EXPECT_EQ(Calls("IAP", "processPurchase").size(), 1u);
        EXPECT_EQ(Unfinished(), 1u);
        EXPECT_TRUE(Stats("upload59Statistics").empty());
    }
}

// Killed after the frame that granted and noted the transaction, before the store heard it complete:
// the store hands it over again and it is completed without a second grant.
TEST_F(LatePurchaseTest, AKillBetweenGrantAndCompletionStillGrantsOnce) {
    Fresh({{"purchase", "late"}});
    StartStore()->BuyCoin("4", nullptr, nullptr);
    Run(3);
    Restart();
    GameIAPManager::Instance()->Init();
    for (int i = 0; i < 120 && granted.empty(); i++) Run(1.0 / 60.0);
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(Unfinished(), 1u);  // not yet told complete
    Restart();
    StartStore();
    Run(1);
    EXPECT_EQ(granted.size(), 1u);
    EXPECT_EQ(Calls("IAP", "processPurchase").size(), 1u);
    EXPECT_EQ(Unfinished(), 0u);
}

}  // namespace
