/*
 * Sits between the game's buy calls and the store, and decides for each delivered purchase who
 * grants it and when the store may finish it. A buy stores its callbacks and product id, and the
 * store's answer is matched against them; other deliveries go to the registered grant. After a
 * grant, the transaction is confirmed on a later frame, once the reward is committed. Consumables
 * are also noted in the preferences until confirmed, so a repeated delivery isn't granted twice.
 */
#include "services/IAPManager.h"

#include "core/PersistentInstance.h"
#include "core/Prefs.h"
#include "engine/bridge/DelayQueue.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/CompanySDKID.h"
#include "services/CompanySDKInterfaces.h"
#include "standins/InAppStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <utility>

using standins::InAppStore;

IAPManager* IAPManager::Instance() { return PersistentInstance<IAPManager>::Get(kObjectName); }

void IAPManager::init(const std::vector<ProductDefinition>& products, std::function<void(const std::string&)> configAfterRestore,
                      std::function<void(bool)> onInitFinish) {
    ConfigAfterRestore = std::move(configAfterRestore);
    OnInitFinish = std::move(onInitFinish);
    products_ = products;
    std::vector<InAppStore::ProductDefinition> definitions;
    for (const auto& p : products)
        definitions.push_back(
            {p.id, p.type == ProductType::NonConsumable ? InAppStore::ProductKind::NonConsumable : InAppStore::ProductKind::Consumable});

    // The store holds these callbacks on its own terms, so each one goes through a Ref and checks
    // it before touching the manager.
    eng::Ref<IAPManager> self(this);
    InAppStore::Listener l;
    l.onInitialized = [self] {
        if (auto* m = self.get()) m->OnInitialized();
    };
    l.onInitializeFailed = [self](InAppStore::InitFailure why) {
        if (auto* m = self.get()) m->OnInitializeFailed(InAppStore::InitFailureName(why));
    };
    // A purchase is confirmed to the store only after its reward is committed (see ConfirmAfterCommit).
    l.processPurchase = [self](const InAppStore::Purchase& p) {
        IAPManager* m = self.get();
        if (m && !m->ProcessPurchase({p.productId, p.transactionId})) return InAppStore::ProcessingResult::Pending;
        return InAppStore::ProcessingResult::Complete;
    };
    l.onPurchaseFailed = [self](const std::string& productId, InAppStore::Failure why) {
        if (auto* m = self.get()) m->OnPurchaseFailed(productId, InAppStore::FailureName(why));
    };
    InAppStore::Get().Initialize(std::move(definitions), std::move(l));
}

bool IAPManager::IsInitialized() const { return Initialized && InAppStore::Get().IsInitialized(); }

