#pragma once
#include "core/SingleTon.h"
#include "events/StarRankUserData.h"

#include <vector>

// The star-rank league simulation: the player's group (1 top .. 5 entry), the day's rivals and the
// player placed among them by stars. In groups 2 to 5 there are 24 random rivals; group 1 takes its
// rivals from "Data_TournamentTopRank".
class StarRankListController : public SingleTon<StarRankListController> {
public:
    static constexpr int kEntryGroup = 5;
    static constexpr int kRivalCount = 24;
    /// Rivals start a day with 0 to this many stars.
    static constexpr int kMaxStartStars = 3;
    /// The player's rank in group 1 while behind every rival.
    static constexpr int kTopUnranked = 100;

    /// The stored rivals, most stars first.
    std::vector<StarRankUserData> rankPlayerDatas;
    /// The display list with ranks moved around the player; never stored.
    std::vector<StarRankUserData> rankingDatas;
    /// The player's entry.
    StarRankUserData rankUserData;
    int userGroup = kEntryGroup;
    /// A rebuild changed the player's rank (the map's league button reads and clears it).
    bool rankChanged = false;
    /// The last day boundary: 1 moved up, 0 stayed, -1 moved down.
    int updateState = 0;

    /// Start-up and season start: loads the stored field, making a fresh group-5 field when none is
    /// stored, places the player and stores it all.
    void InitData();
    void LoadData();
    void SaveData();

    /// A fresh day of 24 random rivals with the player 25th at 0 stars.
    void RefreshPlayerData();
    /// Sorts the rivals by stars, most first, and ranks them 1 to n.
    void OrderPlayerData();
    /// Places the player among the rivals of groups 2 to 5.
    void CreateRankingDatas();
    /// Places the player among the top-group rivals; `addStar` is the gain just made (0 for none).
    void CreateTopRankingDatas(int addStar);

private:
    friend class SingleTon<StarRankListController>;
    StarRankListController() = default;
    void CreateRandomPlayerData();
    void RefreshUserData();
};
