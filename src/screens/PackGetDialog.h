#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Text;
}

// The reward summary: a row per kind of goods (coins, bombs, beams, hammers, shurikens, potions, socks,
// dice) and an optional money row. Made from its template at every showing.
class PackGetDialog : public Dialog {
public:
    static constexpr const char* PATH = "PackGetDialog";
    static constexpr size_t kKinds = 8;
    static constexpr double kCoinEffectSeconds = 0.3;

    eng::Ref<eng::Text> coinText, bombText, beamText, hammerText, shurikenText, potionText, sockText, diceText, moneyText;
    eng::Ref<eng::Text> okText;
    eng::Ref<eng::Text> titleText;  ///< the ribbon's caption
    eng::Ref<eng::GameObject> coinEffect;
    std::function<void()> OnDialogClose;

    /// Adds the template and fills it; no array shows 200 coins, 2 bombs and 2 beams.
    static PackGetDialog* Show(std::optional<std::vector<int>> rewards, std::optional<std::vector<std::string>> rewardStr = std::nullopt,
                               std::function<void()> OnClose = nullptr);
    void ShowReward(std::optional<std::vector<int>> rewards, std::optional<std::vector<std::string>> rewardStr, std::function<void()> OnClose);

    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;
};
