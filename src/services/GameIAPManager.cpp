/*
 * Builds the store's product list, starts IAPManager with it and turns each purchase request into
 * a product id. The Buy methods all end in BuyItem, which settles debug purchases itself and
 * otherwise goes to the store once that is initialised. Grants are kept per product id and offered
 * to IAPManager through GrantOf; register them before Init, which logs the consumables that have
 * none. Init and the Buy methods build ids from the same parts, so a change to one side needs the
 * same change on the other.
 */
#include "services/GameIAPManager.h"

#include "core/PersistentInstance.h"
#include "core/GameConfig.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/ABTestRemoteConfig.h"

GameIAPManager* GameIAPManager::Instance() { return PersistentInstance<GameIAPManager>::Get(kObjectName); }

void GameIAPManager::Init() {
    using Type = IAPManager::ProductType;
    std::vector<IAPManager::ProductDefinition> products;
    // The id is copied into iapIds before it is moved into the product; the other way round iapIds
    // would get a moved-from string.
    auto add = [&](std::string id, Type type) {
        iapIds.push_back(id);
        products.push_back({std::move(id), type});
    };
    // Emptied first so that a second Init does not list the ids twice.
    iapIds.clear();
    for (int i = 1; i <= 6; i++) add(IDs::CoinPre + std::to_string(i) + IDs::CoinEnd, Type::Consumable);
    // Both price variants of bank levels 0 to 3 are listed, eight ids in all, because BuyPiggyBank
    // picks the variant only at purchase time.
    for (int i = 0; i <= 3; i++) {
        add(IDs::PiggyBankPre + std::to_string(i), Type::Consumable);
        add(IDs::PiggyBankPre + std::to_string(i) + IDs::PiggyBankEnd, Type::Consumable);
    }
    for (int i = 2; i <= 3; i++) add(IDs::PackPre + std::to_string(i), Type::Consumable);
    for (int i = 1; i <= 2; i++) {
        add(IDs::ChristmasPackPre + std::to_string(i), Type::Consumable);
        add(IDs::ChristmasSockPre + std::to_string(i), Type::Consumable);
    }
    add(IDs::PackID, Type::Consumable);
    add(IDs::NoAds, Type::NonConsumable);
    // The no-ads product is left out as a non-consumable; its flag is set in ConfigAfterRestore.
    for (const auto& p : products)
        if (p.type == Type::Consumable && !grants_.count(p.id)) eng::Log::Info("GameIAPManager: no grant registered for {}", p.id);
    IAPManager* iap = IAPManager::Instance();
    iap->GrantOf = &GameIAPManager::GrantOf;
    // Every start asks for the owned non-consumables again, so a flag lost to a kill comes back.
    iap->init(products, &GameIAPManager::ConfigAfterRestore, [](bool ok) {
        if (ok) IAPManager::Instance()->restore(nullptr);
    });
}

void GameIAPManager::ConfigAfterRestore(const std::string& id) {
    if (id == IDs::NoAds) Prefs::Instance().SetBool(PrefsKeyDef::NO_ADS_FLAG, true);
}

void GameIAPManager::BuyItem(const std::string& key, SuccessCallback onIAPSuccess, FailCallback onIAPFail) {
    // Tested before debug_buy, so when both debug flags are set the purchase fails.
    if (GameConfig::debug_version && GameConfig::debug_buy_fail) {
        if (onIAPFail) onIAPFail();
        return;
    }
    if (GameConfig::debug_version && GameConfig::debug_buy) {
        // No store took part, so the callback gets nullptr and has to cope with it.
        if (onIAPSuccess) onIAPSuccess(nullptr);
        return;
    }
    IAPManager* iap = IAPManager::Instance();
    if (iap->IsInitialized()) {
        iap->iap(key, std::move(onIAPSuccess), std::move(onIAPFail));
        return;
    }
    eng::Log::Info("OnInitializeFailed");
    if (showInitialFailTip) showInitialFailTip();
    else eng::Log::Warn("GameIAPManager: no failure tip installed; the store is not ready");
    // The buyer may hold a click lock until the purchase ends.
    if (onIAPFail) onIAPFail();
}

void GameIAPManager::RegisterGrant(const std::string& productId, SuccessCallback grant) {
    if (grants_.count(productId)) eng::Log::Warn("GameIAPManager: a second grant for {} replaces the first", productId);
    grants_[productId] = std::move(grant);
}

GameIAPManager::SuccessCallback GameIAPManager::GrantOf(const std::string& productId) {
    // An id without a grant gives an empty function, which must be tested before it is called.
    // Otherwise the result is a copy, which a later ClearGrants does not touch.
    auto it = grants_.find(productId);
    return it == grants_.end() ? nullptr : it->second;
}

void GameIAPManager::ClearGrants() { grants_.clear(); }

bool GameIAPManager::PurchasePending() const { return IAPManager::Instance()->IsPurchase; }

void GameIAPManager::BuyCoin(const std::string& num, SuccessCallback s, FailCallback f) {
    // "3" becomes CoinPre + "3" + CoinEnd; Init lists the numbers 1 to 6.
    BuyItem(IDs::CoinPre + num + IDs::CoinEnd, std::move(s), std::move(f));
}
void GameIAPManager::BuyPack(SuccessCallback s, FailCallback f) { BuyItem(IDs::PackID, std::move(s), std::move(f)); }
void GameIAPManager::BuyNewPack(const std::string& packType, SuccessCallback s, FailCallback f) {
    BuyItem(IDs::PackPre + packType, std::move(s), std::move(f));
}
void GameIAPManager::BuyChristmasPack(const std::string& packType, SuccessCallback s, FailCallback f) {
    BuyItem(IDs::ChristmasPackPre + packType, std::move(s), std::move(f));
}
void GameIAPManager::BuySock(const std::string& num, SuccessCallback s, FailCallback f) {
    BuyItem(IDs::ChristmasSockPre + num, std::move(s), std::move(f));
}
void GameIAPManager::BuyTool(SuccessCallback s, FailCallback f) { BuyItem(IDs::NoAds, std::move(s), std::move(f)); }
void GameIAPManager::BuyRecommendItem(const std::string& key, SuccessCallback s, FailCallback f) {
    BuyItem(key, std::move(s), std::move(f));
}
void GameIAPManager::BuyPiggyBank(int bankLevel, SuccessCallback s, FailCallback f) {
    std::string id = IDs::PiggyBankPre + std::to_string(bankLevel);
    // Level 2 gives PiggyBankPre + "2", and PiggyBankEnd is added only under the new price.
    if (ABTestRemoteConfig::UseNewPiggyBankPrice()) id += IDs::PiggyBankEnd;
    BuyItem(id, std::move(s), std::move(f));
}
void GameIAPManager::Restore(std::function<void(bool)> onRestoreFinish) { IAPManager::Instance()->restore(std::move(onRestoreFinish)); }
