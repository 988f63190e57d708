#include "standins/InAppStore.h"

#include "engine/bridge/DelayQueue.h"
#include "engine/core/Journal.h"
#include "engine/core/Log.h"
#include "engine/net/AppPaths.h"
#include "standins/JsonFile.h"
#include "standins/StandinSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <unordered_set>

namespace standins {
namespace {
using Kind = InAppStore::ProductKind;
using Mode = StandinSettings::PurchaseMode;
const char* kService = "IAP";
const char* kWhat = "store account";

struct State {
    std::mutex mutex;
    bool loaded = false;
    uint64_t generation = 0;
    StandinSettings::Purchase cfg;
    bool initialising = false, initialised = false;
    std::vector<InAppStore::ProductDefinition> catalogue;
    std::shared_ptr<InAppStore::Listener> listener = std::make_shared<InAppStore::Listener>();
    std::shared_ptr<PurchasePresenter> presenter = std::make_shared<PurchasePresenter>();
    std::string purchasing;  // the product being bought, while a purchase runs
    // The account.
    std::vector<InAppStore::Purchase> owned, pending;
    int64_t nextTransaction = 1;
};
State& S() {
    static State s;
    return s;
}

const char* KindName(Kind k) { return k == Kind::NonConsumable ? "nonConsumable" : "consumable"; }

nlohmann::json ToJson(const InAppStore::Purchase& p) {
    return {{"productId", p.productId}, {"kind", KindName(p.kind)}, {"transactionId", p.transactionId}};
}

bool FromJson(const nlohmann::json& j, InAppStore::Purchase& p) {
    if (!j.is_object()) return false;
    auto id = j.find("productId"), kind = j.find("kind"), txn = j.find("transactionId");
    if (id == j.end() || !id->is_string() || txn == j.end() || !txn->is_string() || kind == j.end() || !kind->is_string())
        return false;
    if (*kind != "consumable" && *kind != "nonConsumable") return false;
    p = {id->get<std::string>(), *kind == "nonConsumable" ? Kind::NonConsumable : Kind::Consumable, txn->get<std::string>()};
    return true;
}

void ReadList(const nlohmann::json& doc, const char* key, std::vector<InAppStore::Purchase>& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_array()) {
        eng::Log::Warn("{}: \"{}\" is not a list; left empty", kWhat, key);
        return;
    }
    size_t bad = 0;
    for (auto& e : *it) {
        InAppStore::Purchase p;
        if (FromJson(e, p)) out.push_back(std::move(p));
        else bad++;
    }
    if (bad) eng::Log::Warn("{}: {} malformed entries of \"{}\" left out", kWhat, bad, key);
}

// Under the lock: the settings and the account, on first use.
State& Loaded() {
    State& s = S();
    if (s.loaded) return s;
    s.loaded = true;
    s.cfg = StandinSettings::Current().purchase;
    s.owned.clear();
    s.pending.clear();
    s.nextTransaction = 1;
    if (auto doc = JsonFile::ReadObject(InAppStore::AccountPath(), kWhat)) {
        ReadList(*doc, "owned", s.owned);
        ReadList(*doc, "pending", s.pending);
        auto next = doc->find("nextTransaction");
        if (next != doc->end() && next->is_number_integer() && next->get<int64_t>() > 0) s.nextTransaction = next->get<int64_t>();
        else if (next != doc->end()) eng::Log::Warn("{}: \"nextTransaction\" is not a positive whole number", kWhat);
        // Never hand out a transaction id twice, even when the counter was lost.
        s.nextTransaction = std::max<int64_t>(s.nextTransaction, int64_t(s.owned.size() + s.pending.size()) + 1);
    }
    return s;
}

void Save(const State& s) {
    nlohmann::json owned = nlohmann::json::array(), pending = nlohmann::json::array();
    for (auto& p : s.owned) owned.push_back(ToJson(p));
    for (auto& p : s.pending) pending.push_back(ToJson(p));
    JsonFile::Write(InAppStore::AccountPath(), {{"owned", owned}, {"pending", pending}, {"nextTransaction", s.nextTransaction}}, kWhat);
}

void Later(uint64_t gen, double seconds, std::function<void()> fn) {
    eng::DelayQueue::After(seconds, [gen, fn = std::move(fn)] {
        {
            std::lock_guard lock(S().mutex);
            if (S().generation != gen) return;
        }
        fn();
    });
}

std::shared_ptr<InAppStore::Listener> CurrentListener() {
    std::lock_guard lock(S().mutex);
    return S().listener;
}

// Under the lock: the purchases leave the pending list; a non-consumable is owned from now on. The
// account file is written once for the whole batch.
void Finish(State& s, const std::vector<std::string>& transactionIds) {
    const std::unordered_set<std::string> ids(transactionIds.begin(), transactionIds.end());
    auto finished = std::stable_partition(s.pending.begin(), s.pending.end(), [&](auto& p) { return !ids.count(p.transactionId); });
    if (finished == s.pending.end()) return;
    for (auto it = finished; it != s.pending.end(); ++it)
        if (it->kind == Kind::NonConsumable) s.owned.push_back(*it);
    s.pending.erase(finished, s.pending.end());
    Save(s);
}

// Hands one purchase to the app; true when the app reported it complete.
bool Offer(const InAppStore::Purchase& p) {
    eng::Journal::Record(kService, "processPurchase", ToJson(p));
    auto l = CurrentListener();
    auto result = InAppStore::ProcessingResult::Pending;
    if (l->processPurchase) result = l->processPurchase(p);
    else eng::Log::Warn("IAP: no listener takes purchase {}; it stays unfinished", p.transactionId);
    return result == InAppStore::ProcessingResult::Complete;
}

void Deliver(const std::vector<InAppStore::Purchase>& batch) {
    std::vector<std::string> complete;
    for (const auto& p : batch)
        if (Offer(p)) complete.push_back(p.transactionId);
    if (complete.empty()) return;
    std::lock_guard lock(S().mutex);
    Finish(Loaded(), complete);
}

void Fail(uint64_t gen, double delay, const std::string& productId, InAppStore::Failure why) {
    Later(gen, delay, [productId, why] {
        {
            std::lock_guard lock(S().mutex);
            if (S().purchasing == productId) S().purchasing.clear();
        }
        eng::Journal::Record(kService, "onPurchaseFailed", {{"productId", productId}, {"reason", InAppStore::FailureName(why)}});
        auto l = CurrentListener();
        if (l->onPurchaseFailed) l->onPurchaseFailed(productId, why);
    });
}

// The player answered the confirmation: the store settles the purchase after its answer time.
void Settle(uint64_t gen, const std::string& productId, Kind kind, bool approved) {
    double delay;
    Mode mode;
    {
        std::lock_guard lock(S().mutex);
        State& s = Loaded();
        delay = s.cfg.answerSeconds;
        mode = s.cfg.mode;
    }
    if (!approved) return Fail(gen, delay, productId, InAppStore::Failure::UserCancelled);
    if (mode == Mode::Fail) return Fail(gen, delay, productId, InAppStore::Failure::PaymentDeclined);
    const bool late = mode == Mode::Late;
    Later(gen, delay, [productId, kind, late] {
        InAppStore::Purchase p;
        {
            std::lock_guard lock(S().mutex);
            State& s = Loaded();
            p = {productId, kind, fmt::format("txn-{:06}", s.nextTransaction++)};
            s.pending.push_back(p);  // the store holds the purchase before the app hears of it
            s.purchasing.clear();
            Save(s);
        }
        if (late) {
            eng::Journal::Record(kService, "paidUnanswered", ToJson(p));
            return;
        }
        Deliver({p});
    });
}

}  // namespace

