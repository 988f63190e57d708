/*
 * Runs the store from showing its rows to granting what was bought. OnClick filters the button
 * name and Buy starts the matching purchase, binding the goods and the statistics id into a
 * callback; one of the four success handlers then updates the pay count, sends statistics and
 * grants the goods. InitItem derives the visible rows from build flags, saved flags and the sock
 * event. It also sets adcoinFlag, which the success handlers clear and Exit reads to decide on the
 * video-coin offer.
 */
#include "screens/StoreDialog.h"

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
#include "screens/ADCoinDialog.h"
#include "screens/ADCoinHelper.h"
#include "screens/PackGetDialog.h"
#include "screens/PayCountHelper.h"
#include "screens/ScreenServices.h"
#include "screens/StorePacks.h"
#include "services/CompanySDKID.h"
#include "services/CompanySDKInterfaces.h"
#include "services/GameAdsController.h"
#include "services/GameIAPManager.h"
#include "ui/LayerManager.h"

#include <algorithm>
#include <cctype>

BUBBLES_COMPONENT(StoreDialog);

namespace {
using Op = CompanySDKID::Protocol103OperationCode;

void SetActive(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// Keeps the digits of a button name: "Pack4" gives "4" and "Sock2" gives "2". The lambda takes
// unsigned char because std::isdigit is undefined for negative char values.
std::string Digits(const std::string& name) {
    std::string out;
    std::copy_if(name.begin(), name.end(), std::back_inserter(out), [](unsigned char c) { return std::isdigit(c); });
    return out;
}

// The full list of names OnClick accepts. Buy relies on it: it treats whatever is not NoAds, a
// pack or a sock as a coin pack, and expects a number after "Pack". A new button must be added
// here and given a branch in Buy.
bool IsStoreButton(const std::string& n) {
    static const char* const names[] = {"1", "2", "3", "4", "5", "6", "Pack1", "Pack2", "Pack3", "Pack4", "Pack5", "Sock1", "Sock2", "NoAds", "Exit"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* x) { return n == x; });
}
}  // namespace

void StoreDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("pack1Item", pack1Item);
    v.Field("NoAdsItem", NoAdsItem);
    v.Field("pack2Item", pack2Item);
    v.Field("pack3Item", pack3Item);
    v.Field("christmasPack1Item", christmasPack1Item);
    v.Field("christmasPack2Item", christmasPack2Item);
    v.Field("sockItems", sockItems);
    v.Field("dialogTitle", dialogTitle);
    v.Field("oneTime", oneTime);
    v.Field("off43", off43);
    v.Field("off32", off32);
    v.Field("popular", popular);
    v.Field("halloweenPack", halloweenPack);
    v.Field("halloweenDailyPack", halloweenDailyPack);
    v.Field("christmasPack", christmasPack);
    v.Field("christmasDailyPack", christmasDailyPack);
    v.Field("noAdsTip", noAdsTip);
}

void StoreDialog::OnShow() {
    Dialog::OnShow();
    CompanySDKInterfaces::Statistics::Upload59Statistics(CompanySDKID::IDForProtocol59, GameIAPManager::Instance()->iapIds, "f000", 1, "",
                                                         "", "", "", "1", "");
    ScreenServices::ReparentCoinWidget(gameObject());
    InitText();
    InitItem();
    ReleaseControl();
}

// Refreshes only the rows, whose saved flags may have changed since the last look. The titles and
// the coin widget keep what OnShow gave them.
void StoreDialog::OnTranslucentShow() {
    Dialog::OnTranslucentShow();
    InitItem();
    ReleaseControl();
}

void StoreDialog::InitText() {
    SetLanguageSpriteText(dialogTitle.get(), LanguageKey::STORE_TITLE);
    SetLanguageSpriteText(oneTime.get(), LanguageKey::STORE_OTO);
    SetLanguageSpriteText(off43.get(), LanguageKey::STORE_43OFF);
    SetLanguageSpriteText(off32.get(), LanguageKey::STORE_32OFF);
    SetLanguageSpriteText(popular.get(), LanguageKey::STORE_MOSTPOPULAR);
    SetLanguageSpriteText(halloweenPack.get(), LanguageKey::STORE_HALLOWEEN_PACK1);
    SetLanguageSpriteText(halloweenDailyPack.get(), LanguageKey::STORE_HALLOWEEN_PACK2);
    SetLanguageSpriteText(christmasPack.get(), LanguageKey::STORE_CHRISTMAS_PACK1);
    SetLanguageSpriteText(christmasDailyPack.get(), LanguageKey::STORE_CHRISTMAS_PACK2);
    SetLanguageText(noAdsTip.get(), LanguageKey::STORE_NOADS);
}

