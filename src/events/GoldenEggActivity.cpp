#include "events/GoldenEggActivity.h"

#include "core/LevelOrderData.h"
#include "core/PersistentInstance.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "events/BossChallengeActivity.h"
#include "events/ChallengeLevelActivity.h"
#include "services/CompanySDKHelper.h"
#include "services/CompanySDKID.h"

#include <string>

namespace {
std::string HammerLevelKey(int levelOrder) { return PrefsKeyDef::WithId(PrefsKeyDef::GET_HAMMER_LEVEL_PREFIX, levelOrder); }
}  // namespace

GoldenEggActivity* GoldenEggActivity::Instance() { return PersistentInstance<GoldenEggActivity>::Get(kObjectName); }

int64_t GoldenEggActivity::InitActivity() { return -1; }

bool GoldenEggActivity::HasUnlocked() const { return Prefs::Instance().ContainsKey(PrefsKeyDef::GOLDEN_EGG_UNLOCK); }

bool GoldenEggActivity::HasOpen() const { return Prefs::Instance().GetBool(PrefsKeyDef::GOLDEN_EGG_UNLOCK, false); }

int GoldenEggActivity::HammerCount() {
    if (hammerCount_ < 0) hammerCount_ = Prefs::Instance().GetInt(PrefsKeyDef::HAMMER_COUNT, 0);
    return hammerCount_;
}

void GoldenEggActivity::SetHammerCount(int count) {
    hammerCount_ = count;
    Prefs::Instance().SetInt(PrefsKeyDef::HAMMER_COUNT, count);
}

bool GoldenEggActivity::CanShowHammer(int levelOrder) {
    if (!HasOpen() || ChallengeLevelActivity::IsChallengeLevel(levelOrder) || BossChallengeActivity::Instance()->IsBossLevel()) return false;
    const LevelOrderData* row = LevelOrderData::Instance().Find(levelOrder + 1);
    if (!row || row->Hammer <= 0) return false;
    return !Prefs::Instance().GetBool(HammerLevelKey(levelOrder), false);
}

void GoldenEggActivity::UpdateHammerCount(int levelOrder) {
    if (hammerCountFlag <= 0) return;
    SetHammerCount(HammerCount() + hammerCountFlag);
    CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103, CompanySDKID::Protocol103OperationCode::BUBBLE_GOLDENEGG_HAMMER,
                                       "", "", std::to_string(levelOrder + 1));
    hammerCountFlag = 0;
    Prefs::Instance().SetBool(HammerLevelKey(levelOrder), true);
}
