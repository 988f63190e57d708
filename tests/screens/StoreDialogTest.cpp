#include "StoreFixture.h"

#include "core/MathHelper.h"
#include "core/ProductIds.h"
#include "screens/PackGetDialog.h"
#include "screens/StoreDialog.h"

#include <set>

namespace {

using Strings = std::vector<std::string>;

class StoreDialogTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // The video coin dialog has to be among the built templates because leaving the store can
        // open it.
        Build({FromTemplate("ADCoinDialog")});
    }
    StoreDialog* OpenStore() {
        gm->PushLayer("StoreDialog");
        EndAnimations();
        auto* store = dynamic_cast<StoreDialog*>(gm->GetLayer("StoreDialog"));
        // A non-fatal check, as ASSERT_NE needs a function returning void; on failure the caller
        // receives null.
        EXPECT_NE(store, nullptr);
        return store;
    }
    /// The names of the rows that show.
    Strings Rows(StoreDialog* store) const {
        Strings out;
        // Walks a fixed list of names, so the result has this order whatever the order in the
        // scene, and expected lists must follow it.
        for (const char* row : {"Pack1Item", "NoAdsItem", "Pack2Item", "Pack3Item", "ChristmasPack1Item", "ChristmasPack2Item", "Sock1Item", "Sock2Item"})
            if (eng::GameObject* g = store->gameObject()->Find(std::string("Panel/Rows/") + row); g && g->activeSelf()) out.push_back(row);
        return out;
    }
    // Maps a short button name to its place in the scene. One character means a coin pack, so "6"
    // becomes "Panel/Rows/Coins/6", and "Sock2" becomes "Panel/Rows/Sock2Item/Sock2". The other
    // packs go through the table since Pack4 and Pack5 sit in rows named after Christmas; an
    // unknown name makes at() throw.
    static std::string Path(const std::string& button) {
        if (button.size() == 1) return "Panel/Rows/Coins/" + button;
        if (button == "NoAds") return "Panel/Rows/NoAdsItem/NoAds";
        if (button.rfind("Sock", 0) == 0) return "Panel/Rows/" + button + "Item/" + button;
        static const std::map<std::string, std::string> rows{{"Pack1", "Pack1Item"}, {"Pack2", "Pack2Item"}, {"Pack3", "Pack3Item"},
                                                             {"Pack4", "ChristmasPack1Item"}, {"Pack5", "ChristmasPack2Item"}};
        return "Panel/Rows/" + rows.at(button) + "/" + button;
    }
    /// The summary that shows on top, as its shown rows' texts (rows past the array keep the template's "0").
    std::map<std::string, std::string> Summary() const {
        std::map<std::string, std::string> out;
        auto* dialog = dynamic_cast<PackGetDialog*>(gm->GetCurrentLayer());
        // An empty map therefore means that no summary is on top, which is what coin packs and
        // no-ads expect.
        if (!dialog) return out;
        for (const char* row : {"Coin", "Bomb", "Beam", "Hammer", "Shuriken", "Potion", "Sock", "Dice"}) {
            eng::GameObject* g = dialog->gameObject()->Find(std::string("Panel/Rows/") + row);
            if (!g || !g->activeSelf()) continue;
            const std::string shown = g->Find("Text")->GetComponent<eng::Text>()->text;
            if (shown != "0") out[row] = shown;
        }
        return out;
    }
};

