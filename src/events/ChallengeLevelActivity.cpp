/*
 * Draws the strip of challenge levels for a period, stores it and resets the progress on it.
 * OnActivityOpen either reloads the stored draw or makes a new one, and only a new one clears
 * lives, stars, scores and unlocks. A second stored list remembers the levels already used, so
 * successive periods move through the table before any level returns.
 */
#include "events/ChallengeLevelActivity.h"

#include "core/ChallengeLevelData.h"
#include "core/GameConfig.h"
#include "core/MathHelper.h"
#include "core/PersistentInstance.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/Log.h"
#include "events/EventPrefs.h"

ChallengeLevelActivity::ChallengeLevelActivity() {
    activityId = 2;
    durationDay = 3;
    intervalDay = 0;
    unlockKey = PrefsKeyDef::CHALLENGE_ACTIVITY_UNLOCK;
}

ChallengeLevelActivity* ChallengeLevelActivity::Instance() { return PersistentInstance<ChallengeLevelActivity>::Get(kObjectName); }

// While this is false, ActivityManager::NextPick passes over the activity and tries the next
// index.
bool ChallengeLevelActivity::IsActivityEnable() { return !GameConfig::Christmas_Version; }

void ChallengeLevelActivity::OnActivityOpen() { GetChallengeLevel(); }

void ChallengeLevelActivity::GetChallengeLevel() {
    challengeLevelOrder.Clear();
    const std::string stored = Prefs::Instance().GetString(PrefsKeyDef::CURRENT_CHALLENGE_LEVEL, "{}");
    // ActivityManager raises newActivity when it opens a period; the "{}" test covers the case
    // where no draw has been stored yet.
    if (newActivity || stored == "{}") {
        // Lowered at once, so opening the activity again in the same period reloads the draw
        // instead of replacing it and wiping the progress.
        newActivity = false;
        std::vector<int> used = EventPrefs::ReadList<int>(PrefsKeyDef::USED_CHALLENGE_LEVEL);
        ChooseChallengeLevel(used);
        SaveChallengeLevelData(used);
        UpdateChallengeLevelData();
    } else {
        challengeLevelOrder = EventPrefs::ReadMap<int, int>(PrefsKeyDef::CURRENT_CHALLENGE_LEVEL);
    }
}

void ChallengeLevelActivity::ChooseChallengeLevel(std::vector<int>& used) {
    const std::vector<int> candidates = ChallengeLevelData::Instance().levelDifficulty.Keys();
    std::vector<int> remaining = MathHelper::RemoveAll(candidates, used);
    // With 40 levels in the table and 30 used, the 10 left cannot fill a strip of 15. The used
    // list is emptied and the draw starts again from the top of the table.
    if (remaining.size() < std::size_t(kLevelCount)) {
        used.clear();
        remaining = candidates;
    }
    if (remaining.size() < std::size_t(kLevelCount))
        eng::Log::Error("{} holds {} levels, fewer than the {} of a challenge strip; the strip is shorter", ChallengeLevelData::kFileName,
                        remaining.size(), kLevelCount);
    // The second bound matters when the whole table is shorter than a strip.
    for (int i = 0; i < kLevelCount && i < int(remaining.size()); i++) {
        // Orders are one above map positions: i = 0 fills order 10001, which is position 10000,
        // and i = 14 fills 10015.
        challengeLevelOrder[kFirstPosition + 1 + i] = remaining[std::size_t(i)];
        used.push_back(remaining[std::size_t(i)]);
    }
}

void ChallengeLevelActivity::SaveChallengeLevelData(const std::vector<int>& used) {
    EventPrefs::WriteMap(PrefsKeyDef::CURRENT_CHALLENGE_LEVEL, challengeLevelOrder);
    EventPrefs::WriteList(PrefsKeyDef::USED_CHALLENGE_LEVEL, used);
}

void ChallengeLevelActivity::UpdateChallengeLevelData() {
    auto& prefs = Prefs::Instance();
    prefs.SetInt(PrefsKeyDef::CHALLENGE_CURRENT_HP, kFullHP);
    prefs.SetString(PrefsKeyDef::CHALLENGEHP_START_TIME, "0");
    // Progress goes back to the first position, in line with the locks that LockChallengeLevel
    // sets on the later ones.
    prefs.SetInt(PrefsKeyDef::MAX_CHALLENGE_UNLOCKED_LEVEL_ID, kFirstPosition);
    LockChallengeLevel();
}

void ChallengeLevelActivity::LockChallengeLevel() {
    auto& prefs = Prefs::Instance();
    using K = PrefsKeyDef;
    for (int position = kFirstPosition; position < kFirstPosition + kLevelCount; position++) {
        // The first position's unlock flag is left untouched; positions 10001..10014 are locked.
        if (position != kFirstPosition) prefs.SetBool(K::WithId(K::IS_LEVEL_UNLOCKED_PREFIX, position), false);
        PrefsHelper::Instance().SetLevelStarsNum(position, 0, true);
        prefs.SetInt(K::WithId(K::LEVEL_SCORE_PREFIX, position), 0);
        prefs.SetBool(K::WithId(K::LEVEL_REWARDGET_PREFIX, position), false);
        // The moves entry is removed, not zeroed, so the position has no stored count at all.
        prefs.RemoveKey(K::WithId(K::LEVEL_MOVES_PREFIX, position));
    }
}
