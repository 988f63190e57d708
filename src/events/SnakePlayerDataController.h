#pragma once
#include "core/SingleTon.h"
#include "events/SnakePlayerData.h"

#include <vector>

// The snake-and-ladder state: the four pieces (the player first, then three rivals), the cells whose
// reward is used up, the dice held, and the special level being played from the board.
class SnakePlayerDataController : public SingleTon<SnakePlayerDataController> {
public:
    static constexpr int kPlayerCount = 4;
    static constexpr int kStartCell = 1;
    /// The cell that stops the player's first move reaching it.
    static constexpr int kFixPoint = 95;

    std::vector<SnakePlayerData> playerDatas;
    /// Cells at which the player's next move reaching them is stopped.
    std::vector<int> playerFixPoint;
    /// Cells whose reward is used up, by anyone.
    std::vector<int> rewardIndexFlag;
    /// The map position to return to after a special level (memory only).
    int oriLevelOrder = 0;
    /// The level being played is a snake special level: its map position is the level id itself.
    bool SnakeLevelMode = false;
    /// The special level's rewards, in the shared reward order (memory only).
    std::vector<int> currentSnakeLevelRewards;

    /// Dice held (stored on every change).
    int SnakeDiceCount() const { return snakeDiceCount_; }
    void SetSnakeDiceCount(int count);

    /// Start-up: loads the stored race, making new pieces when none are stored.
    void InitData();
    void LoadData();
    void SaveData();
    /// A new race: four pieces on cell 1 (rivals with random names, distinct icons 1..6), no dice, no
    /// used-up cells, the fix point 95.
    void RefreshPlayerData();

    std::vector<int> GetRewards() const { return currentSnakeLevelRewards; }
    void SetRewards(const std::vector<int>& rewards) { currentSnakeLevelRewards = rewards; }
    /// Plays special level `snakeLevel` next, remembering the current map position.
    void SetSnakeLevel(int snakeLevel);
    /// Back to the remembered map position, out of the special-level mode.
    void SetOriLevel();

private:
    friend class SingleTon<SnakePlayerDataController>;
    SnakePlayerDataController() = default;
    int snakeDiceCount_ = 0;
};
