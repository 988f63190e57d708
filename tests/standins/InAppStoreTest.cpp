#include "StandinFixture.h"
#include "standins/InAppStore.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

namespace {
using standins::InAppStore;
using Kind = InAppStore::ProductKind;
using Result = InAppStore::ProcessingResult;

class InAppStoreTest : public standins_test::StandinFixture {
protected:
    // A listener like the game's: records every answer; processPurchase answers `result`.
    InAppStore::Listener Listener() {
        // The callbacks capture the fixture itself, so a test can change `result` between
        // purchases without a new listener. They must not be called once the fixture is gone.
        InAppStore::Listener l;
        l.onInitialized = [this] { seen.push_back("initialized"); };
        l.onInitializeFailed = [this](InAppStore::InitFailure f) { seen.push_back(std::string("initFailed ") + InAppStore::InitFailureName(f)); };
        l.processPurchase = [this](const InAppStore::Purchase& p) {
            EXPECT_TRUE(eng::DelayQueue::OnMainThread());
            seen.push_back("purchase " + p.productId + " " + p.transactionId);
            // Complete finishes the purchase at once; Pending leaves it in the account, to be
            // handed back at the next start or confirmed by id.
            return result;
        };
        l.onPurchaseFailed = [this](const std::string& id, InAppStore::Failure f) {
            seen.push_back("failed " + id + " " + InAppStore::FailureName(f));
        };
        return l;
    }
    // One second covers the initialisation answer and any unfinished purchases handed back with
    // it. "gone" is an ordinary product unless a test's settings list it as unavailable.
    void Start() {
        Store().Initialize({{"coins1", Kind::Consumable}, {"noads", Kind::NonConsumable}, {"gone", Kind::Consumable}}, Listener());
        Seconds(1);
    }
    std::vector<std::string> Take() {
        auto out = std::move(seen);
        // A moved-from vector has no guaranteed content, so it is cleared explicitly before it is
        // used again.
        seen.clear();
        return out;
    }
    InAppStore& Store() { return InAppStore::Get(); }
    std::vector<std::string> seen;
    Result result = Result::Complete;
};

TEST_F(InAppStoreTest, PurchaseOutcomesFollowTheMode) {
    struct Case {
        const char* mode;
        std::string answer;
    };
    const Case cases[] = {
        {"approve", "purchase coins1 txn-000001"},
        {"decline", "failed coins1 UserCancelled"},
        {"fail", "failed coins1 PaymentDeclined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Without the file the transaction counter starts at 1 and nothing is owned or pending
        // from the case before.
        std::filesystem::remove(InAppStore::AccountPath());
        standins::StandinSettings::ApplyFlag("purchase", c.mode);
        standins::Standins::Reset();
        Start();
        EXPECT_EQ(Take(), std::vector<std::string>{"initialized"});
        Store().InitiatePurchase("coins1");
        EXPECT_TRUE(seen.empty()) << "answered later";
        // Nothing after 0.9 seconds and an answer by 1.1 pins the delay to about one second, the
        // same for approval and both failures.
        Seconds(0.9);
        EXPECT_TRUE(seen.empty());
        Seconds(0.2);
        EXPECT_EQ(Take(), std::vector<std::string>{c.answer});
    }
}

TEST_F(InAppStoreTest, RefusalsNameTheirReason) {
    Settings(R"({"purchase": {"unavailable": ["gone"]}})");
    Store().InitiatePurchase("coins1");
    Frames(1);
    EXPECT_EQ(Take(), std::vector<std::string>{});  // no listener before Initialize
    Start();
    Take();
    // An unknown product and one configured as unavailable fail with the same reason; FindProduct
    // tells them apart, giving no value for the first and a product that cannot be bought for the
    // second.
    Store().InitiatePurchase("nothing");
    Store().InitiatePurchase("gone");
    // A refusal needs just one frame, while a purchase that goes ahead takes about a second.
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"failed nothing ProductUnavailable", "failed gone ProductUnavailable"}));
    EXPECT_FALSE(Store().FindProduct("gone")->availableToPurchase);
    EXPECT_TRUE(Store().FindProduct("coins1")->availableToPurchase);
    EXPECT_FALSE(Store().FindProduct("nothing").has_value());

    Store().InitiatePurchase("coins1");
    // The first purchase is still waiting, so this one is refused, and its failure is heard before
    // the first one's success.
    Store().InitiatePurchase("noads");
    Seconds(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"failed noads ExistingPurchasePending", "purchase coins1 txn-000001"}));
    // The refused attempt used up no transaction number, so this purchase gets 000002. Buying the
    // product again then fails, because a non-consumable can be owned once.
    Store().InitiatePurchase("noads");
    Seconds(2);
    Store().InitiatePurchase("noads");
    Seconds(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"purchase noads txn-000002", "failed noads DuplicateTransaction"}));
}

