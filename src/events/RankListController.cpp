/*
 * Simulates a leaderboard of rivals whose scores grow with event time, and places the player among
 * them. CalculateRankList is the entry: one mode advances the rivals and derives the rank from
 * their scores, the other moves only the player's rank by a rule that depends on where it stands.
 * Both then rebuild the displayed list and save. Scores, names and icons share one index, the row
 * order of the rival table, while rankPlayerOrderScore is a descending copy made by UpdateRivals
 * and is not stored.
 */
#include "events/RankListController.h"

#include "core/MathHelper.h"
#include "core/PersistentInstance.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/Log.h"
#include "events/EventPrefs.h"
#include "events/EventTime.h"
#include "events/HalloweenListData.h"
#include "events/ItemCollectActivity.h"
#include "events/RankData.h"
#include "events/RankListData.h"
#include "events/UserData.h"

#include <algorithm>
#include <functional>

namespace {
using K = PrefsKeyDef;
// Beyond this rank the player is in the band regime.
constexpr int kBandRegime = 200;
// Up to this rank the player takes a rival's place outright, and the rivals from that place down
// move by one.
constexpr int kTopTen = 10;
}  // namespace

RankListController* RankListController::Instance() { return PersistentInstance<RankListController>::Get(kObjectName); }

std::vector<RankListController::Rival> RankListController::RivalRows() {
    std::vector<Rival> rows;
    auto collect = [&rows](const auto& table) {
        for (const auto& [id, row] : table.dataMap) rows.push_back(Rival{row.Ranking, row.Base_Value, row.Lower, row.Upper, row.Rate});
    };
    if (ItemCollectActivity::Instance()->halloweenVersion) collect(HalloweenListData::Instance());
    else collect(RankListData::Instance());
    return rows;
}

void RankListController::LoadRankList() {
    auto& prefs = Prefs::Instance();
    rankPlayerScore = EventPrefs::ReadList<int>(K::ITEM_COLLECT_RANK_LIST);
    rankPlayerName = EventPrefs::ReadMap<int, std::string>(K::ITEM_COLLECT_RANK_PLAYERDATA);
    rankPlayerIcon = EventPrefs::ReadMap<int, int>(K::ITEM_COLLECT_RANK_PLAYERICON);
    usedHour = prefs.GetInt(K::ITEM_COLLECT_RANK_USED_HOUR, 0);
    usedCount = prefs.GetInt(K::ITEM_COLLECT_RANK_USED_COUNT, 0);
    userRank = prefs.GetInt(K::ITEM_COLLECT_RANK_USER_SCORE, 0);
    playerRank.clear();
    // Displayed ranks come from the table on each load, not from the saved data; position p in the
    // sorted scores takes the rank of row p.
    for (const Rival& r : RivalRows()) playerRank.push_back(r.Ranking);
}

void RankListController::InitNewRankList() {
    rankPlayerScore.clear();
    rankPlayerName.Clear();
    rankPlayerIcon.Clear();
    std::vector<UserData> names = UserData::LoadNameList();
    int index = 0;
    for (const Rival& r : RivalRows()) {
        rankPlayerScore.push_back(r.Base_Value);
        UserData name = UserData::DrawName(names);
        rankPlayerName[index] = name.name;
        rankPlayerIcon[index] = name.icon;
        index++;
    }
    usedCount = 0;
    userRank = 0;
    usedHour = 0;
    SaveData();
}

void RankListController::CalculateRankList(bool needUserScore, bool upperPlayer) {
    auto* activity = ItemCollectActivity::Instance();
    const int total = activity->TotalCollectCount();
    if (!needUserScore) {
        UpdateRivals(upperPlayer);
        // The rivals must be advanced first, since the rank is read from the sorted scores they
        // leave behind.
        RankFromRivals(total);
    } else if (userRank == 0) {
        userRank = kStartRank;
        BandStep();
    } else if (userRank > kBandRegime) {
        BandStep();
    } else if (userRank <= kTopTen) {
        RankByTotal(total);
    } else {
        RankByFormula(total, activity->levelCollectCount);
    }
    RebuildRankList();
    SaveData();
}

void RankListController::UpdateRivals(bool upperPlayer) {
    auto* activity = ItemCollectActivity::Instance();
    // Once the event is no longer current its remaining time reads -1 or -2, so the hours stop at its
    // duration.
    const int64_t elapsed = activity->GetDuration() - activity->CheckRemainTime();
    // Only whole hours not yet counted are added: with 10.5 hours elapsed and 7 used, passed is 3
    // and usedHour becomes 10.
    const int passed = int(elapsed / EventTime::kHour) - usedHour;
    usedHour += passed;

    const std::vector<Rival> rows = RivalRows();
    if (rows.size() != rankPlayerScore.size())
        eng::Log::Warn("item-collect leaderboard: {} stored rivals but {} table rows; the shorter count is used", rankPlayerScore.size(),
                       rows.size());
    // The sorted list still holds the previous call's scores here, and back() is the weakest
    // rival. With that rival at 900 and the player at 750 the gap is 150, under 200, so rivals
    // also gain Rate times the level's count: 0.5 times 30 adds 15.
    const bool catchUp = upperPlayer && userRank > kBandRegime && !rankPlayerOrderScore.empty() &&
                         rankPlayerOrderScore.back() - activity->TotalCollectCount() < kBandRegime;
    for (std::size_t i = 0; i < std::min(rows.size(), rankPlayerScore.size()); i++) {
        for (int h = 0; h < passed; h++) rankPlayerScore[i] += MathHelper::RandomRange(rows[i].Lower, rows[i].Upper);
        if (catchUp) rankPlayerScore[i] += int(rows[i].Rate * float(activity->levelCollectCount));
    }
    usedCount += 1;
    rankPlayerOrderScore = rankPlayerScore;
    std::sort(rankPlayerOrderScore.begin(), rankPlayerOrderScore.end(), std::greater<>());
}

