#pragma once
#include "engine/core/Behaviour.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The adapter over the in-app purchase service: initialises it with the catalogue, runs one
// purchase at a time, tells a purchase this run started from one the store delivers otherwise
// (restored, or finished late) and sends the purchase statistics. The service answers on the main
// thread; callbacks run inside those answers. Lives on its own object "IAPManager", made on first use.
class IAPManager : public eng::Behaviour {
public:
    static constexpr const char* kObjectName = "IAPManager";
    enum class ProductType { Consumable, NonConsumable };
    struct ProductDefinition {
        std::string id;
        ProductType type = ProductType::Consumable;
    };
    /// The store's record of a purchase.
    struct PurchaseDetails {
        std::string productId;
        std::string transactionId;
    };
    /// Success callbacks get the details, or null when a debug build grants without a purchase.
    using SuccessCallback = std::function<void(const PurchaseDetails*)>;

    static IAPManager* Instance();

    /// The service reported itself initialised.
    bool Initialized = false;
    /// What to do for a purchase this run did not start (by product id).
    std::function<void(const std::string&)> ConfigAfterRestore;
    std::function<void(bool)> OnInitFinish;
    SuccessCallback OnIAPSuccess;
    std::function<void()> OnIAPFail;
    std::function<void(bool)> OnRestoreFinish;
    /// A purchase started by this run is under way.
    bool IsPurchase = false;
    /// The product of that purchase: a delivery of another product is one this run did not start.
    std::string purchaseId;
    /// The grant of a consumable paid for but not answered in the run that bought it (found by
    /// product id; empty: none, the purchase stays unfinished with the store and comes again).
    std::function<SuccessCallback(const std::string&)> GrantOf;
    /// Stored key of the transactions granted but maybe not yet reported complete to the store.
    static constexpr const char* kGrantedKey = "iap_granted_transactions";

    /// Registers the products in their order and starts the service's initialisation.
    void init(const std::vector<ProductDefinition>& products, std::function<void(const std::string&)> configAfterRestore,
              std::function<void(bool)> onInitFinish);
    bool IsInitialized() const;
    /// Starts buying `id`; the outcome reaches one of the two callbacks, once (the fail callback at
    /// once for an unavailable product).
    void iap(const std::string& id, SuccessCallback onIAPSuccess, std::function<void()> onIAPFail);
    /// Asks the store to deliver earlier purchases again; the callback gets the outcome once.
    void restore(std::function<void(bool)> onRestoreFinish);

private:
    void OnInitialized();
    void OnInitializeFailed(const std::string& reason);
    /// True: report the purchase complete now; false: it stays unfinished with the store (a granted
    /// purchase is reported complete on the next frame, once its grant is committed).
    bool ProcessPurchase(const PurchaseDetails& purchase);
    bool IsConsumable(const std::string& id) const;
    bool WasGranted(const std::string& transactionId);
    /// The transactions of kGrantedKey, read on first use and written back by WriteGranted.
    std::set<std::string>& Granted();
    void NoteGranted();
    void WriteGranted();
    std::optional<std::set<std::string>> granted_;
    bool grantedDirty_ = false;
    /// Notes the transaction in the same frame as its grant and finishes it with the store after the commit.
    void CompleteAfterCommit(const std::string& transactionId);
    /// Finishes the purchase with the store on the next frame, after the commit of its reward.
    void ConfirmAfterCommit(const std::string& transactionId);
    void ConfirmBatch();
    std::vector<std::string> confirming_;
    void ClearPurchase();
    static void ReportSuccess(const PurchaseDetails& purchase);
    void OnPurchaseFailed(const std::string& productId, const std::string& reason);
    std::vector<ProductDefinition> products_;
    static void Report59(const std::string& productId, const std::string& operationCode, int result, const std::string& position);
};
