/*
 * Keeps the bank's level and gems in Prefs and derives the capacity from the level through
 * MathHelper. New stars add gems through GetCurrentBankGemsByAddStar, which stops at the capacity;
 * BreakBank pays the capacity, empties the bank and raises the level. The star bands are copied
 * once from BankData into static members, and a fill leaves its band's currentOneCoinGems there
 * for later readers.
 */
#include "screens/PiggyBankHelper.h"

#include "core/BankData.h"
#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "core/ProductIds.h"
#include "engine/core/Log.h"
#include "screens/CompleteWindow.h"
#include "screens/PayCountHelper.h"
#include "screens/ScreenServices.h"
#include "services/GameIAPManager.h"

#include <algorithm>
#include <cmath>

int PiggyBankHelper::GetCurrentBankLevel() {
    Prefs& prefs = Prefs::Instance();
    const int level = prefs.GetInt(PrefsKeyDef::CURRENT_BANK_LEVEL, 0);
    // The correction is made on reading only and the stored level stays as it is. A bank switched
    // on with a stored 0 therefore counts as level 1, and its first break stores 2.
    if (level < 1 && prefs.GetBool(PrefsKeyDef::PIGGY_BANK_SWITCH, false)) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            eng::Log::Warn("piggy bank: stored level {} while switched on; counted as 1", level);
        }
        return 1;
    }
    return level;
}

int PiggyBankHelper::GetCurrentBankGems() { return Prefs::Instance().GetInt(PrefsKeyDef::CURRENT_BANK_GEMS, 0); }

int PiggyBankHelper::GetTotalGems() { return MathHelper::GetBankTotalGems(GetCurrentBankLevel()); }

bool PiggyBankHelper::IsFull() { return GetCurrentBankGems() >= GetTotalGems(); }

bool PiggyBankHelper::IsUnlock() { return Prefs::Instance().GetBool(PrefsKeyDef::PIGGY_BANK_UNLOCK, false); }

int PiggyBankHelper::GetPiggyLevel() {
    const int level = GetCurrentBankLevel();
    return level <= 1 ? 0 : level == 2 ? 1 : 2;
}

// Chosen by capacity, not by bank level. No capacity gives 5, because PiggyBankDialog reports that
// value while its discount is shown.
int PiggyBankHelper::GetStatisticsLevel() {
    switch (GetTotalGems()) {
        case 30: return 1;
        case 110: return 2;
        case 200: return 3;
        case 300: return 4;
        case 400: return 6;
        default: return 7;
    }
}

void PiggyBankHelper::LoadBands() {
    // A filled bankIds marks the bands as loaded; after an empty table the next call tries again.
    if (!bankIds.empty()) return;
    BankData& table = BankData::Instance();
    if (table.dataMap.size() == 0) table.LoadData();
    for (const auto& [id, row] : table.dataMap) {
        levelBankGems[id] = {row.star1, row.star2, row.star3};
        bankIds.push_back(id);
    }
}

void PiggyBankHelper::ResetForTest() {
    levelBankGems.clear();
    bankIds.clear();
    currentOneCoinGems = 1;
    levelUpFlag = false;
    showBankType = 0;
}

int PiggyBankHelper::GetCurrentBankGemsByAddStar(int addStar, int totalStar, int levelIndex, std::array<int, 3>& starCoins) {
    LoadBands();
    int band = -1;
    // Searches from the end of the table order and takes the first id that fits, so it finds the
    // highest band only while the ids ascend. With ids 1, 20 and 50, level number 30 gets band 20.
    for (auto it = bankIds.rbegin(); it != bankIds.rend(); ++it)
        if (*it <= levelIndex) {
            band = *it;
            break;
        }
    if (band < 0) {
        // A table without its band 1: its lowest band.
        band = bankIds.empty() ? -1 : *std::min_element(bankIds.begin(), bankIds.end());
        static bool warned = false;
        if (!warned) {
            warned = true;
            eng::Log::Warn("piggy bank: \"Data_Bank\" has no band at or below {}; band {} used", levelIndex, band);
        }
    }
    const BankData* row = band < 0 ? nullptr : BankData::Instance().dataMap.Find(band);
    const std::array<int, 3> gems = band < 0 ? std::array<int, 3>{} : levelBankGems[band];
    currentOneCoinGems = row && row->oneCoinGems > 0 ? row->oneCoinGems : 1;
    int sum = 0;
    // The new stars are the top ones of the total: 2 new of 3 run over indexes 1 and 2, the second
    // and third star. The clamps keep the index within the three entries.
    for (int i = std::max(0, totalStar - addStar); i < std::min(totalStar, 3); i++) {
        const int g = gems[size_t(i)];
        sum += g;
        // Rounded up so that a remainder still gets a coin: 10 gems at 4 per coin fly as 3 coins.
        // Entries of stars not newly earned keep the caller's values.
        starCoins[size_t(i)] = int(std::ceil(double(g) / double(currentOneCoinGems)));
    }
    const int stored = GetCurrentBankGems(), total = GetTotalGems();
    // By now starCoins and currentOneCoinGems are already written, even for a full bank.
    if (stored >= total) return -1;
    // Gems beyond the capacity are dropped: 25 stored plus 10 with room for 30 stores 30.
    const int now = std::min(stored + sum, total);
    Prefs::Instance().SetInt(PrefsKeyDef::CURRENT_BANK_GEMS, now);
    return now;
}

void PiggyBankHelper::BankLevelUp() {
    Prefs& prefs = Prefs::Instance();
    const int level = GetCurrentBankLevel();
    levelUpFlag = true;
    prefs.SetInt(PrefsKeyDef::CURRENT_BANK_GEMS, 0);
    prefs.SetInt(PrefsKeyDef::CURRENT_BANK_LEVEL, level + 1);
}

int PiggyBankHelper::BreakBank() {
    // Must be read before BankLevelUp, after which GetTotalGems answers for the next level.
    const int gems = GetTotalGems();
    CompleteWindow::showBankInterval = 0;
    BankLevelUp();
    PrefsHelper::Instance().AddCoins(gems, false, false);
    return gems;
}

void PiggyBankHelper::PlaySound(const std::string& name) { ScreenServices::PlaySound(std::string(soundDir) + name); }

void PiggyBankHelper::RegisterGrants() {
    for (int i = 0; i <= 3; i++)
        for (const std::string& id : {ProductIds::PiggyBankPre + std::to_string(i), ProductIds::PiggyBankPre + std::to_string(i) + ProductIds::PiggyBankEnd})
            GameIAPManager::RegisterGrant(id, [](const IAPManager::PurchaseDetails* p) {
                // The coins follow from the bank level when the answer arrives, not from the
                // number in the product id.
                const int coins = BreakBank();
                eng::Log::Info("piggy bank: a purchase answered after its dialog closed breaks the bank for {} coins", coins);
                PayCountHelper::UpdatePayCount(p);
            });
}