void IAPManager::iap(const std::string& id, SuccessCallback onIAPSuccess, std::function<void()> onIAPFail) {
    eng::Log::Info("IAPManager iap {}", id);
    // The callbacks and the product id are set before the store is asked, because ProcessPurchase
    // and OnPurchaseFailed compare an answer with them. An answer arriving before they were set
    // would count as a purchase this run did not start.
    OnIAPSuccess = std::move(onIAPSuccess);
    OnIAPFail = std::move(onIAPFail);
    IsPurchase = true;
    purchaseId = id;
    auto product = InAppStore::Get().FindProduct(id);
    const bool available = product && product->availableToPurchase;
    if (available) {
        eng::Log::Info("Purchasing product asychronously: '{}'", id);
        InAppStore::Get().InitiatePurchase(id);
    } else {
        eng::Log::Info("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    }
    // This records the attempt with result 0, and is sent for an unavailable product too.
    Report59(id, CompanySDKID::OperationIDForIAP, 0, "");
    // Nothing will answer this buy: a later delivery must not be taken for it, and the buyer must not wait.
    if (!available) {
        // Taken out first because ClearPurchase empties OnIAPFail. Calling it last lets the
        // callback start another buy without that buy's state being wiped.
        auto fail = std::exchange(OnIAPFail, nullptr);
        ClearPurchase();
        if (fail) fail();
    }
}

void IAPManager::ClearPurchase() {
    IsPurchase = false;
    purchaseId.clear();
    OnIAPSuccess = nullptr;
    OnIAPFail = nullptr;
}

void IAPManager::restore(std::function<void(bool)> onRestoreFinish) {
    OnRestoreFinish = std::move(onRestoreFinish);
    eng::Ref<IAPManager> self(this);
    InAppStore::Get().RestoreTransactions([self](bool success) {
        IAPManager* m = self.get();
        if (!m) return;
        eng::Log::Info("{}", success ? "IAPManager restore success" : "IAPManager restore fail");
        // The callback leaves the member before it runs, so it fires once and may itself call
        // restore again.
        if (auto cb = std::exchange(m->OnRestoreFinish, nullptr)) cb(success);
    });
}

void IAPManager::OnInitialized() {
    eng::Log::Info("IAPManager OnInitialized");
    Initialized = true;
    if (OnInitFinish) OnInitFinish(true);
}

void IAPManager::OnInitializeFailed(const std::string& reason) {
    eng::Log::Info("IAPManager OnInitializeFailed {}", reason);
    if (OnInitFinish) OnInitFinish(false);
}

// An id outside the catalogue counts as not consumable.
bool IAPManager::IsConsumable(const std::string& id) const {
    auto it = std::find_if(products_.begin(), products_.end(), [&](const ProductDefinition& p) { return p.id == id; });
    return it != products_.end() && it->type == ProductType::Consumable;
}

// Reads the stored list once and serves the set from memory afterwards. Parsing runs without
// exceptions: broken text yields a discarded value, which is no array and so gives an empty set.
// Entries that are not text are skipped.
std::set<std::string>& IAPManager::Granted() {
    if (granted_) return *granted_;
    granted_.emplace();
    auto doc = nlohmann::json::parse(Prefs::Instance().GetString(kGrantedKey, "[]"), nullptr, false);
    if (!doc.is_array()) {
        eng::Log::Warn("IAPManager: stored {} is not a list; read as empty", kGrantedKey);
        return *granted_;
    }
    for (auto& t : doc)
        if (t.is_string()) granted_->insert(t.get<std::string>());
    return *granted_;
}

bool IAPManager::WasGranted(const std::string& transactionId) { return Granted().count(transactionId) > 0; }

void IAPManager::NoteGranted() {
    // Written once at the end of the frame, before its commit: a start that grants thousands of late
    // purchases writes the list once, not once a grant.
    if (grantedDirty_) return;
    grantedDirty_ = true;
    // The static makes the hook register once per process. It looks up the current manager each
    // time it runs instead of capturing this one, so it stays valid if the instance goes away.
    static const bool hooked = [] {
        eng::Engine::Get().AddHook(eng::Engine::Hook::EndOfFrame, [] {
            if (IAPManager* m = PersistentInstance<IAPManager>::Current()) m->WriteGranted();
        });
        return true;
    }();
    (void)hooked;
}

void IAPManager::WriteGranted() {
    if (!grantedDirty_) return;
    grantedDirty_ = false;
    Prefs::Instance().SetString(kGrantedKey, nlohmann::json(Granted()).dump());
}

// For consumables only. Should the run end after the commit but before the confirmation, the store
// delivers the purchase again, and the stored id lets ProcessPurchase complete it without a second
// grant.
void IAPManager::CompleteAfterCommit(const std::string& transactionId) {
    Granted().insert(transactionId);
    NoteGranted();
    ConfirmAfterCommit(transactionId);
}

void IAPManager::ConfirmAfterCommit(const std::string& transactionId) {
    // Never in this frame: the grant (and a consumable's note) are committed together at its end
    // first, so a kill in between delivers the purchase again at the next start. One confirmation
    // batch a frame, so a start that finds many unfinished purchases writes the account once.
    if (confirming_.empty()) {
        // Only the first transaction of a batch schedules the call; later ones just join the list.
        // Three purchases in one frame give one ConfirmBatch with three ids.
        eng::Ref<IAPManager> self(this);
        eng::DelayQueue::After(0, [self] {
            if (auto* m = self.get()) m->ConfirmBatch();
        });
    }
    confirming_.push_back(transactionId);
}

void IAPManager::ConfirmBatch() {
    // The list is emptied before the store is called, so a purchase added during that call
    // schedules a batch of its own.
    const std::vector<std::string> batch = std::exchange(confirming_, {});
    InAppStore::Get().ConfirmPendingPurchases(batch);
    bool changed = false;
    // Once confirmed, a transaction no longer needs its note. Non-consumables were never noted, so
    // their erase returns 0, and a batch of only those writes nothing.
    for (const auto& t : batch) changed |= Granted().erase(t) > 0;
    if (changed) NoteGranted();
}

// Called after the grant has run. The first record carries the transaction id, the second leaves
// it empty.
void IAPManager::ReportSuccess(const PurchaseDetails& purchase) {
    Report59(purchase.productId, CompanySDKID::OperationIDForIAP, 1, purchase.transactionId);
    Report59(purchase.productId, "p001", 1, "");
    CompanySDKInterfaces::BuySDK::AFStaitistic("", "", "self_buy");
}

// The checks run from cheapest answer to actual grant: unknown product, consumable already
// granted, purchase not started here, and last the running buy. True finishes the purchase at
// once; false leaves it pending, either for the scheduled confirmation or for a later delivery.
bool IAPManager::ProcessPurchase(const PurchaseDetails& purchase) {
    eng::Log::Info("IAPManager ProcessPurchase {}", purchase.productId);
    const bool known = std::any_of(products_.begin(), products_.end(), [&](const ProductDefinition& p) { return p.id == purchase.productId; });
    if (!known) {
        eng::Log::Warn("IAPManager: {} is outside the catalogue; completed, nothing granted", purchase.productId);
        return true;
    }
    const bool consumable = IsConsumable(purchase.productId);
    // Checked before the running buy is looked at, so an old transaction of the same product can't
    // use up the callbacks of a new purchase.
    if (consumable && WasGranted(purchase.transactionId)) {
        eng::Log::Info("IAPManager: transaction {} was granted already; completed", purchase.transactionId);
        return true;
    }
    if (!IsPurchase || purchase.productId != purchaseId) {
        // Restored, or paid in a run that ended (or moved on) before the answer.
        if (ConfigAfterRestore) ConfigAfterRestore(purchase.productId);
        // A non-consumable needs no grant function: ConfigAfterRestore has already applied it, and
        // doing so again on a restore is expected. It is therefore confirmed without being noted.
        if (!consumable) {
            ConfirmAfterCommit(purchase.transactionId);
            return false;
        }
        SuccessCallback grant = GrantOf ? GrantOf(purchase.productId) : nullptr;
        if (!grant) {
            eng::Log::Warn("IAPManager: no grant for {}; transaction {} stays unfinished with the store", purchase.productId,
                           purchase.transactionId);
            // Nothing is noted or confirmed here, so the purchase can still be granted once a
            // grant for the product is registered.
            return false;
        }
        grant(&purchase);
        ReportSuccess(purchase);
        CompleteAfterCommit(purchase.transactionId);
        return false;
    }
    // The running purchase is cleared before its callback runs, so a buy started inside the
    // callback keeps its own state.
    auto success = std::exchange(OnIAPSuccess, nullptr);
    ClearPurchase();
    if (!success) return true;
    success(&purchase);
    ReportSuccess(purchase);
    if (!consumable) {
        ConfirmAfterCommit(purchase.transactionId);
        return false;
    }
    CompleteAfterCommit(purchase.transactionId);
    return false;
}

void IAPManager::OnPurchaseFailed(const std::string& productId, const std::string& reason) {
    eng::Log::Info("IAPManager OnPurchaseFailed {} {}", productId, reason);
    // With product A being bought, a failure for B leaves A waiting and its callbacks in place.
    // When no purchase is running, ClearPurchase has already emptied the callbacks and nothing is
    // called.
    if (IsPurchase && productId != purchaseId) {
        eng::Log::Info("IAPManager: {} is not the running purchase ({}); it goes on", productId, purchaseId);
        return;
    }
    auto fail = std::exchange(OnIAPFail, nullptr);
    ClearPurchase();
    if (fail) fail();
}

// The position argument carries the transaction id for a successful purchase and is empty for the
// attempt.
void IAPManager::Report59(const std::string& productId, const std::string& operationCode, int result, const std::string& position) {
    CompanySDKInterfaces::Statistics::Upload59Statistics(CompanySDKID::IDForProtocol59, productId, operationCode, result, "", position, "",
                                                         "", "1", "");
}
