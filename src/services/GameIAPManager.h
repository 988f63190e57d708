#pragma once
#include "core/ProductIds.h"
#include "engine/core/Behaviour.h"
#include "services/IAPManager.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// The game's store layer: the product catalogue and one buy operation per kind of product. The
// buyer grants the goods in its success callback. Lives on its own object "GameIAPManager", made
// on first use and kept across scene changes.
class GameIAPManager : public eng::Behaviour {
public:
    static constexpr const char* kObjectName = "GameIAPManager";
    using SuccessCallback = IAPManager::SuccessCallback;
    using FailCallback = std::function<void()>;

    using IDs = ProductIds;

    /// Opens the "try again later" tip when a buy finds the store not initialised; the tip dialog
    /// installs it. Default (empty): a log line.
    static inline std::function<void()> showInitialFailTip;

    static GameIAPManager* Instance();

    /// What a consumable grants when its purchase is delivered to a run that did not start it (paid
    /// before a kill, or answered after the buyer moved on): one grant per product, registered before
    /// Init. The grant gets the purchase details and tracks the spend itself.
    static void RegisterGrant(const std::string& productId, SuccessCallback grant);
    static SuccessCallback GrantOf(const std::string& productId);
    /// Forgets every grant (tests).
    static void ClearGrants();
    /// A purchase this run started waits for the store's answer.
    bool PurchasePending() const;

    /// The catalogue's product ids in registration order (filled by Init).
    std::vector<std::string> iapIds;

    /// Builds the catalogue and initialises the purchase service with it.
    void Init();
    /// A purchase this run did not start: only the no-ads product changes anything.
    static void ConfigAfterRestore(const std::string& id);

    /// Buys product `key` (debug outcomes first; a store not initialised opens the failure tip and runs
    /// the fail callback once).
    void BuyItem(const std::string& key, SuccessCallback onIAPSuccess, FailCallback onIAPFail);
    /// Coin pack "1" to "6".
    void BuyCoin(const std::string& num, SuccessCallback onIAPSuccess, FailCallback onIAPFail);
    void BuyPack(SuccessCallback onIAPSuccess, FailCallback onIAPFail);
    /// Holiday pack "2" or "3".
    void BuyNewPack(const std::string& packType, SuccessCallback onIAPSuccess, FailCallback onIAPFail);
    /// Christmas pack "1" or "2".
    void BuyChristmasPack(const std::string& packType, SuccessCallback onIAPSuccess, FailCallback onIAPFail);
    /// Sock pack "1" or "2".
    void BuySock(const std::string& num, SuccessCallback onIAPSuccess, FailCallback onIAPFail);
    /// The no-ads product.
    void BuyTool(SuccessCallback onIAPSuccess, FailCallback onIAPFail);
    void BuyRecommendItem(const std::string& key, SuccessCallback onIAPSuccess, FailCallback onIAPFail);
    void BuyPiggyBank(int bankLevel, SuccessCallback onIAPSuccess, FailCallback onIAPFail);
    void Restore(std::function<void(bool)> onRestoreFinish);

private:
    static inline std::map<std::string, SuccessCallback> grants_;
};