// The starter pack needs a build with neither holiday flag, while packs 2 and 3 need the Halloween
// flag and the Christmas packs theirs. Packs 1, 2 and the first Christmas pack disappear for good
// once their saved flag is set; the other two ask PayCountHelper each time.
void StoreDialog::InitItem() {
    const Prefs& prefs = Prefs::Instance();
    const bool halloween = GameConfig::Halloween_Version, christmas = GameConfig::Christmas_Version;
    SetActive(pack1Item, !halloween && !christmas && !prefs.GetBool(PrefsKeyDef::PACK1_BUY, false));
    SetActive(NoAdsItem, !GameAdsController::IsNoAdsValid());
    SetActive(pack2Item, halloween && !prefs.GetBool(PrefsKeyDef::PACK2_BUY, false));
    SetActive(pack3Item, halloween && PayCountHelper::CanBuyPack(PrefsKeyDef::PACK3_BUY));
    SetActive(christmasPack1Item, christmas && !prefs.GetBool(PrefsKeyDef::CHRISTMAS_PACK1_BUY, false));
    SetActive(christmasPack2Item, christmas && PayCountHelper::CanBuyPack(PrefsKeyDef::CHRISTMAS_PACK2_BUY));
    const bool socks = ScreenServices::SockCollectOpen();
    for (const auto& item : sockItems) SetActive(item, socks);
    // Recomputed on every refresh, so code that wants the offer off must clear the flag after
    // calling InitItem.
    adcoinFlag = PayCountHelper::GetPayCount() <= 0;
}

void StoreDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick() || !CanClickButton()) return;
    const std::string name = clicked->name;
    if (!IsStoreButton(name)) return;
    Dialog::OnClick(clicked);
    // Handled ahead of the pending check, so the player can leave while a purchase is waiting.
    if (name == "Exit") {
        buyIDOfStatistics = MathHelper::BuyIDToStatistics(name);
        Exit();
        return;
    }
    if (GameIAPManager::Instance()->PurchasePending()) {
        eng::Log::Info("store: a purchase waits for the store; {} does nothing", name);
        return;
    }
    buyIDOfStatistics = MathHelper::BuyIDToStatistics(name);
    Buy(name);
}

void StoreDialog::Exit() {
    // The entrance is stored as text, hence the comparison with "13". OnShow moved the coin widget
    // under this dialog, so for this entrance it is handed to the front layer before Dismiss.
    if (ScreenServices::StoreEnterPage() == std::to_string(kSockShopEntrance))
        if (LayerManager* layers = manager(); layers && !layers->layers().empty() && layers->layers().front())
            ScreenServices::ReparentCoinWidget(layers->layers().front()->gameObject());
    Dismiss();
    if (adcoinFlag) ShowADCoinDialog();
}

// Dispatches on the name: "NoAds" first, then the "Pack" and "Sock" prefixes, and the remaining
// "1" to "6" as coin packs. The click statistic goes out before the store is asked, so it also
// counts purchases that later fail.
void StoreDialog::Buy(const std::string& name) {
    // Everything the success needs is bound now: a later click must not change what this purchase grants.
    const std::string statisticsId = buyIDOfStatistics;
    PayStatistics(Op::BUBBLE_PAY_CLICK, statisticsId);
    GameIAPManager* store = GameIAPManager::Instance();
    // The store answers later, when the dialog may be gone; each callback checks this reference
    // before using the dialog.
    eng::Ref<StoreDialog> self(this);
    auto fail = [] {};
    if (name == "NoAds") {
        store->BuyTool([self, statisticsId](const IAPManager::PurchaseDetails* d) {
            if (self) self->OnBuyToolSuccess(d, statisticsId);
        }, fail);
        return;
    }
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (name.rfind("Pack", 0) == 0) {
        packType = Digits(name);
        const std::string type = packType;
        auto success = [self, type, statisticsId](const IAPManager::PurchaseDetails* d) {
            if (self) self->OnBuyPackSuccess(d, type, statisticsId);
        };
        // Types 4 and 5 are the Christmas packs, which the store call numbers from 1: "5" becomes
        // "2". The success handler still gets the unshifted "5", because StorePacks looks packs up
        // by button number. std::stoi cannot throw here, since IsStoreButton lets through only
        // Pack1 to Pack5.
        if (type == "1") store->BuyPack(success, fail);
        else if (type == "2" || type == "3") store->BuyNewPack(type, success, fail);
        else store->BuyChristmasPack(std::to_string(std::stoi(type) - 3), success, fail);
        return;
    }
    if (name.rfind("Sock", 0) == 0) {
        packType = Digits(name);
        const std::string type = packType;
        store->BuySock(type, [self, type, statisticsId](const IAPManager::PurchaseDetails* d) {
            if (self) self->OnBuySockSuccess(d, type, statisticsId);
        }, fail);
        return;
    }
    // The amount is looked up at the click and copied into the callback, so the grant does not
    // depend on coinNum, which the next coin click overwrites.
    coinNum = MathHelper::GetBuyCoin(name);
    const int coins = coinNum;
    store->BuyCoin(name, [self, coins, statisticsId](const IAPManager::PurchaseDetails* d) {
        if (self) self->OnBuyCoinSuccess(d, coins, statisticsId);
    }, fail);
}

