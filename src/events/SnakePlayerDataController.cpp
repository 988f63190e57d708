/*
 * Holds the snake race and moves it between memory and the preferences. InitData loads the stored
 * race and falls back to RefreshPlayerData when there are no pieces; RefreshPlayerData builds a
 * new race and saves it. SetSnakeLevel and SetOriLevel work as a pair around a special level,
 * swapping the current level position out and back.
 */
#include "events/SnakePlayerDataController.h"

#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "events/EventPrefs.h"
#include "events/UserDataController.h"

#include <algorithm>

namespace {
using K = PrefsKeyDef;
constexpr int kIconCount = 6;
}  // namespace

void SnakePlayerDataController::SetSnakeDiceCount(int count) {
    snakeDiceCount_ = count;
    Prefs::Instance().SetInt(K::SNAKE_PLAYER_DICE_COUNT, count);
}

void SnakePlayerDataController::InitData() {
    LoadData();
    if (playerDatas.empty()) RefreshPlayerData();
}

void SnakePlayerDataController::LoadData() {
    playerDatas = EventPrefs::ReadList<SnakePlayerData>(K::SNAKE_PLAYER_DATAS);
    rewardIndexFlag = EventPrefs::ReadList<int>(K::SNAKE_PLAYER_REWARD_GET_DATAS);
    playerFixPoint = EventPrefs::ReadList<int>(K::SNAKE_LADDER_FIX_POINT);
    snakeDiceCount_ = Prefs::Instance().GetInt(K::SNAKE_PLAYER_DICE_COUNT, 0);
}

// The dice count is not written here, because SetSnakeDiceCount stores it on each change.
void SnakePlayerDataController::SaveData() {
    EventPrefs::WriteList(K::SNAKE_PLAYER_DATAS, playerDatas);
    EventPrefs::WriteList(K::SNAKE_PLAYER_REWARD_GET_DATAS, rewardIndexFlag);
    EventPrefs::WriteList(K::SNAKE_LADDER_FIX_POINT, playerFixPoint);
}

void SnakePlayerDataController::RefreshPlayerData() {
    playerDatas.clear();
    playerFixPoint.clear();
    std::vector<UserData> names = UserData::LoadNameList();
    std::vector<int> icons;
    for (int i = 1; i <= kIconCount; i++) icons.push_back(i);

    auto* user = UserDataController::Instance();
    for (int player = 0; player < kPlayerCount; player++) {
        UserData profile = player == 0 ? UserData{user->userName, user->userIcon} : UserData::DrawName(names);
        // A rival keeps its drawn icon if it is still free, else it gets a random free one: when
        // the player has 2 and a rival draws 2, it picks from 1, 3, 4, 5 and 6. Six icons for four
        // pieces mean the free list cannot run empty.
        if (player > 0 && std::find(icons.begin(), icons.end(), profile.icon) == icons.end())
            profile.icon = icons[std::size_t(MathHelper::RandomRange(0, int(icons.size())))];
        icons.erase(std::remove(icons.begin(), icons.end(), profile.icon), icons.end());
        playerDatas.push_back(SnakePlayerData{profile, kStartCell});
    }
    playerFixPoint = {kFixPoint};
    SetSnakeDiceCount(0);
    rewardIndexFlag.clear();
    Prefs::Instance().SetInt(K::SNAKE_LADDER_PLAYER_MAX_POINT, 0);
    SaveData();
}

// The position is read before it is overwritten: at 37, SetSnakeLevel(12) remembers 37 and makes
// 12 current. A second call before SetOriLevel would remember 12 instead and lose the way back.
void SnakePlayerDataController::SetSnakeLevel(int snakeLevel) {
    auto& helper = PrefsHelper::Instance();
    oriLevelOrder = helper.GetCurrentLevelId();
    helper.SetCurrentLevelId(snakeLevel);
    SnakeLevelMode = true;
}

void SnakePlayerDataController::SetOriLevel() {
    PrefsHelper::Instance().SetCurrentLevelId(oriLevelOrder);
    SnakeLevelMode = false;
}