InAppStore& InAppStore::Get() {
    static InAppStore store;
    return store;
}

const char* InAppStore::FailureName(Failure f) {
    switch (f) {
        case Failure::PurchasingUnavailable: return "PurchasingUnavailable";
        case Failure::ExistingPurchasePending: return "ExistingPurchasePending";
        case Failure::ProductUnavailable: return "ProductUnavailable";
        case Failure::UserCancelled: return "UserCancelled";
        case Failure::PaymentDeclined: return "PaymentDeclined";
        case Failure::DuplicateTransaction: return "DuplicateTransaction";
    }
    return "Unknown";
}

const char* InAppStore::InitFailureName(InitFailure f) {
    return f == InitFailure::NoProductsAvailable ? "NoProductsAvailable" : "PurchasingUnavailable";
}

std::filesystem::path InAppStore::AccountPath() { return eng::AppPaths::PersistentDir() / "store_account.json"; }

void InAppStore::Initialize(std::vector<ProductDefinition> products, Listener listener) {
    nlohmann::json list = nlohmann::json::array();
    for (auto& p : products) list.push_back({{"id", p.id}, {"kind", KindName(p.kind)}});
    eng::Journal::Record(kService, "Initialize", {{"products", list}});
    uint64_t gen;
    double delay;
    std::optional<InitFailure> failure;
    {
        std::lock_guard lock(S().mutex);
        State& s = Loaded();
        if (s.initialising || s.initialised) {
            eng::Log::Warn("IAP: the store is already initialised; the second call is ignored");
            return;
        }
        s.initialising = true;
        s.listener = std::make_shared<Listener>(std::move(listener));
        s.catalogue = std::move(products);
        gen = s.generation;
        delay = s.cfg.initSeconds;
        if (!s.cfg.initialize) failure = InitFailure::PurchasingUnavailable;
        else if (s.catalogue.empty()) failure = InitFailure::NoProductsAvailable;
    }
    Later(gen, delay, [failure] {
        std::vector<Purchase> unfinished;
        {
            std::lock_guard lock(S().mutex);
            State& s = Loaded();
            s.initialising = false;
            s.initialised = !failure;
            if (!failure) unfinished = s.pending;
        }
        auto l = CurrentListener();
        if (failure) {
            eng::Journal::Record(kService, "onInitializeFailed", {{"reason", InitFailureName(*failure)}});
            if (l->onInitializeFailed) l->onInitializeFailed(*failure);
            return;
        }
        eng::Journal::Record(kService, "onInitialized", nlohmann::json::object());
        if (l->onInitialized) l->onInitialized();
        Deliver(unfinished);
    });
}