// The entry page and level are read when the statistic is sent, unlike the statistics id, which is
// bound at the click.
void StoreDialog::PayStatistics(const char* code, const std::string& statisticsId) const {
    ScreenServices::StatisticsFor103(code, statisticsId, ScreenServices::StoreEnterPage(), ScreenServices::StoreEnterLevel());
}

// Sends the first-purchase statistic once per saved profile. All four success handlers call it,
// and the saved flag makes later calls return at once.
void StoreDialog::FirstBuy(const std::string& statisticsId) {
    Prefs& prefs = Prefs::Instance();
    if (prefs.GetBool(PrefsKeyDef::FIRST_BUY_SUCCESS, false)) return;
    PayStatistics(Op::BUBBLE_FIRST_BUY, statisticsId);
    prefs.SetBool(PrefsKeyDef::FIRST_BUY_SUCCESS, true);
}

void StoreDialog::OnBuyToolSuccess(const IAPManager::PurchaseDetails* details, const std::string& statisticsId) {
    PayCountHelper::UpdatePayCount(details);
    PayStatistics(Op::BUBBLE_PAY_BUY, statisticsId);
    FirstBuy(statisticsId);
    Prefs::Instance().SetBool(PrefsKeyDef::NO_ADS_FLAG, true);
    ScreenServices::HideBanner();
    // Comes after the pay count and the no-ads flag are stored, so the rows are worked out from
    // the new state. The offer flag is cleared below it because InitItem sets that flag again.
    InitItem();
    adcoinFlag = false;
}

void StoreDialog::OnBuyPackSuccess(const IAPManager::PurchaseDetails* details, const std::string& type, const std::string& statisticsId) {
    // Uses the type bound at the click. The same entry supplies the coins, the boosters, the
    // summary and the saved flag, so what is shown and what is granted come from one place.
    const StorePacks::Pack& pack = StorePacks::ByType(type);
    PayCountHelper::UpdatePayCount(details);
    ScreenServices::StatisticsFor103(Op::BUBBLE_COIN_GET, std::to_string(pack.coins), "3", "");
    PayStatistics(Op::BUBBLE_PAY_BUY, statisticsId);
    FirstBuy(statisticsId);
    PrefsHelper::Instance().AddCoins(pack.coins, false, false);
    // Read after AddCoins so the reported total includes the pack: 500 coins plus a pack of 200
    // are reported as 700.
    ScreenServices::StatisticsFor103(Op::BUBBLE_COIN_TOTAL, std::to_string(PrefsHelper::Instance().GetCoins()), "",
                                     ScreenServices::StoreEnterLevel());
    StorePacks::AddBoosters(pack, ScreenServices::HasLauncher());
    PackGetDialog::Show(StorePacks::Summary(pack));
    Prefs::Instance().SetBool(pack.boughtFlag, true);
    adcoinFlag = false;
}

// Grants the bound `coins`, then reports the balance that includes them. No saved flag is set, so
// a coin pack can be bought again.
void StoreDialog::OnBuyCoinSuccess(const IAPManager::PurchaseDetails* details, int coins, const std::string& statisticsId) {
    PayCountHelper::UpdatePayCount(details);
    PayStatistics(Op::BUBBLE_PAY_BUY, statisticsId);
    FirstBuy(statisticsId);
    PrefsHelper::Instance().AddCoins(coins, true, false);
    ScreenServices::StatisticsFor103(Op::BUBBLE_COIN_TOTAL, std::to_string(PrefsHelper::Instance().GetCoins()), "",
                                     ScreenServices::StoreEnterLevel());
    adcoinFlag = false;
}

void StoreDialog::OnBuySockSuccess(const IAPManager::PurchaseDetails* details, const std::string& type, const std::string& statisticsId) {
    PayCountHelper::UpdatePayCount(details);
    const int count = StorePacks::SockCount(type);
    PayStatistics(Op::BUBBLE_PAY_BUY, statisticsId);
    ScreenServices::StatisticsFor103(Op::BUBBLE_SOCKS_GET, std::to_string(count), "2", "");
    FirstBuy(statisticsId);
    ScreenServices::AddSocks(count);
    // PackGetDialog takes its rewards by position. Socks are the last of the seven places, and the
    // zeros stand for the goods this purchase does not contain.
    std::vector<int> rewards(7, 0);
    rewards[6] = count;
    PackGetDialog::Show(rewards);
    adcoinFlag = false;
}

void StoreDialog::ShowADCoinDialog() {
    // adcoinFlag alone is not enough for the offer; the helper can still refuse it for this type.
    if (!ADCoinHelper::CanShowADCoinDialog(kADCoinType)) return;
    // Drawn once and kept, so the dialog and the statistic carry the same amount. A second call
    // could give another number.
    const int r = MathHelper::GetRnadomADCoins();
    ADCoinDialog::Show(r, nullptr);
    ScreenServices::StatisticsFor103(Op::BUBBLE_STOREBONUS_SHOW, std::to_string(r), ScreenServices::StoreEnterPage(), "");
}
