#include "events/ItemCollectActivity.h"

#include "app/GameConfig.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "events/ChallengeLevelActivity.h"
#include "events/EventServices.h"
#include "events/PersistentInstance.h"
#include "events/RankListController.h"

namespace {
std::string LevelKey(int levelOrder) { return PrefsKeyDef::WithId(PrefsKeyDef::ITEM_COLLECT_LEVEL_PREFIX, levelOrder); }
}  // namespace

ItemCollectActivity::ItemCollectActivity() {
    activityId = 0;
    durationDay = 4;
    intervalDay = 0;
    unlockKey = PrefsKeyDef::ITEM_COLLECT_UNLOCK;
    auto& prefs = Prefs::Instance();
    canCollectReward = prefs.GetBool(PrefsKeyDef::ITEM_COLLECT_REWARD_FLAG, false);
    halloweenVersion = prefs.GetBool(PrefsKeyDef::ITEM_COLLECT_HALLOWEEN_VERSION, false);
}

ItemCollectActivity* ItemCollectActivity::Instance() { return PersistentInstance<ItemCollectActivity>::Get(kObjectName); }

int ItemCollectActivity::TotalCollectCount() {
    if (totalCollectCount_ == 0) totalCollectCount_ = Prefs::Instance().GetInt(PrefsKeyDef::ITEM_TOTAL_COLLECT_COUNT, 0);
    return totalCollectCount_;
}

void ItemCollectActivity::SetTotalCollectCount(int count) {
    totalCollectCount_ = count;
    Prefs::Instance().SetInt(PrefsKeyDef::ITEM_TOTAL_COLLECT_COUNT, count);
}

void ItemCollectActivity::OnActivityNew() {
    SetTotalCollectCount(0);
    auto& prefs = Prefs::Instance();
    prefs.SetBool(PrefsKeyDef::ITEM_COLLECT_HALLOWEEN_VERSION, GameConfig::Halloween_Version);
    halloweenVersion = GameConfig::Halloween_Version;
    SetRewardFlag(true);
    const int levels = EventServices::TotalLevelsCount();
    for (int position = 0; position < levels; position++) prefs.SetBool(LevelKey(position), false);
    RankListController::Instance()->InitNewRankList();
}

bool ItemCollectActivity::IsActivityEnable() {
    const char* key = GameConfig::Halloween_Version ? PrefsKeyDef::ITEM_COLLECT_HALLOWEEN_RANK_FIRST : PrefsKeyDef::ITEM_COLLECT_RANK_FIRST;
    return !Prefs::Instance().GetBool(key, false);
}

bool ItemCollectActivity::CanCollectScorpion(int levelOrder) const {
    return itemCollectOpen && !ChallengeLevelActivity::IsChallengeLevel(levelOrder) && !HasGetReward(levelOrder);
}

void ItemCollectActivity::OnNewLevelStart() {
    levelCollectCount = 0;
    roundCollectCount = 0;
    hideScorpionCount = 0;
    scorpions.clear();
    scorpionBackCounter.clear();
    EventServices::ShowScorpionCount(0);
}

void ItemCollectActivity::SetRewardFlag(bool state) {
    canCollectReward = state;
    Prefs::Instance().SetBool(PrefsKeyDef::ITEM_COLLECT_REWARD_FLAG, state);
}

bool ItemCollectActivity::HasGetReward(int levelOrder) const { return Prefs::Instance().GetBool(LevelKey(levelOrder), false); }
