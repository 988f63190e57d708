#pragma once
#include "engine/core/Ref.h"
#include "services/IAPManager.h"
#include "ui/Dialog.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

// The real-money store ("StoreDialog", a scene layer): six coin packs, the starter pack, no-ads, the
// holiday packs of the build's variant and the sock packs while the sock event runs. Each purchase
// carries the goods bound at its click, and the buy buttons do nothing while one waits for the store.
// A player who never paid may be offered video coins when leaving it.
class StoreDialog : public Dialog {
public:
    static constexpr int kSockShopEntrance = 13;
    /// The video-coin offer's type for ADCoinHelper.
    static constexpr int kADCoinType = 2;

    // Set on the template.
    eng::Ref<eng::GameObject> pack1Item, NoAdsItem, pack2Item, pack3Item, christmasPack1Item, christmasPack2Item;
    std::vector<eng::Ref<eng::GameObject>> sockItems;
    eng::Ref<eng::Image> dialogTitle, oneTime, off43, off32, popular, halloweenPack, halloweenDailyPack, christmasPack, christmasDailyPack;
    eng::Ref<eng::Text> noAdsTip;

    // State: what the last click bought, and whether the video-coin offer may follow the close.
    int coinNum = 0;
    std::string packType;
    std::string buyIDOfStatistics;
    bool adcoinFlag = false;

    void OnShow() override;
    void OnTranslucentShow() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

    /// The rows by build variant, bought flags and the sock event.
    void InitItem();
    void ShowADCoinDialog();

private:
    void InitText();
    /// The pay statistic of `code` for the button whose statistics id is `statisticsId`.
    void PayStatistics(const char* code, const std::string& statisticsId) const;
    void FirstBuy(const std::string& statisticsId);
    void Exit();
    void Buy(const std::string& name);
    void OnBuyToolSuccess(const IAPManager::PurchaseDetails* details, const std::string& statisticsId);
    void OnBuyPackSuccess(const IAPManager::PurchaseDetails* details, const std::string& type, const std::string& statisticsId);
    void OnBuyCoinSuccess(const IAPManager::PurchaseDetails* details, int coins, const std::string& statisticsId);
    void OnBuySockSuccess(const IAPManager::PurchaseDetails* details, const std::string& type, const std::string& statisticsId);
};