TEST_F(InAppStoreTest, PurchasingBeforeInitialisationFails) {
    Store().Initialize({{"coins1", Kind::Consumable}}, Listener());
    // No time passes after Initialize, so its answer is still outstanding. The listener is already
    // known, though, and hears the refusal.
    Store().InitiatePurchase("coins1");
    Frames(1);
    EXPECT_EQ(Take(), std::vector<std::string>{"failed coins1 PurchasingUnavailable"});
}

TEST_F(InAppStoreTest, InitialisationCanFail) {
    Settings(R"({"purchase": {"initialize": false}})");
    Start();
    EXPECT_EQ(Take(), std::vector<std::string>{"initFailed PurchasingUnavailable"});
    EXPECT_FALSE(Store().IsInitialized());
    // Removing the settings brings back the default, where initialisation works, so the second
    // failure comes from the empty product list alone.
    std::filesystem::remove(dir.path() / "standins.json");
    standins::Standins::Reset();
    Store().Initialize({}, Listener());
    Seconds(1);
    EXPECT_EQ(Take(), std::vector<std::string>{"initFailed NoProductsAvailable"});
}

TEST_F(InAppStoreTest, RestoreHandsBackTheOwnedNonConsumablesOfTheAccountFile) {
    // The second entry has a number as its productId and no other fields. It is left out with a
    // warning, while the good entry beside it is kept.
    dir.Write("store_account.json", R"({"owned": [{"productId": "noads", "kind": "nonConsumable", "transactionId": "txn-000007"},
                                                  {"productId": 5}],
                                        "pending": [], "nextTransaction": 8})");
    Start();
    Take();
    EXPECT_TRUE(eng::Log::Contains("1 malformed entries of \"owned\" left out"));
    std::vector<bool> done;
    // `done` is captured by reference and filled later, so it has to live until the answers have
    // been delivered.
    Store().RestoreTransactions([&](bool ok) { done.push_back(ok); });
    Seconds(2);
    EXPECT_EQ(Take(), std::vector<std::string>{"purchase noads txn-000007"});
    EXPECT_EQ(done, std::vector<bool>{true});
    // nextTransaction in the file is 8, so the new purchase is 000008 and cannot collide with the
    // restored 000007.
    Store().InitiatePurchase("coins1");
    Seconds(2);
    EXPECT_EQ(Take(), std::vector<std::string>{"purchase coins1 txn-000008"}) << "the counter carries on";

    // In "fail" mode the restore reports false and hands back nothing, although the product is
    // still owned in the file. `done` collects both runs, hence true followed by false.
    standins::StandinSettings::ApplyFlag("purchase", "fail");
    standins::Standins::Reset();
    Start();
    Take();
    Store().RestoreTransactions([&](bool ok) { done.push_back(ok); });
    Seconds(2);
    EXPECT_EQ(done, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Take().empty());
}

TEST_F(InAppStoreTest, ANewNonConsumableIsOwnedAcrossRuns) {
    Start();
    Store().InitiatePurchase("noads");
    Seconds(2);
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(InAppStore::Owned().size(), 1u);
    EXPECT_EQ(InAppStore::Owned()[0].transactionId, "txn-000001");
    standins::Standins::Reset();  // a new run
    ASSERT_EQ(InAppStore::Owned().size(), 1u);
    EXPECT_EQ(InAppStore::Owned()[0].productId, "noads");
}

TEST_F(InAppStoreTest, APendingPurchaseIsHandedBackUntilFinished) {
    result = Result::Pending;
    Start();
    Take();
    Store().InitiatePurchase("coins1");
    Seconds(2);
    EXPECT_EQ(Take(), std::vector<std::string>{"purchase coins1 txn-000001"});
    standins::Standins::Reset();  // the app ends before finishing it
    // From here on the handed-back purchase is accepted, under the same transaction id as in the
    // first run. That finishes it, so the third start reports initialisation alone.
    result = Result::Complete;
    Start();
    EXPECT_EQ(Take(), (std::vector<std::string>{"initialized", "purchase coins1 txn-000001"}));
    standins::Standins::Reset();
    Start();
    EXPECT_EQ(Take(), std::vector<std::string>{"initialized"}) << "finished: not handed back again";
}