bool InAppStore::IsInitialized() const {
    std::lock_guard lock(S().mutex);
    return S().initialised;
}

std::optional<InAppStore::Product> InAppStore::FindProduct(const std::string& id) const {
    std::lock_guard lock(S().mutex);
    State& s = Loaded();
    if (!s.initialised) return std::nullopt;
    for (auto& p : s.catalogue) {
        if (p.id != id) continue;
        const bool listed = std::find(s.cfg.unavailable.begin(), s.cfg.unavailable.end(), id) == s.cfg.unavailable.end();
        return Product{p.id, p.kind, listed};
    }
    return std::nullopt;
}

void InAppStore::InitiatePurchase(const std::string& productId) {
    eng::Journal::Record(kService, "InitiatePurchase", {{"productId", productId}});
    uint64_t gen;
    std::optional<Failure> failure;
    Kind kind = Kind::Consumable;
    PurchasePresenter::Request request{productId, true};
    std::shared_ptr<PurchasePresenter> presenter;
    {
        std::lock_guard lock(S().mutex);
        State& s = Loaded();
        gen = s.generation;
        auto def = std::find_if(s.catalogue.begin(), s.catalogue.end(), [&](auto& p) { return p.id == productId; });
        const bool unavailable =
            std::find(s.cfg.unavailable.begin(), s.cfg.unavailable.end(), productId) != s.cfg.unavailable.end();
        if (!s.initialised) failure = Failure::PurchasingUnavailable;
        else if (def == s.catalogue.end() || unavailable) failure = Failure::ProductUnavailable;
        else if (!s.purchasing.empty()) failure = Failure::ExistingPurchasePending;
        else if (def->kind == Kind::NonConsumable &&
                 std::any_of(s.owned.begin(), s.owned.end(), [&](auto& p) { return p.productId == productId; }))
            failure = Failure::DuplicateTransaction;
        if (!failure) {
            kind = def->kind;
            s.purchasing = productId;
            request.approveHeadless = s.cfg.mode != Mode::Decline;
            presenter = s.presenter;
        }
    }
    if (failure) {
        // Refused at once by the store, but answered like everything else: on a later frame.
        Later(gen, 0, [productId, f = *failure] {
            eng::Journal::Record(kService, "onPurchaseFailed", {{"productId", productId}, {"reason", InAppStore::FailureName(f)}});
            auto l = CurrentListener();
            if (l->onPurchaseFailed) l->onPurchaseFailed(productId, f);
        });
        return;
    }
    auto ask = [gen, productId, kind, request, presenter] {
        auto once = std::make_shared<std::atomic<bool>>(false);
        presenter->Confirm(request, [gen, productId, kind, once](bool approved) {
            if (once->exchange(true)) {
                eng::Log::Warn("IAP: the confirmation of {} was answered twice; the second answer is ignored", productId);
                return;
            }
            Settle(gen, productId, kind, approved);
        });
    };
    if (eng::DelayQueue::OnMainThread()) ask();
    else Later(gen, 0, ask);
}

