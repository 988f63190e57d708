/*
 * Rotates real-money offers and sells the one on view. Show rebuilds the list of offers still open
 * to the player and advances a counter; ShowItem records the offer in itemIndex and fills the
 * matching view. BuyItem fixes that offer for the purchase, and the store's answer leads to Grant
 * and then EndBuy, which hands control back to the caller. Offer numbers, item types, pack types
 * and icon indexes are separate numberings, joined by the static mapping functions.
 */
#include "screens/RecommendItem.h"

#include "core/GameConfig.h"
#include "core/LanguageKey.h"
#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "screens/PackGetDialog.h"
#include "screens/PayCountHelper.h"
#include "screens/ScreenServices.h"
#include "screens/StorePacks.h"
#include "services/CompanySDKID.h"
#include "services/GameAdsController.h"
#include "services/GameIAPManager.h"
#include "ui/Dialog.h"

#include <fmt/format.h>

BUBBLES_COMPONENT(RecommendItem);

namespace {
using Op = CompanySDKID::Protocol103OperationCode;
}  // namespace

void RecommendItem::Serialize(eng::FieldVisitor& v) {
    v.Field("items", items);
    v.Field("coinText", coinText);
    v.Field("bombText", bombText);
    v.Field("beamText", beamText);
    v.Field("shurikenText", shurikenText);
    v.Field("potionText", potionText);
    v.Field("packIcon", packIcon);
    v.Field("packIcons", packIcons);
    v.Field("noAdsTip", noAdsTip);
    v.Field("price", price);
}

int RecommendItem::ItemType(int offer) {
    // The range check comes first because the last line treats whatever is left as a pack; without
    // it offer 7 would open the pack view.
    if (offer < 0 || offer >= kOffers) return -1;
    if (offer == NoAds) return 0;
    return offer == Coins ? 2 : 1;
}

std::string RecommendItem::PackType(int offer) {
    switch (offer) {
        case StarterPack: return "1";
        case HalloweenPack: return "2";
        case HalloweenDailyPack: return "3";
        case ChristmasPack: return "4";
        case ChristmasDailyPack: return "5";
        default: return "";
    }
}

int RecommendItem::PackIcon(int offer) {
    if (offer == HalloweenPack || offer == HalloweenDailyPack) return 1;
    if (offer == ChristmasPack || offer == ChristmasDailyPack) return 2;
    return 0;
}

std::vector<int> RecommendItem::GetItemIndexs() const {
    const Prefs& prefs = Prefs::Instance();
    const bool halloween = GameConfig::Halloween_Version, christmas = GameConfig::Christmas_Version;
    std::vector<int> list;
    if (!GameAdsController::IsNoAdsValid()) list.push_back(NoAds);
    // The starter pack gives way to the holiday packs in a holiday build, even when those are
    // already bought.
    if (!halloween && !christmas && !prefs.GetBool(PrefsKeyDef::PACK1_BUY, false)) list.push_back(StarterPack);
    if (halloween && !prefs.GetBool(PrefsKeyDef::PACK2_BUY, false)) list.push_back(HalloweenPack);
    // The daily packs ask PayCountHelper instead of reading a bought flag as the one-time packs
    // do.
    if (halloween && PayCountHelper::CanBuyPack(PrefsKeyDef::PACK3_BUY)) list.push_back(HalloweenDailyPack);
    if (christmas && !prefs.GetBool(PrefsKeyDef::CHRISTMAS_PACK1_BUY, false)) list.push_back(ChristmasPack);
    if (christmas && PayCountHelper::CanBuyPack(PrefsKeyDef::CHRISTMAS_PACK2_BUY)) list.push_back(ChristmasDailyPack);
    // Added unconditionally, so the list has at least one entry and the modulo in Show cannot
    // divide by zero.
    list.push_back(Coins);
    return list;
}

void RecommendItem::Show() {
    itemIndexs = GetItemIndexs();
    // The list may have shrunk since the last showing, so the counter is wrapped by the present
    // size. With three offers a counter of 3 gives index 0 and is then stored as 1.
    const int index = currentIndex % int(itemIndexs.size());
    currentIndex = index + 1;
    ShowItem(itemIndexs[size_t(index)]);
}

