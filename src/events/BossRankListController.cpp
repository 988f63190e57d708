/*
 * Keeps the boss leaderboard's rivals and the player's own record in step with the prefs. InitData
 * loads what is stored and builds a fresh list only when no rivals come back; RefreshData forces
 * that path by emptying the store first.
 */
#include "events/BossRankListController.h"

#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "events/BossRankData.h"
#include "events/EventPrefs.h"

void BossRankListController::InitData() {
    LoadData();
    // An empty list is the sole sign that a new board is needed, so LoadData has to run before
    // this test.
    if (rankPlayerDatas.empty()) RefreshTopPlayerData();
    SaveData();
}

void BossRankListController::RefreshData() {
    auto& prefs = Prefs::Instance();
    // Both records are emptied, since InitData would otherwise load the old rivals and keep them.
    prefs.SetString(PrefsKeyDef::BOSS_RANK_PLAYER_DATAS, "{}");
    prefs.SetString(PrefsKeyDef::BOSS_RANK_USER_DATA, "{}");
    InitData();
}

void BossRankListController::LoadData() {
    rankPlayerDatas = EventPrefs::ReadList<StarRankUserData>(PrefsKeyDef::BOSS_RANK_PLAYER_DATAS);
    rankUserData = EventPrefs::ReadRecord<StarRankUserData>(PrefsKeyDef::BOSS_RANK_USER_DATA);
}

void BossRankListController::SaveData() {
    EventPrefs::WriteList(PrefsKeyDef::BOSS_RANK_PLAYER_DATAS, rankPlayerDatas);
    EventPrefs::WriteRecord(PrefsKeyDef::BOSS_RANK_USER_DATA, rankUserData);
}

void BossRankListController::RefreshTopPlayerData() {
    CreateExcelPlayerData();
    RefreshTopUserData();
    SaveData();
}

void BossRankListController::CreateExcelPlayerData() {
    // The names are loaded once per refresh, and each table row draws its rival's name from this
    // same list.
    std::vector<UserData> names = UserData::LoadNameList();
    rankPlayerDatas.clear();
    for (const auto& [id, row] : BossRankData::Instance().dataMap)
        rankPlayerDatas.push_back(StarRankUserData{UserData::DrawName(names), row.Ranking, row.Base_Value, row.BaseTime});
}

void BossRankListController::RefreshTopUserData() {
    rankUserData.rank = kUnrankedRank;
    rankUserData.starCount = 0;
}
