#pragma once
#include "core/OrderedMap.h"
#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

// The item-collect leaderboard, simulated on the device. Rivals come from the rival table (the
// Halloween one in a Halloween cycle) with random names; their scores grow with the hours since the
// event began. The player's rank climbs from 10000 in band steps while behind every rival, and is
// placed between the rivals around the total once it passes one.
class RankListController : public eng::Behaviour {
public:
    static constexpr const char* kObjectName = "RankListController";
    /// The rank a first catch starts from.
    static constexpr int kStartRank = 10000;

    /// The rival table's Ranking column: the rank shown for the p-th best score.
    std::vector<int> playerRank;
    /// Each rival's score, by rival index.
    std::vector<int> rankPlayerScore;
    /// The scores, highest first; rebuilt at every rival update.
    std::vector<int> rankPlayerOrderScore;
    OrderedMap<int, std::string> rankPlayerName;
    OrderedMap<int, int> rankPlayerIcon;
    /// The player's rank; 0 = not ranked yet.
    int userRank = 0;
    /// Hours of growth already applied in this cycle.
    int usedHour = 0;
    /// Rival updates in this cycle.
    int usedCount = 0;
    /// Displayed rank to rival index, in score order; rebuilt after every rank update.
    OrderedMap<int, int> rankList;

    static RankListController* Instance();

    /// Start-up, after the rival tables: reads the stored leaderboard and the displayed ranks.
    void LoadRankList();
    /// A new cycle: fresh rivals at their base scores with names drawn without repeats, the player
    /// unranked.
    void InitNewRankList();
    /// Advances the rivals (unless `needUserScore`) and recomputes the player's rank, then saves.
    /// `upperPlayer` lets the rivals follow a big catch of a player ranked beyond 200.
    void CalculateRankList(bool needUserScore, bool upperPlayer);
    void SaveData();

private:
    struct Rival {
        int Ranking = 0, Base_Value = 0, Lower = 0, Upper = 0;
        float Rate = 0;
    };
    /// The rival table in use, in table order.
    static std::vector<Rival> RivalRows();
    void UpdateRivals(bool upperPlayer);
    void BandStep();
    void RankByFormula(int total, int catchCount);
    void RankByTotal(int total);
    void RankFromRivals(int total);
    void RebuildRankList();
    int PlayerRankAt(std::size_t position) const;
};
