/*
 * Holds the fixed table of packs and turns a purchase into goods. ByType and ByProduct hand out
 * references and pointers into that table, which Grant then pays out as bought flag, coins and
 * boosters. RegisterGrants ties the same payouts to product ids as callbacks, so a purchase can be
 * delivered with no store dialog open.
 */
#include "screens/StorePacks.h"

#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "core/ProductIds.h"
#include "screens/PayCountHelper.h"
#include "screens/ScreenServices.h"
#include "services/GameIAPManager.h"

namespace {
using IDs = ProductIds;
// Launcher booster kinds.
constexpr int kBomb = 0, kBeam = 1, kShuriken = 2, kPotion = 3;

const std::vector<StorePacks::Pack>& Packs() {
    // A function-local static that is built on first use and then stays unchanged, so the pointers
    // and references handed out remain good until the program ends.
    static const std::vector<StorePacks::Pack> packs{
        {"1", IDs::PackID, 200, 2, 2, 0, 0, PrefsKeyDef::PACK1_BUY},
        {"2", std::string(IDs::PackPre) + "2", 200, 4, 4, 0, 0, PrefsKeyDef::PACK2_BUY},
        {"3", std::string(IDs::PackPre) + "3", 50, 1, 1, 0, 0, PrefsKeyDef::PACK3_BUY},
        {"4", std::string(IDs::ChristmasPackPre) + "1", 200, 0, 0, 2, 2, PrefsKeyDef::CHRISTMAS_PACK1_BUY},
        {"5", std::string(IDs::ChristmasPackPre) + "2", 50, 0, 0, 2, 0, PrefsKeyDef::CHRISTMAS_PACK2_BUY},
    };
    return packs;
}
}  // namespace

const StorePacks::Pack& StorePacks::ByType(const std::string& packType) {
    for (const Pack& p : Packs())
        if (p.type == packType) return p;
    // An unknown type falls back to the first row, so the starter pack has to stay at the front of
    // the table.
    return Packs().front();
}

const StorePacks::Pack* StorePacks::ByProduct(const std::string& productId) {
    for (const Pack& p : Packs())
        if (p.productId == productId) return &p;
    return nullptr;
}

int StorePacks::SockCount(const std::string& num) {
    if (num == "1") return kSmallSocks;
    if (num == "2") return kLargeSocks;
    return 0;
}

std::vector<int> StorePacks::Summary(const Pack& pack) { return {pack.coins, pack.bombs, pack.beams, 0, pack.shurikens, pack.potions}; }

void StorePacks::AddBoosters(const Pack& pack, bool toLauncher) {
    if (toLauncher) {
        // Zero counts are skipped: pack "1" sets kind 0 to 2 and kind 1 to 2 and makes no call for
        // shurikens or potions.
        const std::pair<int, int> kinds[] = {{kBomb, pack.bombs}, {kBeam, pack.beams}, {kShuriken, pack.shurikens}, {kPotion, pack.potions}};
        for (auto [kind, n] : kinds)
            if (n > 0) ScreenServices::SetSpecialBubbleCount(kind, n, false);
        return;
    }
    if (pack.bombs > 0) ScreenServices::AddBombCount(pack.bombs);
    if (pack.beams > 0) ScreenServices::AddBeamCount(pack.beams);
    if (pack.shurikens > 0) ScreenServices::AddShurikenCount(pack.shurikens);
    if (pack.potions > 0) ScreenServices::AddPotionCount(pack.potions);
}

void StorePacks::Grant(const Pack& pack, bool toLauncher) {
    Prefs::Instance().SetBool(pack.boughtFlag, true);
    PrefsHelper::Instance().AddCoins(pack.coins, false, false);
    AddBoosters(pack, toLauncher);
}

void StorePacks::RegisterGrants() {
    for (int i = 1; i <= 6; i++) {
        // The amount is looked up at registration and copied into the callback, since the loop
        // variable is gone by the time a purchase arrives.
        const int coins = MathHelper::GetBuyCoin(std::to_string(i));
        GameIAPManager::RegisterGrant(std::string(IDs::CoinPre) + std::to_string(i) + IDs::CoinEnd, [coins](const IAPManager::PurchaseDetails* p) {
            PrefsHelper::Instance().AddCoins(coins, false, false);
            PayCountHelper::UpdatePayCount(p);
        });
    }
    for (const Pack& pack : Packs())
        GameIAPManager::RegisterGrant(pack.productId, [&pack](const IAPManager::PurchaseDetails* p) {
            // The launcher is asked for at delivery, not at registration, because a level may have
            // started or ended in between.
            Grant(pack, ScreenServices::HasLauncher());
            PayCountHelper::UpdatePayCount(p);
        });
    for (const char* num : {"1", "2"}) {
        const int socks = SockCount(num);
        GameIAPManager::RegisterGrant(std::string(IDs::ChristmasSockPre) + num, [socks](const IAPManager::PurchaseDetails* p) {
            ScreenServices::AddSocks(socks);
            PayCountHelper::UpdatePayCount(p);
        });
    }
}
