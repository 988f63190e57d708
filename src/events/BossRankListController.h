#pragma once
#include "core/SingleTon.h"
#include "events/StarRankUserData.h"

#include <vector>

// The boss leaderboard: rivals from "Data_BossRank" with random names, and the player placed among
// them by the best run score. Reset whenever a new boss activity begins.
class BossRankListController : public SingleTon<BossRankListController> {
public:
    /// The player's rank while behind every rival of a fresh list.
    static constexpr int kUnrankedRank = 10000;

    /// The stored rivals, most points first.
    std::vector<StarRankUserData> rankPlayerDatas;
    /// The display list with ranks moved around the player; never stored.
    std::vector<StarRankUserData> rankingDatas;
    /// The player: best run score in starCount, and rank.
    StarRankUserData rankUserData;

    /// Start-up: loads the stored list, making a fresh one from the table when none is stored.
    void InitData();
    /// A new leaderboard.
    void RefreshData();
    void LoadData();
    void SaveData();

private:
    friend class SingleTon<BossRankListController>;
    BossRankListController() = default;
    void RefreshTopPlayerData();
    void CreateExcelPlayerData();
    void RefreshTopUserData();
};
