#pragma once
#include "engine/core/Behaviour.h"

#include <functional>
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

    /// Registers the products in their order and starts the service's initialisation.
    void init(const std::vector<ProductDefinition>& products, std::function<void(const std::string&)> configAfterRestore,
              std::function<void(bool)> onInitFinish);
    bool IsInitialized() const;
    /// Starts buying `id`; the outcome reaches one of the two callbacks (none for an unavailable product).
    void iap(const std::string& id, SuccessCallback onIAPSuccess, std::function<void()> onIAPFail);
    /// Asks the store to deliver earlier purchases again; the callback gets the outcome once.
    void restore(std::function<void(bool)> onRestoreFinish);

private:
    void OnInitialized();
    void OnInitializeFailed(const std::string& reason);
    void ProcessPurchase(const PurchaseDetails& purchase);
    void OnPurchaseFailed(const std::string& productId, const std::string& reason);
    static void Report59(const std::string& productId, const std::string& operationCode, int result, const std::string& position);
};
