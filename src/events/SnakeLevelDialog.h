#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <string>
#include <vector>

namespace eng {
class Text;
}

// The snake-and-ladder special level's rewards: before the level it offers to play it, after the
// win it grants the rewards as it opens and leads back to the board.
class SnakeLevelDialog : public Dialog {
public:
    static constexpr const char* PATH = "SnakeLevelDialog";
    static constexpr TextSize tipSize1{45, 45, 35, 35};
    static constexpr TextSize tipSize2{50, 50, 50, 50};
    /// Reward slots: coins, bombs, beams, hammers, shurikens, potions, socks.
    enum Slot { kCoins = 0, kBombs, kBeams, kHammers, kShurikens, kPotions, kSocks };

    // Each text sits in its row object (its parent), shown only when the row has something.
    eng::Ref<eng::Text> coinText, bombText, beamText, hammerText, shurikenText, potionText, sockText, moneyText;
    eng::Ref<eng::Text> okText, descriptionText;
    /// The level id to play.
    int snakeLevel = 0;
    /// Shown after the level was won.
    bool winReward = false;

    /// Adds the dialog with counts in the slot order (empty: 200 coins, 2 bombs, 2 beams), an
    /// optional money text in `rewardStr[0]`, the special level's id, and whether it was just won.
    static SnakeLevelDialog* Show(const std::vector<int>& rewards, const std::vector<std::string>& rewardStr, int levelIndex, bool win);

    void ShowReward(std::vector<int> rewards, const std::vector<std::string>& rewardStr, int levelIndex, bool win);
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void GetReward(const std::vector<int>& rewards);
};