TEST_F(InAppStoreTest, AWindowPresenterDecidesAndIsHeardOnce) {
    // Keeps the answer callback instead of calling it, as a window waiting for the player would.
    // The store owns the presenter, which writes through a plain pointer, so the test's variable
    // must outlive any Confirm.
    struct Ask : standins::PurchasePresenter {
        std::function<void(bool)>* pending;
        explicit Ask(std::function<void(bool)>* p) : pending(p) {}
        void Confirm(const Request&, std::function<void(bool)> answer) override { *pending = answer; }
    };
    std::function<void(bool)> answer;
    Start();
    Take();
    Store().SetPresenter(std::make_unique<Ask>(&answer));
    Store().InitiatePurchase("coins1");
    Seconds(5);
    EXPECT_TRUE(Take().empty()) << "waits for the player";
    // Calling an empty std::function throws, so the test stops here if Confirm was never reached.
    ASSERT_TRUE(answer);
    // The first answer counts. The approval after it changes nothing except for a log entry, and
    // the purchase stays cancelled.
    answer(false);
    answer(true);
    Seconds(2);
    EXPECT_EQ(Take(), std::vector<std::string>{"failed coins1 UserCancelled"});
    EXPECT_TRUE(eng::Log::Contains("answered twice"));
}

TEST_F(InAppStoreTest, AMalformedAccountFileGivesAnEmptyAccount) {
    // Text that is not JSON at all costs the account but not the store: it still initialises, and
    // numbering starts again at 000001.
    dir.Write("store_account.json", "{ not json");
    Start();
    EXPECT_TRUE(InAppStore::Owned().empty());
    EXPECT_TRUE(eng::Log::Contains("is not a JSON object"));
    Store().InitiatePurchase("noads");
    Seconds(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"initialized", "purchase noads txn-000001"}));
}

}  // namespace

// Many unfinished purchases found at a start are finished together: the account is written once
// for the batch, not once a purchase (which made a start with thousands of them crawl).
TEST_F(InAppStoreTest, UnfinishedPurchasesAreFinishedAsOneBatch) {
    std::string pending;
    constexpr int kPending = 3000;
    // A comma goes before each entry but the first, and {:06} pads the number, so 1 gives
    // txn-000001 and 3000 gives txn-003000. These ids must match the list confirmed below.
    for (int i = 1; i <= kPending; i++)
        pending += fmt::format("{}{{\"productId\": \"coins1\", \"kind\": \"consumable\", \"transactionId\": \"txn-{:06}\"}}", i > 1 ? "," : "", i);
    dir.Write("store_account.json", R"({"owned": [], "pending": [)" + pending + "], \"nextTransaction\": 5000}");
    // Keeps the hand-back at the start from finishing the purchases, so that this is left to
    // ConfirmPendingPurchases.
    result = Result::Pending;
    Start();
    // One line for each purchase plus one for "initialized", 3001 in all.
    EXPECT_EQ(Take().size(), size_t(kPending) + 1);
    std::vector<std::string> ids;
    for (int i = 1; i <= kPending; i++) ids.push_back(fmt::format("txn-{:06}", i));
    eng::Log::ResetCounts();
    Store().ConfirmPendingPurchases(ids);
    EXPECT_EQ(eng::Log::WarningCount(), 0);
    standins::Standins::Reset();
    // A purchase the batch had missed would be handed back at this start and show up as an extra
    // line.
    result = Result::Complete;
    Start();
    EXPECT_EQ(Take(), std::vector<std::string>{"initialized"}) << "all finished";
}

// Confirming a restored, owned non-consumable again changes nothing and warns of nothing.
TEST_F(InAppStoreTest, ConfirmingAnOwnedPurchaseAgainIsHarmless) {
    // `result` is Complete by default, so the purchase is already finished and owned before it is
    // confirmed a second time.
    Start();
    Store().InitiatePurchase("noads");
    Seconds(2);
    ASSERT_EQ(InAppStore::Owned().size(), 1u);
    eng::Log::ResetCounts();
    Store().ConfirmPendingPurchase(InAppStore::Owned()[0].transactionId);
    EXPECT_EQ(eng::Log::WarningCount(), 0);
    EXPECT_EQ(InAppStore::Owned().size(), 1u);
    // An id that is neither pending nor owned is the case that does get logged.
    Store().ConfirmPendingPurchase("txn-999999");
    EXPECT_TRUE(eng::Log::Contains("no unfinished purchase txn-999999"));
}
