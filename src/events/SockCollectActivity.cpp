#include "events/SockCollectActivity.h"

#include "app/GameConfig.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "core/TimeHelper.h"
#include "events/ChallengeLevelActivity.h"
#include "events/EventServices.h"
#include "events/PersistentInstance.h"

namespace {
using K = PrefsKeyDef;

int Cached(int& field, const char* key, int fallback) {
    if (field == 0) field = Prefs::Instance().GetInt(key, fallback);
    return field;
}
void Store(int& field, const char* key, int value) {
    field = value;
    Prefs::Instance().SetInt(key, value);
}
}  // namespace

SockCollectActivity::SockCollectActivity() {
    intervalDay = 0;
    activityId = 4;
    durationDay = 5;
    unlockKey = K::SOCK_COLLECT_UNLOCK;
}

SockCollectActivity* SockCollectActivity::Instance() { return PersistentInstance<SockCollectActivity>::Get(kObjectName); }

int SockCollectActivity::TotalCollectCount() { return Cached(totalCollectCount_, K::SOCK_TOTAL_COLLECT_COUNT, 0); }
void SockCollectActivity::SetTotalCollectCount(int count) { Store(totalCollectCount_, K::SOCK_TOTAL_COLLECT_COUNT, count); }
int SockCollectActivity::UserCollectLevelCount() { return Cached(userCollectLevelCount_, K::SOCK_COLLECT_LEVEL_COUNT, 0); }
void SockCollectActivity::SetUserCollectLevelCount(int count) { Store(userCollectLevelCount_, K::SOCK_COLLECT_LEVEL_COUNT, count); }
int SockCollectActivity::NextCollectLevel() { return Cached(nextCollectLevel_, K::SOCK_COLLECT_LEVEL, 1); }
void SockCollectActivity::SetNextCollectLevel(int count) { Store(nextCollectLevel_, K::SOCK_COLLECT_LEVEL, count); }

bool SockCollectActivity::IsActivityEnable() { return GameConfig::Christmas_Version; }

void SockCollectActivity::OnActivityNew() {
    SetTotalCollectCount(0);
    SetNextCollectLevel(1);
    SetUserCollectLevelCount(0);
    auto& prefs = Prefs::Instance();
    const int levels = EventServices::TotalLevelsCount();
    for (int position = 0; position < levels; position++) prefs.SetBool(K::WithId(K::SOCK_PLAYED_LEVEL_PREFIX, position), false);
    for (int gift = 0; gift < kGiftCount; gift++) prefs.SetInt(K::WithId(K::SOCK_ITEM_GET_COUNT_PREFIX, gift), 0);
    prefs.SetBool(K::SOCK_EMITTER_SHOW_CHECK, true);
    prefs.SetBool(K::SOCK_EMITTER_SHOW, true);
}

bool SockCollectActivity::CanCollectSocks(int levelOrder) {
    return sockCollectOpen && !ChallengeLevelActivity::IsChallengeLevel(levelOrder) && !HasPlayed(levelOrder);
}

int SockCollectActivity::GetSockRenderCount() {
    if (UserCollectLevelCount() > kMaxLevelsPerDay - 1 || NextCollectLevel() != 0) return 0;
    return kSocksPerLevel;
}

bool SockCollectActivity::HasPlayed(int levelOrder) const {
    return Prefs::Instance().GetBool(K::WithId(K::SOCK_PLAYED_LEVEL_PREFIX, levelOrder), false);
}

void SockCollectActivity::UpdateCollectCount() {
    SetUserCollectLevelCount(UserCollectLevelCount() + 1);
    SetNextCollectLevel(UserCollectLevelCount() + 1);
}

void SockCollectActivity::UpdateCollectCountNewDay() {
    auto& prefs = Prefs::Instance();
    const std::string today = TimeHelper::GetDateNow();
    if (prefs.GetString(K::SOCK_COLLECT_DAY, "") == today) return;
    SetUserCollectLevelCount(0);
    SetNextCollectLevel(1);
    prefs.SetString(K::SOCK_COLLECT_DAY, today);
}

void SockCollectActivity::OnNewLevelStart() {
    levelCollectCount = 0;
    roundCollectCount = 0;
    socks.clear();
    EventServices::ShowScorpionCount(0);
}
