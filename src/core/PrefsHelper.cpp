/*
 * Keeps coins, level progress, stars and scores as separate entries in Prefs, so a write here also
 * reaches the listeners of its key, and getters read the store afresh. A level's result goes
 * through SetLevelScore, which stores a better score, derives the stars from it and opens the next
 * position through UnlockLevel. The highest open position has one key for normal and one for
 * challenge mode, picked on each call by the isChallengeMode callback. Callbacks may be unset; the
 * methods then do without them.
 */
#include "core/PrefsHelper.h"

#include "core/PrefsKeyDef.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

constexpr int kFirstNormalPosition = 0;
// Per-level keys carry only the position, not the mode, so normal positions must stay below this
// number or they would share entries with challenge levels.
constexpr int kFirstChallengePosition = 10000;
constexpr std::size_t kStarThresholds = 3;

std::string UnlockKey(int id) { return PrefsKeyDef::WithId(PrefsKeyDef::IS_LEVEL_UNLOCKED_PREFIX, id); }
std::string StarsKey(int id) { return PrefsKeyDef::WithId(PrefsKeyDef::LEVEL_STARS_PREFIX, id); }
std::string ScoreKey(int id) { return PrefsKeyDef::WithId(PrefsKeyDef::LEVEL_SCORE_PREFIX, id); }
std::string TamberKey(int id) { return PrefsKeyDef::WithId(PrefsKeyDef::TAMBER_REWARD_GET_STATUS_PRE, id); }

// The balance is an int; a sum beyond its range stops at the edge rather than wrapping.
int ClampedBalance(std::int64_t value) {
    if (value > INT_MAX || value < INT_MIN) {
        eng::Log::Warn("PrefsHelper: coin balance {} out of range, clamped", value);
        return value > INT_MAX ? INT_MAX : INT_MIN;
    }
    return static_cast<int>(value);
}

}  // namespace

PrefsHelper& PrefsHelper::Instance() {
    static PrefsHelper instance;
    return instance;
}

// With no callback set, the mode counts as normal.
bool PrefsHelper::InChallenge() const { return isChallengeMode && isChallengeMode(); }

int PrefsHelper::GetCoins() const { return Prefs::Instance().GetInt(PrefsKeyDef::COINS_NUM, 0); }

void PrefsHelper::AddCoins(int num, bool showDialog, bool needVideo) {
    // Widened before adding: 2147483647 + 5 is held as 2147483652 and clamped, where an int sum
    // would overflow. The balance is stored, and its listeners have run, before the popup is asked
    // for.
    Prefs::Instance().SetInt(PrefsKeyDef::COINS_NUM, ClampedBalance(std::int64_t{GetCoins()} + num));
    if (!showDialog) return;
    if (showRewardDialog) {
        showRewardDialog(num, needVideo);
    } else {
        eng::Log::Warn("PrefsHelper: coin reward popup not available, {} coins added without it", num);
    }
}

bool PrefsHelper::MinusCoins(int num) {
    const int balance = GetCoins();
    // All or nothing: with 50 coins, a price of 80 writes nothing and gives false, while a price
    // of 50 leaves 0.
    if (balance < num) return false;
    Prefs::Instance().SetInt(PrefsKeyDef::COINS_NUM, ClampedBalance(std::int64_t{balance} - num));
    return true;
}

void PrefsHelper::AddCoinsNumListener(const Listener& listener) {
    Prefs::Instance().AddOnValueChangeListener(PrefsKeyDef::COINS_NUM, listener);
}

void PrefsHelper::RemoveCoinsNumListener(const Listener& listener) {
    Prefs::Instance().RemoveOnValueChangeListener(PrefsKeyDef::COINS_NUM, listener);
}

int PrefsHelper::GetCurrentLevelId() const { return Prefs::Instance().GetInt(PrefsKeyDef::CURRENT_LEVEL_ID, 0); }

void PrefsHelper::SetCurrentLevelId(int levelId) { Prefs::Instance().SetInt(PrefsKeyDef::CURRENT_LEVEL_ID, levelId); }

int PrefsHelper::GetMaxUnlockedLevelId() const {
    if (InChallenge()) {
        return Prefs::Instance().GetInt(PrefsKeyDef::MAX_CHALLENGE_UNLOCKED_LEVEL_ID, kFirstChallengePosition);
    }
    return Prefs::Instance().GetInt(PrefsKeyDef::MAX_UNLOCKED_LEVEL_ID, kFirstNormalPosition);
}

