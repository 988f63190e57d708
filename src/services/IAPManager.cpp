#include "services/IAPManager.h"

#include "core/PersistentInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/CompanySDKID.h"
#include "services/CompanySDKInterfaces.h"
#include "standins/InAppStore.h"

#include <utility>

using standins::InAppStore;

IAPManager* IAPManager::Instance() { return PersistentInstance<IAPManager>::Get(kObjectName); }

void IAPManager::init(const std::vector<ProductDefinition>& products, std::function<void(const std::string&)> configAfterRestore,
                      std::function<void(bool)> onInitFinish) {
    ConfigAfterRestore = std::move(configAfterRestore);
    OnInitFinish = std::move(onInitFinish);
    std::vector<InAppStore::ProductDefinition> definitions;
    for (const auto& p : products)
        definitions.push_back(
            {p.id, p.type == ProductType::NonConsumable ? InAppStore::ProductKind::NonConsumable : InAppStore::ProductKind::Consumable});

    eng::Ref<IAPManager> self(this);
    InAppStore::Listener l;
    l.onInitialized = [self] {
        if (auto* m = self.get()) m->OnInitialized();
    };
    l.onInitializeFailed = [self](InAppStore::InitFailure why) {
        if (auto* m = self.get()) m->OnInitializeFailed(InAppStore::InitFailureName(why));
    };
    // The store is always told that a purchase is complete, never pending.
    l.processPurchase = [self](const InAppStore::Purchase& p) {
        if (auto* m = self.get()) m->ProcessPurchase({p.productId, p.transactionId});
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
    OnIAPSuccess = std::move(onIAPSuccess);
    OnIAPFail = std::move(onIAPFail);
    IsPurchase = true;
    auto product = InAppStore::Get().FindProduct(id);
    if (product && product->availableToPurchase) {
        eng::Log::Info("Purchasing product asychronously: '{}'", id);
        InAppStore::Get().InitiatePurchase(id);
    } else {
        eng::Log::Info("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    }
    Report59(id, CompanySDKID::OperationIDForIAP, 0, "");
}

void IAPManager::restore(std::function<void(bool)> onRestoreFinish) {
    OnRestoreFinish = std::move(onRestoreFinish);
    eng::Ref<IAPManager> self(this);
    InAppStore::Get().RestoreTransactions([self](bool success) {
        IAPManager* m = self.get();
        if (!m) return;
        eng::Log::Info("{}", success ? "IAPManager restore success" : "IAPManager restore fail");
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

void IAPManager::ProcessPurchase(const PurchaseDetails& purchase) {
    eng::Log::Info("IAPManager ProcessPurchase {}", purchase.productId);
    if (!IsPurchase) {
        if (ConfigAfterRestore) ConfigAfterRestore(purchase.productId);
        return;
    }
    IsPurchase = false;
    auto success = std::exchange(OnIAPSuccess, nullptr);
    if (!success) return;
    success(&purchase);
    Report59(purchase.productId, CompanySDKID::OperationIDForIAP, 1, purchase.transactionId);
    Report59(purchase.productId, "p001", 1, "");
    CompanySDKInterfaces::BuySDK::AFStaitistic("", "", "self_buy");
}

void IAPManager::OnPurchaseFailed(const std::string& productId, const std::string& reason) {
    eng::Log::Info("IAPManager OnPurchaseFailed {} {}", productId, reason);
    if (auto fail = std::exchange(OnIAPFail, nullptr)) fail();
}

void IAPManager::Report59(const std::string& productId, const std::string& operationCode, int result, const std::string& position) {
    CompanySDKInterfaces::Statistics::Upload59Statistics(CompanySDKID::IDForProtocol59, productId, operationCode, result, "", position, "",
                                                         "", "1", "");
}
