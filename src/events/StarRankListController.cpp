/*
 * Builds a day's league and places the player in it. The stored rivals stay untouched: each
 * placement copies them into the display list, finds the first rival with fewer stars and moves
 * ranks around the player there. This relies on the rivals being sorted by stars, most first.
 * Start-up picks the placement by group, while a fresh day draws, sorts, resets the player, places
 * and then saves.
 */
#include "events/StarRankListController.h"

#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "events/EventPrefs.h"

#include <algorithm>

namespace {
constexpr int kTopTen = 10;
}

void StarRankListController::InitData() {
    LoadData();
    if (rankPlayerDatas.empty()) RefreshPlayerData();
    else if (userGroup == 1) CreateTopRankingDatas(0);
    else CreateRankingDatas();
    SaveData();
}

void StarRankListController::LoadData() {
    rankPlayerDatas = EventPrefs::ReadList<StarRankUserData>(PrefsKeyDef::STAR_RANK_PLAYER_DATAS);
    rankUserData = EventPrefs::ReadRecord<StarRankUserData>(PrefsKeyDef::STAR_RANK_USER_DATA);
    userGroup = Prefs::Instance().GetInt(PrefsKeyDef::STAR_RANK_USER_GROUP, kEntryGroup);
}

void StarRankListController::SaveData() {
    EventPrefs::WriteList(PrefsKeyDef::STAR_RANK_PLAYER_DATAS, rankPlayerDatas);
    EventPrefs::WriteRecord(PrefsKeyDef::STAR_RANK_USER_DATA, rankUserData);
    Prefs::Instance().SetInt(PrefsKeyDef::STAR_RANK_USER_GROUP, userGroup);
}

void StarRankListController::RefreshPlayerData() {
    CreateRandomPlayerData();
    OrderPlayerData();
    RefreshUserData();
    CreateRankingDatas();
    SaveData();
}

void StarRankListController::CreateRandomPlayerData() {
    std::vector<UserData> names = UserData::LoadNameList();
    rankPlayerDatas.clear();
    // These ranks are provisional; OrderPlayerData overwrites them after sorting.
    for (int i = 1; i <= kRivalCount; i++)
        rankPlayerDatas.push_back(StarRankUserData{UserData::DrawName(names), i, MathHelper::RandomRange(0, kMaxStartStars + 1), 0});
}

void StarRankListController::OrderPlayerData() {
    std::sort(rankPlayerDatas.begin(), rankPlayerDatas.end(),
              [](const StarRankUserData& a, const StarRankUserData& b) { return a.starCount > b.starCount; });
    for (std::size_t i = 0; i < rankPlayerDatas.size(); i++) rankPlayerDatas[i].rank = int(i) + 1;
}

void StarRankListController::RefreshUserData() {
    // Rank 25 must be set before CreateRankingDatas reads it: at 0 stars no drawn rival is poorer,
    // so the rank stays and a fresh day raises no rankChanged.
    rankUserData.rank = kRivalCount + 1;
    rankUserData.starCount = 0;
}

void StarRankListController::CreateRankingDatas() {
    rankingDatas = rankPlayerDatas;
    const int before = rankUserData.rank;
    bool passed = false;
    for (auto& rival : rankingDatas) {
        // The comparison is strict, so a rival with equal stars stays ahead. With rivals at 3, 2
        // and 1 stars, a player at 2 takes rank 3 and the last rival moves to 4.
        if (!passed && rival.starCount < rankUserData.starCount) {
            passed = true;
            rankUserData.rank = rival.rank;
        }
        if (passed) rival.rank += 1;
    }
    if (rankUserData.rank != before) rankChanged = true;
}

void StarRankListController::CreateTopRankingDatas(int addStar) {
    rankingDatas = rankPlayerDatas;
    const int before = rankUserData.rank;
    auto& user = rankUserData;
    auto first = std::find_if(rankingDatas.begin(), rankingDatas.end(),
                              [&](const StarRankUserData& r) { return r.starCount < user.starCount; });
    if (first == rankingDatas.end()) {
        user.rank = kTopUnranked;
    } else {
        const StarRankUserData& c = *first;
        if (c.rank <= kTopTen || first == rankingDatas.begin()) {
            // Nobody ahead of the first poorer rival: the player takes its place, as in the top ten.
            user.rank = c.rank;
        } else {
            const StarRankUserData& p = *(first - 1);
            if (addStar != 0) {
                // This is the distance to the rival ahead before the gain. From rank 50, a gain of
                // 10 to reach 50 stars, behind rank 20 at 70 stars, gives gap 30 and rank 50 - 10
                // * 30 / 30 = 40.
                const int gap = p.starCount + addStar - user.starCount;
                if (gap == 0) user.rank = p.rank + 1;
                else if (gap > 0) user.rank = user.rank - addStar * (user.rank - p.rank) / gap;
            } else if (p.starCount == user.starCount) {
                // Interpolating a tie would give the rival's own rank, so the player goes one
                // behind.
                user.rank = p.rank + 1;
            } else {
                // Places the player between the two neighbours in proportion to stars. Between
                // rank 20 at 100 stars and rank 30 at 50, a player at 70 gets 30 - 10 * 20 / 50 =
                // 26.
                user.rank = c.rank - (c.rank - p.rank) * (user.starCount - c.starCount) / (p.starCount - c.starCount);
            }
        }
        // Only ranks up to 10 make room, so 10 becomes 11 while rows further down keep their
        // number.
        for (auto it = first; it != rankingDatas.end(); ++it)
            if (it->rank <= kTopTen) it->rank += 1;
    }
    if (user.rank != before) rankChanged = true;
}