void PrefsHelper::SetMaxUnlockedLevelId(int levelId) {
    Prefs::Instance().SetInt(
        InChallenge() ? PrefsKeyDef::MAX_CHALLENGE_UNLOCKED_LEVEL_ID : PrefsKeyDef::MAX_UNLOCKED_LEVEL_ID, levelId);
}

// The highest position only rises here. With 5 stored, a call for 3 or 5 writes nothing; a call
// for 8 stores 8 and flags 8 alone, not 6 or 7. The maximum is written first, so a listener on the
// level's flag already sees the new one.
void PrefsHelper::UnlockLevel(int levelId) {
    if (GetMaxUnlockedLevelId() >= levelId) return;
    SetMaxUnlockedLevelId(levelId);
    Prefs::Instance().SetBool(UnlockKey(levelId), true);
}

bool PrefsHelper::isLevelUnlocked(int levelId) const {
    // The first position of each mode must read as open without a stored flag: the maximum
    // defaults to that same position, so UnlockLevel returns early for it in its own mode.
    const bool first = levelId == kFirstNormalPosition || levelId == kFirstChallengePosition;
    return Prefs::Instance().GetBool(UnlockKey(levelId), first);
}

void PrefsHelper::AddUnlockLevelListener(int levelId, const Listener& listener) {
    Prefs::Instance().AddOnValueChangeListener(UnlockKey(levelId), listener);
}

void PrefsHelper::RemoveUnlockLevelListener(int levelId, const Listener& listener) {
    Prefs::Instance().RemoveOnValueChangeListener(UnlockKey(levelId), listener);
}

void PrefsHelper::AddTamberLevelRewardListener(int levelId, const Listener& listener) {
    Prefs::Instance().AddOnValueChangeListener(TamberKey(levelId), listener);
}

void PrefsHelper::RemoveTamberLevelRewardListener(int levelId, const Listener& listener) {
    Prefs::Instance().RemoveOnValueChangeListener(TamberKey(levelId), listener);
}

void PrefsHelper::SetLevelStarsNum(int levelId, int starsNum, bool coverable) {
    const int stored = GetLevelStarsNum(levelId);
    // With 2 stars stored, 1 is written only when coverable is set, and 3 is written either way.
    // An equal count is not written, so listeners hear nothing.
    if (starsNum > stored || (coverable && starsNum < stored)) Prefs::Instance().SetInt(StarsKey(levelId), starsNum);
}

int PrefsHelper::GetLevelStarsNum(int levelId, [[maybe_unused]] int starsNum) const {
    return Prefs::Instance().GetInt(StarsKey(levelId), 0);
}

void PrefsHelper::AddStarsNumListener(int levelId, const Listener& listener) {
    Prefs::Instance().AddOnValueChangeListener(StarsKey(levelId), listener);
}

void PrefsHelper::RemoveStarsNumListener(int levelId, const Listener& listener) {
    Prefs::Instance().RemoveOnValueChangeListener(StarsKey(levelId), listener);
}

void PrefsHelper::SetLevelScore(int levelOrder, int score) {
    // Only a strictly better score is stored and rated; repeating the best leaves the stars as
    // they are.
    if (GetLevelScore(levelOrder) < score) {
        Prefs::Instance().SetInt(ScoreKey(levelOrder), score);
        std::vector<int> thresholds;
        if (levelStarThresholds) {
            thresholds = levelStarThresholds(levelOrder);
        } else {
            eng::Log::Warn("PrefsHelper: no level thresholds available, stars of position {} unchanged", levelOrder);
        }
        if (!thresholds.empty()) {
            // At most the first three thresholds count, and a shorter list is not overrun. For
            // 100, 200, 300, 400 and a score of 250, two are reached, giving 2 stars; a score of
            // 500 gives 3.
            const auto end = thresholds.begin() + static_cast<std::ptrdiff_t>(std::min(thresholds.size(), kStarThresholds));
            const auto stars = std::count_if(thresholds.begin(), end, [score](int t) { return t <= score; });
            // Not coverable, so a higher star count stored earlier stays.
            SetLevelStarsNum(levelOrder, static_cast<int>(stars), false);
        }
    }
    // Also when the best stands: a first win with a score of 0 must still open the next position.
    // UnlockLevel writes nothing when that position is already open.
    UnlockLevel(levelOrder + 1);
}

int PrefsHelper::GetLevelScore(int levelId) const { return Prefs::Instance().GetInt(ScoreKey(levelId), 0); }
