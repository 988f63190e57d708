/*
 * Checks the bookkeeping done for each purchase: the running spend total, its report, the switch
 * that turns ads off, the stored list of bought products and the pack flags that last a day. Pay
 * feeds one purchase to PayCountHelper, and the tests read the outcome from prefs, from the
 * recorded stats and from the hooked banner and date services. The helper keeps static state, so
 * Forget runs before and after each test.
 */
#include "ScreensFixture.h"

#include "core/PrefsKeyDef.h"
#include "core/ProductIds.h"
#include "screens/PayCountHelper.h"

namespace {

using Strings = std::vector<std::string>;
using IDs = ProductIds;

class PayCountHelperTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        PayCountHelper::Forget();
        ScreenServices::hideBanner = [this] { bannerHidden++; };
        ScreenServices::dateNow = [this] { return today; };
    }
    void TearDown() override {
        PayCountHelper::Forget();
        ScreensFixture::TearDown();
    }
    void Pay(const std::string& id) {
        IAPManager::PurchaseDetails d{id, "txn"};
        PayCountHelper::UpdatePayCount(&d);
    }
    // Takes the amount from each total report, oldest first. The prefix with its bar is 17
    // characters long, so the amount runs from index 17 to the next bar.
    Strings Totals() const {
        Strings out;
        for (auto& s : stats)
            if (s.rfind("bubble_pay_total|", 0) == 0) out.push_back(s.substr(17, s.find('|', 17) - 17));
        return out;
    }
    int bannerHidden = 0;
    std::string today = "03/14/2024";
};

TEST_F(PayCountHelperTest, TheSpendTotalRemovesAdsPastFourNinetyNine) {
    const std::string coins2 = std::string(IDs::CoinPre) + "2", coins1 = std::string(IDs::CoinPre) + "1";
    // The totals follow from prices of 2.99, 0.99 and 94.99: 2.99 + 0.99 = 3.98 keeps the ads,
    // another 2.99 makes 6.97 and removes them, and 94.99 more makes 101.96.
    Pay(coins2);
    Pay(coins1);
    EXPECT_FALSE(Prefs::Instance().GetBool(PrefsKeyDef::NO_ADS_FLAG, false));  // 3.98
    EXPECT_EQ(bannerHidden, 0);
    Pay(coins2);
    EXPECT_TRUE(Prefs::Instance().GetBool(PrefsKeyDef::NO_ADS_FLAG, false));  // 6.97
    EXPECT_EQ(bannerHidden, 1);
    Pay(std::string(IDs::CoinPre) + "6");
    EXPECT_EQ(bannerHidden, 1);  // already off
    EXPECT_EQ(Totals(), (Strings{"2.99", "3.98", "6.97", "101.96"}));
    // One product twice is stored once.
    PayCountHelper::Forget();
    // Forget dropped the list in memory, so this one comes from storage. It keeps the order of
    // first purchase.
    PayCountHelper::LoadBuyIDs();
    EXPECT_EQ(PayCountHelper::hasBuyIDs, (Strings{coins2, coins1, std::string(IDs::CoinPre) + "6"}));
}

TEST_F(PayCountHelperTest, TotalsGoOutWithUpToSevenSignificantDigits) {
    const std::pair<float, const char*> cases[] = {{12.97f, "12.97"}, {0.0f, "0"}, {1234.567f, "1234.567"}, {99999.99f, "99999.99"}};
    for (auto [before, sent] : cases) {
        stats.clear();
        // The unknown product adds nothing yet still sends a report, so the report shows how the
        // stored float is written: 12.97f goes out as 12.97, without the digits of its binary
        // rounding.
        eng::PlayerPrefs::SetFloat(PrefsKeyDef::TOTAL_PAY_COUNT, before);
        Pay("an.unknown.product");  // no price: counts 0
        EXPECT_EQ(Totals(), Strings{sent}) << before;
    }
}

TEST_F(PayCountHelperTest, BadStoredValuesReadAsEmptyAndAreRewritten) {
    // The id list is not parseable and the total is text where a float is expected. Both must read
    // as empty, and the next purchase starts again from there.
    Prefs::Instance().SetString(PrefsKeyDef::HAS_BUY_IDS, "[not the wrapper");
    eng::PlayerPrefs::SetString(PrefsKeyDef::TOTAL_PAY_COUNT, "lots");
    EXPECT_FLOAT_EQ(PayCountHelper::GetPayCount(), 0.0f);
    PayCountHelper::LoadBuyIDs();
    EXPECT_TRUE(PayCountHelper::hasBuyIDs.empty());
    Pay(IDs::NoAds);
    EXPECT_EQ(Prefs::Instance().GetString(PrefsKeyDef::HAS_BUY_IDS, ""), R"({"excel":["orbalin.pro.free.noads"]})");
    EXPECT_NEAR(PayCountHelper::GetPayCount(), 1.99, 1e-5);
}

TEST_F(PayCountHelperTest, DailyPackFlagsClearOnTheNextDate) {
    Prefs& prefs = Prefs::Instance();
    EXPECT_TRUE(PayCountHelper::CanBuyPack(PrefsKeyDef::CHRISTMAS_PACK2_BUY));
    prefs.SetBool(PrefsKeyDef::CHRISTMAS_PACK2_BUY, true);
    prefs.SetBool(PrefsKeyDef::PACK3_BUY, true);
    prefs.SetBool(PrefsKeyDef::PACK1_BUY, true);
    EXPECT_FALSE(PayCountHelper::CanBuyPack(PrefsKeyDef::CHRISTMAS_PACK2_BUY));
    // Only the date moves here; the test resets no flag itself.
    today = "03/15/2024";
    EXPECT_TRUE(PayCountHelper::CanBuyPack(PrefsKeyDef::CHRISTMAS_PACK2_BUY));
    EXPECT_TRUE(PayCountHelper::CanBuyPack(PrefsKeyDef::PACK3_BUY));
    EXPECT_FALSE(PayCountHelper::CanBuyPack(PrefsKeyDef::PACK1_BUY));  // not a daily pack
    EXPECT_EQ(prefs.GetString(PrefsKeyDef::LAST_BUY_DAY, ""), today);
}

}  // namespace
