#pragma once
#include "standins/PurchasePresenter.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace standins {

// The in-app purchase service stand-in, over a local store account kept in "store_account.json"
// in the user data folder: the non-consumables owned, the purchases not yet finished and the
// transaction counter, as a real store account keeps them across runs.
//
// Initialise with the catalogue and a listener; after "purchase.initSeconds" it answers
// onInitialized (or onInitializeFailed when "purchase.initialize" is false or the catalogue is
// empty), then hands every unfinished purchase to processPurchase again. A purchase asks the
// presenter to confirm (headless: the configured --purchase outcome), then after
// "purchase.answerSeconds": approve gives processPurchase with a new transaction id, decline
// onPurchaseFailed(UserCancelled), fail onPurchaseFailed(PaymentDeclined), late keeps the paid
// purchase unfinished and tells this run nothing (it is handed over at the next initialisation, as
// after a kill before the answer). A purchase that
// processPurchase leaves Pending stays unfinished until ConfirmPendingPurchase or the next
// initialisation. Restore hands each owned non-consumable to processPurchase, then answers true
// (false under --purchase fail or before initialisation).
// All callbacks run on the main thread, at a frame start, never inside the call that caused them.
class InAppStore {
public:
    enum class ProductKind { Consumable, NonConsumable };
    enum class ProcessingResult { Complete, Pending };
    enum class Failure { PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable, UserCancelled, PaymentDeclined,
                         DuplicateTransaction };
    enum class InitFailure { PurchasingUnavailable, NoProductsAvailable };

    struct ProductDefinition {
        std::string id;
        ProductKind kind = ProductKind::Consumable;
    };
    struct Product {
        std::string id;
        ProductKind kind = ProductKind::Consumable;
        bool availableToPurchase = false;
    };
    struct Purchase {
        std::string productId;
        ProductKind kind = ProductKind::Consumable;
        std::string transactionId;
    };
    struct Listener {
        std::function<void()> onInitialized;
        std::function<void(InitFailure)> onInitializeFailed;
        std::function<ProcessingResult(const Purchase&)> processPurchase;
        std::function<void(const std::string& productId, Failure)> onPurchaseFailed;
    };

    static InAppStore& Get();

    /// Registers the catalogue (in its order) and starts the initialisation; a second call is ignored.
    void Initialize(std::vector<ProductDefinition> products, Listener listener);
    bool IsInitialized() const;
    /// A product of the catalogue; none before initialisation or for an unknown id.
    std::optional<Product> FindProduct(const std::string& id) const;
    /// Starts buying a product; the outcome arrives through the listener.
    void InitiatePurchase(const std::string& productId);
    /// Finishes a purchase that processPurchase left Pending.
    void ConfirmPendingPurchase(const std::string& transactionId);
    /// Finishes several at once, writing the account once.
    void ConfirmPendingPurchases(const std::vector<std::string>& transactionIds);
    /// Hands the owned non-consumables to processPurchase again, then calls `done` once.
    void RestoreTransactions(std::function<void(bool success)> done);
    /// Replaces what asks the player to confirm (null: the headless presenter).
    void SetPresenter(std::unique_ptr<PurchasePresenter> presenter);

    static const char* FailureName(Failure f);
    static const char* InitFailureName(InitFailure f);
    static std::filesystem::path AccountPath();
    /// The non-consumables the account owns (tests).
    static std::vector<Purchase> Owned();
    /// Forgets this run's state and reads the settings and the account file again.
    static void Reset();

private:
    InAppStore() = default;
};

}  // namespace standins