void RankListController::BandStep() {
    for (const auto& [id, band] : RankData::Instance().dataMap) {
        // The first band whose upper end reaches the rank is used, so table order matters. If none
        // does, the rank stays.
        if (band.Rank_Upper < userRank) continue;
        userRank -= band.Value + MathHelper::RandomRange(-band.Range, band.Range);
        // A step that leaves a band above rank 1000 lands just past its lower end: from 4100 with
        // a step of 300 and a lower end of 4001, 3800 is replaced by about 3951.
        if (userRank < band.Rank_Lower && band.Rank_Lower > 1000) userRank = band.Rank_Lower - 50 - MathHelper::RandomRange(-8, 8);
        return;
    }
}

int RankListController::PlayerRankAt(std::size_t position) const {
    if (position < playerRank.size()) return playerRank[position];
    eng::Log::Warn("item-collect leaderboard: no displayed rank for score position {}", position);
    return userRank;
}

void RankListController::RankByFormula(int total, int catchCount) {
    // Walks up from the weakest rival to the nearest one strictly ahead, so gap is at least 1. The
    // rank closes the share of the distance that the level's count covers: rank 150, rival 100,
    // count 10 and gap 50 give 140. With nobody ahead the rank stays.
    for (std::size_t p = rankPlayerOrderScore.size(); p-- > 0;) {
        if (rankPlayerOrderScore[p] <= total) continue;
        const int64_t gap = rankPlayerOrderScore[p] - total;
        userRank -= int(int64_t(userRank - PlayerRankAt(p)) * catchCount / gap);
        return;
    }
}

void RankListController::RankByTotal(int total) {
    for (std::size_t p = 0; p < rankPlayerOrderScore.size(); p++)
        if (rankPlayerOrderScore[p] <= total) {
            userRank = PlayerRankAt(p);
            return;
        }
}

void RankListController::RankFromRivals(int total) {
    const auto& scores = rankPlayerOrderScore;
    std::size_t p = 0;
    while (p < scores.size() && scores[p] > total) p++;
    if (p == scores.size()) {
        // With every rival ahead, a rank of 1 to 100 can no longer hold and is redrawn further
        // back; other ranks are kept.
        if (userRank >= 1 && userRank <= 100) userRank = MathHelper::RandomRange(105, 150);
    } else if (p <= 9) {
        userRank = PlayerRankAt(p);
    } else {
        const int64_t here = PlayerRankAt(p), ahead = PlayerRankAt(p - 1);
        // Interpolates between the two neighbours: with scores 500 at rank 30 and 600 at rank 20,
        // a total of 550 gives rank 25. The divisor is positive because the rival ahead is
        // strictly above the total and the other is not.
        userRank = int(here - int64_t(total - scores[p]) * (here - ahead) / (scores[p - 1] - scores[p]));
    }
}

void RankListController::RebuildRankList() {
    rankList.Clear();
    for (std::size_t p = 0; p < rankPlayerOrderScore.size(); p++) {
        const int shown = PlayerRankAt(p);
        // Leaves a gap for the player: at rank 3, rivals shown at 3 to 10 move to 4 to 11. An
        // unranked player, or one beyond the top ten, shifts nobody.
        const int key = shown + (userRank != 0 && userRank <= shown && shown <= kTopTen ? 1 : 0);
        const auto rival = std::find(rankPlayerScore.begin(), rankPlayerScore.end(), rankPlayerOrderScore[p]);
        if (!rankList.Add(key, int(rival - rankPlayerScore.begin())))
            eng::Log::Warn("item-collect leaderboard: displayed rank {} twice; the later rival is left out", key);
    }
}

void RankListController::SaveData() {
    auto& prefs = Prefs::Instance();
    EventPrefs::WriteList(K::ITEM_COLLECT_RANK_LIST, rankPlayerScore);
    EventPrefs::WriteMap(K::ITEM_COLLECT_RANK_PLAYERDATA, rankPlayerName);
    EventPrefs::WriteMap(K::ITEM_COLLECT_RANK_PLAYERICON, rankPlayerIcon);
    prefs.SetInt(K::ITEM_COLLECT_RANK_USED_HOUR, usedHour);
    prefs.SetInt(K::ITEM_COLLECT_RANK_USED_COUNT, usedCount);
    // Despite the key's name this stores the rank, and LoadRankList reads it back as such.
    prefs.SetInt(K::ITEM_COLLECT_RANK_USER_SCORE, userRank);
}