TEST_F(StoreDialogTest, RowsFollowTheBuildVariantTheBoughtFlagsAndTheSockEvent) {
    struct Case {
        const char* what;
        bool halloween, christmas, socks;
        std::vector<const char*> flags;
        Strings rows;
    };
    // A variant hides the starter pack and shows its own packs in its place. The flags listed are
    // those set as already bought, each of which removes one row.
    const Case cases[] = {
        {"plain build", false, false, false, {}, {"Pack1Item", "NoAdsItem"}},
        {"starter and no-ads bought", false, false, false, {"pack1_buy", "no_ads_flag"}, {}},
        {"halloween", true, false, false, {}, {"NoAdsItem", "Pack2Item", "Pack3Item"}},
        {"halloween, both bought today", true, false, false, {"pack2_buy", "pack3_buy"}, {"NoAdsItem"}},
        {"christmas with the sock event", false, true, true, {}, {"NoAdsItem", "ChristmasPack1Item", "ChristmasPack2Item", "Sock1Item", "Sock2Item"}},
        {"christmas, daily pack bought today", false, true, false, {"christmas_pack2_buy"}, {"NoAdsItem", "ChristmasPack1Item"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Variant(c.halloween, c.christmas, c.flags);
        socksOpen = c.socks;
        StoreDialog* store = OpenStore();
        EXPECT_EQ(Rows(store), c.rows);
        EXPECT_TRUE(store->adcoinFlag);
        BackToMap();
    }
    // The daily packs come back the next date.
    GameConfig::Halloween_Version = false;
    // Continues from the last case: Christmas build, daily pack bought, no sock event. Moving the
    // date brings that pack's row back, while the sock rows stay hidden.
    today = "03/15/2024";
    EXPECT_EQ(Rows(OpenStore()), (Strings{"NoAdsItem", "ChristmasPack1Item", "ChristmasPack2Item"}));
    // Passing true as the default makes this prove that false was actually written; a merely
    // absent key would fail.
    EXPECT_FALSE(Prefs::Instance().GetBool(PrefsKeyDef::CHRISTMAS_PACK2_BUY, true));
}

TEST_F(StoreDialogTest, EveryButtonBuysItsProductAndGrantsItsGoods) {
    struct Case {
        const char* button;
        bool halloween, christmas;
        std::string product;
        int coins;
        std::map<std::string, int> stock;
        const char* flag;
        std::map<std::string, std::string> summary;
    };
    using M = std::map<std::string, int>;
    using S = std::map<std::string, std::string>;
    // The flag is null for goods that can be bought again, which skips the flag check. Socks add
    // no coins and their summary text carries a leading star.
    const Case cases[] = {
        {"1", false, false, "orbalin.pro.free.iap1", 15, M{}, nullptr, S{}},
        {"6", false, false, "orbalin.pro.free.iap6", 2500, M{}, nullptr, S{}},
        {"Pack1", false, false, "com.orbalin.free.pack1", 200, M{{"bomb", 2}, {"beam", 2}}, "pack1_buy", S{{"Coin", "200"}, {"Bomb", "2"}, {"Beam", "2"}}},
        {"Pack2", true, false, "orbalin.pro.free.pack2", 200, M{{"bomb", 4}, {"beam", 4}}, "pack2_buy", S{{"Coin", "200"}, {"Bomb", "4"}, {"Beam", "4"}}},
        {"Pack3", true, false, "orbalin.pro.free.pack3", 50, M{{"bomb", 1}, {"beam", 1}}, "pack3_buy", S{{"Coin", "50"}, {"Bomb", "1"}, {"Beam", "1"}}},
        {"Pack4", false, true, "orbalin.pro.free.christmas.pack1", 200, M{{"shuriken", 2}, {"potion", 2}}, "christmas_pack1_buy",
         S{{"Coin", "200"}, {"Shuriken", "2"}, {"Potion", "2"}}},
        {"Pack5", false, true, "orbalin.pro.free.christmas.pack2", 50, M{{"shuriken", 2}}, "christmas_pack2_buy", S{{"Coin", "50"}, {"Shuriken", "2"}}},
        {"Sock1", false, true, "orbalin.pro.free.socks1", 0, M{{"socks", 160}}, nullptr, S{{"Sock", "*160"}}},
        {"Sock2", false, true, "orbalin.pro.free.socks2", 0, M{{"socks", 1500}}, nullptr, S{{"Sock", "*1500"}}},
        {"NoAds", false, false, "orbalin.pro.free.noads", 0, M{}, "no_ads_flag", S{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Clears the coins, bought flags and spending left by the previous product, so the amounts
        // below can be compared as totals rather than differences.
        eng::PlayerPrefs::DeleteAll();
        stock.clear();
        GameConfig::Halloween_Version = c.halloween;
        GameConfig::Christmas_Version = c.christmas;
        socksOpen = true;
        StartStore();
        StoreDialog* store = OpenStore();
        Buy(store, Path(c.button));
        EXPECT_EQ(Bought(), Strings{c.product});
        EXPECT_EQ(Coins(), c.coins);
        EXPECT_EQ(stock, c.stock);
        if (c.flag) EXPECT_TRUE(Prefs::Instance().GetBool(c.flag, false));
        EXPECT_EQ(Summary(), c.summary);
        // Spending starts from zero in each case, so the total must equal this one price, within a
        // tolerance for floating point.
        EXPECT_NEAR(PayCountHelper::GetPayCount(), MathHelper::GetBuyPrice(c.product), 1e-4);
        EXPECT_FALSE(store->adcoinFlag);
        BackToMap();
    }
}

TEST_F(StoreDialogTest, APackBoughtInALevelGoesIntoTheRunningLauncher) {
    // With this hook set, boosters go to the launcher instead of the stock, so the stock must stay
    // empty. The suffix records the third argument; its absence from the expected calls shows that
    // it was false.
    ScreenServices::setSpecialBubbleCount = [this](int type, int n, bool now) {
        calls.push_back("booster " + std::to_string(type) + " x" + std::to_string(n) + (now ? " now" : ""));
    };
    Buy(OpenStore(), Path("Pack1"));
    EXPECT_EQ(calls, (Strings{"booster 0 x2", "booster 1 x2"}));
    EXPECT_TRUE(stock.empty());
}

TEST_F(StoreDialogTest, PurchasesReportTheirStatisticsAndTheFirstBuyOnce) {
    // The entrance page and level are echoed as the second and third fields of the click and buy
    // records, as in "2|3|12".
    ScreenServices::storeEnterPage = [] { return std::string("3"); };
    ScreenServices::storeEnterLevel = [] { return std::string("12"); };
    StoreDialog* store = OpenStore();
    // Shown: one protocol-59 record with all 22 ids.
    auto shown = eng::Journal::Find(CompanySDKInterfaces::Statistics::kClass, "upload59Statistics");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].args["operationCode"], "f000");
    const std::string ids = shown[0].args["statisticsObject"].get<std::string>();
    // Ids are joined by '#', so 22 of them have 21 separators.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), '#'), 21);
    Buy(store, Path("2"));
    // The second purchase shows which reports repeat: the first-buy record stays single, while
    // totals run on from 50 to 250 coins and from 2.99 to 12.98 spent.
    Buy(store, Path("Pack1"));
    EXPECT_EQ(Stats("bubble_pay_click"), (Strings{"2|3|12", "7|3|12"}));
    EXPECT_EQ(Stats("bubble_pay_buy"), (Strings{"2|3|12", "7|3|12"}));
    EXPECT_EQ(Stats("bubble_first_buy"), Strings{"2|3|12"});
    // The coins of pack 2 do not appear here, although they are part of the coin totals below.
    EXPECT_EQ(Stats("bubble_coin_get"), Strings{"200|3|"});
    EXPECT_EQ(Stats("bubble_coin_total"), (Strings{"50||12", "250||12"}));
    EXPECT_EQ(Stats("bubble_pay_total"), (Strings{"2.99||", "12.98||"}));
    // One record for showing the store, then three per purchase in the same order: two j005 with
    // results 0 and 1, and a p001.
    EXPECT_EQ(Records59(), (Strings{"f000/1", "j005/0", "j005/1", "p001/1", "j005/0", "j005/1", "p001/1"}));
}

// Each purchase grants what was clicked: a second buy while one waits for the store starts nothing.
TEST_F(StoreDialogTest, TwoBuysWhileOnePendingStartOnePurchase) {
    StoreDialog* store = OpenStore();
    // Press is used instead of Buy so that the first purchase is still unanswered when the next
    // two buttons are hit; Run then lets the answer arrive.
    Press(store, Path("6"));
    Press(store, Path("1"));
    Press(store, Path("Pack1"));
    Run(2);
    EXPECT_EQ(Bought(), Strings{"orbalin.pro.free.iap6"});
    EXPECT_EQ(Coins(), 2500);
    EXPECT_FALSE(Prefs::Instance().GetBool(PrefsKeyDef::PACK1_BUY, false));
    // Answered: the store sells again.
    Buy(store, Path("1"));
    // 2500 from the first pack plus 15 from this one: the ignored presses were dropped, not
    // queued.
    EXPECT_EQ(Coins(), 2515);
}

TEST_F(StoreDialogTest, ARefusedOrCancelledPurchaseLeavesTheStoreAsItWas) {
    // Both refusals must look alike from the player's side, with rows, coins and the open dialog
    // unchanged.
    for (const char* mode : {"decline", "fail"}) {
        SCOPED_TRACE(mode);
        eng::PlayerPrefs::DeleteAll();
        StartStore({{"purchase", mode}});
        StoreDialog* store = OpenStore();
        Buy(store, Path("Pack1"));
        EXPECT_EQ(Coins(), 0);
        EXPECT_EQ(Rows(store), (Strings{"Pack1Item", "NoAdsItem"}));
        EXPECT_EQ(Top(), "StoreDialog");
        EXPECT_TRUE(store->adcoinFlag);
        // The pending mark has to be cleared on a refusal too, as it blocks further purchases
        // while it is set.
        EXPECT_FALSE(GameIAPManager::Instance()->PurchasePending());
        EXPECT_TRUE(Stats("bubble_pay_buy").empty());
        BackToMap();
    }
}

TEST_F(StoreDialogTest, ExitOffersVideoCoinsToANonPayerButNeverAfterAPurchaseThatVisit) {
    // The clock is fixed before InitADCoinCount so that the count is set up against a known time.
    ScreenServices::timeNow = [] { return int64_t{1'710'000'000}; };
    ADCoinHelper::InitADCoinCount();
    Press(OpenStore(), "Panel/Exit");
    EndAnimations();
    // The store has already left the stack; the offer lies directly on the map.
    EXPECT_EQ(Stack(), (Strings{"Map", "ADCoinDialog"}));
    EXPECT_EQ(Stats("bubble_storebonus_show").size(), 1u);
    BackToMap();

    StoreDialog* store = OpenStore();
    Buy(store, Path("1"));
    BackToMap();
    // A fresh visit, so the flag is worked out again from the recorded spending rather than left
    // over from the purchase.
    store = OpenStore();
    EXPECT_FALSE(store->adcoinFlag);  // a payer now
    Press(store, "Panel/Exit");
    EndAnimations();
    EXPECT_EQ(Stack(), Strings{"Map"});
}

// The sock shop's coin widget goes back to the bottom layer when the store closes.
TEST_F(StoreDialogTest, ExitFromTheSockShopReturnsTheCoinWidget) {
    std::vector<std::string> moves;
    ScreenServices::storeEnterPage = [] { return std::to_string(StoreDialog::kSockShopEntrance); };
    // Logs the name of the layer the widget is handed to, with "?" for null so that such a call
    // would fail the comparison instead of crashing.
    ScreenServices::reparentCoinWidget = [&](eng::GameObject* screen) { moves.push_back(screen ? screen->name : "?"); };
    Press(OpenStore(), "Panel/Exit");
    // The first move belongs to opening the store, the second to leaving it.
    EXPECT_EQ(moves, (Strings{"StoreDialog", "Map"}));
}

// A buy refused before the store is ready opens the tip and leaves the store clickable.
TEST_F(StoreDialogTest, ABuyBeforeTheStoreIsReadyOpensTheTip) {
    // Written before StartStore so that the restarted store comes up uninitialised.
    dir.Write("standins.json", R"({"purchase": {"initialize": false}})");
    StartStore();
    int tips = 0;
    GameIAPManager::showInitialFailTip = [&] { tips++; };
    StoreDialog* store = OpenStore();
    Press(store, Path("1"));
    Press(store, Path("2"));
    // Two tips for two presses show that the first refusal left nothing pending that would swallow
    // the second.
    EXPECT_EQ(tips, 2);
    EXPECT_FALSE(GameIAPManager::Instance()->PurchasePending());
    EXPECT_TRUE(Bought().empty());
    // The single record is the one for showing the store; a buy refused this early leaves no j005
    // behind.
    EXPECT_EQ(Records59(), Strings{"f000/1"});
    // The hook is static and refers to a local counter, so it must be reset before that counter
    // goes out of scope.
    GameIAPManager::showInitialFailTip = nullptr;
}

// Every consumable of the catalogue has one grant for a purchase this run did not start.
TEST_F(StoreDialogTest, EveryConsumableHasAGrant) {
    for (const std::string& id : GameIAPManager::Instance()->iapIds) {
        SCOPED_TRACE(id);
        // The no-ads product is kept for good rather than consumed, so it lies outside this rule.
        if (id == ProductIds::NoAds) continue;
        EXPECT_NE(GameIAPManager::GrantOf(id), nullptr);
    }
}

// A late coin pack, granted at the next start: the coins and the spend, without any dialog.
TEST_F(StoreDialogTest, ALateCoinPackIsGrantedOnceAtTheNextStart) {
    // In this mode the purchase goes through but its answer does not arrive during the run, so the
    // coins stay at 0 until the store starts again.
    StartStore({{"purchase", "late"}});
    Buy(OpenStore(), Path("3"));
    EXPECT_EQ(Coins(), 0);
    BackToMap();
    StartStore();
    EXPECT_EQ(Coins(), 160);
    EXPECT_NEAR(PayCountHelper::GetPayCount(), 8.99, 1e-4);
    EXPECT_EQ(Stack(), Strings{"Map"});
    // A further start must not hand out the same purchase again, so the balance stays at 160.
    StartStore();
    EXPECT_EQ(Coins(), 160);
}

}  // namespace