void RecommendItem::ShowItem(int offer) {
    itemIndex = offer;
    const int type = ItemType(offer);
    gameObject()->SetActive(true);
    // Type -1 matches no index, so an unknown offer hides the views.
    for (size_t i = 0; i < items.size(); i++)
        if (items[i]) items[i]->SetActive(int(i) == type);
    if (type < 0) {
        eng::Log::Warn("offer banner: no offer {}; nothing shown", offer);
        return;
    }
    // Statistics number the offers from 1: no-ads is "1", the daily Christmas pack "7".
    ScreenServices::StatisticsFor103(Op::BUBBLE_BANNER_SHOW, std::to_string(offer + 1), "", "");
    if (type == 1) {
        const StorePacks::Pack& pack = StorePacks::ByType(PackType(offer));
        if (coinText) coinText->SetText(std::to_string(pack.coins));
        // Bombs and beams come in pairs and share one showing.
        Dialog::SetCountRow(bombText.get(), pack.bombs, "*");
        Dialog::SetCountRow(beamText.get(), pack.beams, "*");
        Dialog::SetCountRow(shurikenText.get(), pack.shurikens, "*");
        Dialog::SetCountRow(potionText.get(), pack.potions, "*");
        const size_t icon = size_t(PackIcon(offer));
        // An icon index beyond the sprite list leaves the previous picture in place.
        if (packIcon && icon < packIcons.size()) packIcon->SetSprite(packIcons[icon]);
    }
    if (price) price->SetText(fmt::format("{}", MathHelper::GetRecommendItemPrice(offer)));
    if (type == 0) Dialog::SetLanguageText(noAdsTip.get(), LanguageKey::STORE_NOADS, &noAdsTipSize);
}

void RecommendItem::BuyItem(std::function<void()> onEnd) {
    OnBuyItemEnd = std::move(onEnd);
    // The goods are those of the offer shown at the click, whatever shows when the store answers.
    const int offer = itemIndex;
    const std::string object = std::to_string(offer + 1);
    ScreenServices::StatisticsFor103(Op::BUBBLE_BANNER_CLICK, object, "", "");
    const std::string product = MathHelper::GetRecommendItemID(offer);
    if (product.empty()) {
        eng::Log::Warn("offer banner: offer {} sells nothing", offer);
        // Ends the purchase here too, so the caller's callback runs even though the store was not
        // asked.
        EndBuy();
        return;
    }
    // The window may be destroyed while the store is working; both callbacks check this reference
    // before touching the banner.
    eng::Ref<RecommendItem> self(this);
    GameIAPManager::Instance()->BuyRecommendItem(
        product,
        [self, offer, object](const IAPManager::PurchaseDetails* details) {
            RecommendItem* banner = self.get();
            if (!banner) return;
            banner->Grant(offer);
            ScreenServices::StatisticsFor103(Op::BUBBLE_BANNER_BUY, object, "", "");
            PayCountHelper::UpdatePayCount(details);
            banner->gameObject()->SetActive(false);
            // Comes last, so the caller's callback finds the goods granted and the banner hidden.
            banner->EndBuy();
        },
        [self] {
            if (self) self->EndBuy();
        });
}

void RecommendItem::EndBuy() {
    // The member is emptied before the call, so one purchase ends at most once and the callback
    // may start another BuyItem without losing its new callback.
    if (std::function<void()> end = std::exchange(OnBuyItemEnd, nullptr)) end();
}

void RecommendItem::Grant(int offer) {
    if (offer == NoAds) {
        Prefs::Instance().SetBool(PrefsKeyDef::NO_ADS_FLAG, true);
        ScreenServices::HideBanner();
        return;
    }
    if (offer == Coins) {
        PrefsHelper::Instance().AddCoins(kCoinOffer, true, false);
        return;
    }
    // Only packs get this far; no-ads and coins returned above, as PackType has just an empty
    // string for them.
    const StorePacks::Pack& pack = StorePacks::ByType(PackType(offer));
    StorePacks::Grant(pack, false);
    PackGetDialog::Show(StorePacks::Summary(pack));
}
