/*
 * Shows a special level's rewards and, by the win flag, either leads into the level or pays out
 * and leads back to the board. Show adds the dialog and hands everything to ShowReward, which
 * fills the rows and, after a win, grants the rewards at once through GetReward. OnClick therefore
 * only switches the level position and the layer, using the snakeLevel and winReward that
 * ShowReward stored.
 */
#include "events/SnakeLevelDialog.h"

#include "core/LanguageKey.h"
#include "core/PrefsHelper.h"
#include "core/SoundService.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Text.h"
#include "events/EventServices.h"
#include "events/SnakePlayerDataController.h"
#include "services/GameAdsController.h"
#include "ui/LayerDef.h"
#include "ui/LayerManager.h"
#include "ui/DialogRegistry.h"

BUBBLES_COMPONENT(SnakeLevelDialog);

namespace {
// arg1: the level index, arg2: won (non-zero); no rewards.
[[maybe_unused]] const bool kSnakeLevelDialogRegistered = [] {
    // With empty lists ShowReward falls back to its default rewards, so a message with a non-zero
    // arg2 also grants 200 coins, 2 bombs and 2 beams. The result is false when the dialog could
    // not be added.
    DialogRegistry::Register("SnakeLevelDialog", [](const Message& msg) {
        return SnakeLevelDialog::Show({}, {}, msg.arg1, msg.arg2 != 0) != nullptr;
    });
    return true;
}();
}  // namespace

// snakeLevel and winReward are not visited here; ShowReward sets them when the dialog is shown.
void SnakeLevelDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("coinText", coinText);
    v.Field("bombText", bombText);
    v.Field("beamText", beamText);
    v.Field("hammerText", hammerText);
    v.Field("shurikenText", shurikenText);
    v.Field("potionText", potionText);
    v.Field("sockText", sockText);
    v.Field("moneyText", moneyText);
    v.Field("okText", okText);
    v.Field("descriptionText", descriptionText);
}

SnakeLevelDialog* SnakeLevelDialog::Show(const std::vector<int>& rewards, const std::vector<std::string>& rewardStr, int levelIndex,
                                         bool win) {
    auto* dialog = AddTemplate<SnakeLevelDialog>();
    if (dialog) dialog->ShowReward(rewards, rewardStr, levelIndex, win);
    return dialog;
}

// Takes the rewards by value because it pads them: {50} becomes {50, 0, 0}, which makes the first
// three slots readable here and in GetReward. With `win` set, each call grants the rewards again.
void SnakeLevelDialog::ShowReward(std::vector<int> rewards, const std::vector<std::string>& rewardStr, int levelIndex, bool win) {
    if (rewards.empty()) rewards = {200, 2, 2};
    while (rewards.size() < 3) rewards.push_back(0);
    snakeLevel = levelIndex;
    winReward = win;

    SetCountRow(coinText.get(), rewards[kCoins]);
    SetCountRow(bombText.get(), rewards[kBombs]);
    SetCountRow(beamText.get(), rewards[kBeams]);
    if (rewards.size() > 3) SetCountRow(hammerText.get(), rewards[kHammers]);
    else ShowRow(hammerText.get(), false);
    // Shurikens and potions are slots 4 and 5 and are read together, so the list needs at least
    // six entries.
    if (rewards.size() > 5) {
        SetCountRow(shurikenText.get(), rewards[kShurikens]);
        SetCountRow(potionText.get(), rewards[kPotions]);
    }
    if (rewards.size() > 6) SetCountRow(sockText.get(), rewards[kSocks], "*");

    const std::string money = rewardStr.empty() ? std::string() : rewardStr[0];
    if (moneyText) moneyText->SetText(money);
    ShowRow(moneyText.get(), !money.empty());

    if (win) GetReward(rewards);

    SetLanguageText(okText.get(), win ? LanguageKey::REWARD_GET_BTN_OK : LanguageKey::BOSS_BTN_GO);
    if (win) SetLanguageText(descriptionText.get(), LanguageKey::SNAKELADDER_GETREWARD, &tipSize2);
    else SetLanguageText(descriptionText.get(), LanguageKey::SNAKELADDER_CHALLENGE, &tipSize1);
}

void SnakeLevelDialog::GetReward(const std::vector<int>& rewards) {
    // The dialog itself shows what is granted, so the coins come without the coin popup.
    if (rewards[kCoins] > 0) PrefsHelper::Instance().AddCoins(rewards[kCoins], false, false);
    for (std::size_t i = 1; i < rewards.size(); i++) {
        if (i == kHammers) continue;  // shown, not granted
        // Booster types have no number for hammers, so the slots after them move down by one:
        // bombs 1 and beams 2 stay, while shurikens 4 become 3, potions 5 become 4 and socks 6
        // become 5.
        const int type = i < kHammers ? int(i) : int(i) - 1;
        EventServices::AddBoosterCount(rewards[i], type);
    }
}

void SnakeLevelDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick()) return;
    Dialog::OnClick(clicked);
    if (clicked->name == "btn_close") {
        Dismiss();
    } else if (clicked->name == "btn_ok") {
        SoundService::Play("start");
        Dismiss();
        auto& snake = SnakePlayerDataController::Instance();
        LayerManager* layers = LayerManager::sInstance;
        if (winReward) {
            // The map position is restored before the board layer is pushed, so the board never
            // opens with the special level still set as current.
            snake.SetOriLevel();
            if (layers) layers->PushLayer(LayerDef::LAYER_SNAKEGAME);
            GameAdsController::Instance()->HideBanner();
        } else {
            // Must come before the push, so that the game layer finds the special level as the
            // current one.
            snake.SetSnakeLevel(snakeLevel);
            if (layers) layers->PushLayer(LayerDef::LAYER_GAME);
            GameAdsController::Instance()->ShowBanner();
        }
    }
}