void InAppStore::ConfirmPendingPurchase(const std::string& transactionId) { ConfirmPendingPurchases({transactionId}); }

void InAppStore::ConfirmPendingPurchases(const std::vector<std::string>& transactionIds) {
    for (const auto& id : transactionIds) eng::Journal::Record(kService, "ConfirmPendingPurchase", {{"transactionId", id}});
    std::lock_guard lock(S().mutex);
    State& s = Loaded();
    // Confirming a restored non-consumable again is harmless, as with a real store.
    std::unordered_set<std::string> known;
    for (auto* list : {&s.pending, &s.owned})
        for (auto& p : *list) known.insert(p.transactionId);
    for (const auto& id : transactionIds)
        if (!known.count(id)) eng::Log::Warn("IAP: no unfinished purchase {}", id);
    Finish(s, transactionIds);
}

void InAppStore::RestoreTransactions(std::function<void(bool success)> done) {
    eng::Journal::Record(kService, "RestoreTransactions", nlohmann::json::object());
    uint64_t gen;
    double delay;
    bool ok;
    {
        std::lock_guard lock(S().mutex);
        State& s = Loaded();
        gen = s.generation;
        ok = s.initialised && s.cfg.mode != Mode::Fail;
        delay = s.initialised ? s.cfg.answerSeconds : 0;
    }
    Later(gen, delay, [ok, done = std::move(done)] {
        if (ok) {
            std::vector<InAppStore::Purchase> owned;
            {
                std::lock_guard lock(S().mutex);
                owned = Loaded().owned;
            }
            // Owned purchases are finished already: whatever the app answers changes nothing.
            for (auto& p : owned) Offer(p);
        }
        eng::Journal::Record(kService, "onRestoreFinished", {{"success", ok}});
        if (done) done(ok);
    });
}

void InAppStore::SetPresenter(std::unique_ptr<PurchasePresenter> presenter) {
    std::lock_guard lock(S().mutex);
    S().presenter = presenter ? std::shared_ptr<PurchasePresenter>(std::move(presenter)) : std::make_shared<PurchasePresenter>();
}

std::vector<InAppStore::Purchase> InAppStore::Owned() {
    std::lock_guard lock(S().mutex);
    return Loaded().owned;
}

void InAppStore::Reset() {
    std::lock_guard lock(S().mutex);
    State& s = S();
    s.generation++;
    s.loaded = false;
    s.initialising = s.initialised = false;
    s.catalogue.clear();
    s.listener = std::make_shared<Listener>();
    s.presenter = std::make_shared<PurchasePresenter>();
    s.purchasing.clear();
}

}  // namespace standins
