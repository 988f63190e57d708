/*
 * Turns small numbers, names and ids into game values: points, stars, prices, random picks and
 * text keys. Much of it is table lookup, where an unknown input gets a neutral answer such as 0 or
 * an empty string. The random picks here all draw through RandomRange, so its hook steers them
 * together. Star thresholds, skill grades and the piggy-bank limit come from a hook when one is
 * installed, otherwise from stored data or a default. CheckRecord, which GetDropTip also runs, is
 * the one place that writes to Prefs.
 */
#include "core/MathHelper.h"

#include "core/LanguageKey.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "core/ProductIds.h"
#include "core/RandomUtils.h"
#include "engine/core/Log.h"
#include "engine/runner/Runner.h"

#include <sys/utsname.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <random>

namespace {
using IDs = ProductIds;

constexpr int kPowerNone = 0;
constexpr int kPowerBlackHole = 3;
constexpr int kPowerLightning = 4;

// Builds a product id from prefix, number and suffix; the suffix is optional because ids such as
// the PackPre ones end with the number.
std::string Cat(const char* a, const std::string& b, const char* c = "") { return std::string(a) + b + c; }

// One part of a version text as a number; a part that is none counts as 0.
int VersionPart(const std::vector<std::string>& parts, std::size_t i, const std::string& text) {
    // A version with fewer parts is padded with zeros, so "1.2" and "1.2.0" compare as equal.
    if (i >= parts.size()) return 0;
    int v = 0;
    const std::string& p = parts[i];
    auto [ptr, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
    // from_chars stops at the first character that is no digit and still reports success, so "3b"
    // would read as 3. Comparing ptr with the end of the part rejects it; an empty part fails
    // through ec.
    if (ec != std::errc() || ptr != p.data() + p.size()) {
        eng::Log::Warn("MathHelper: version \"{}\" has the part \"{}\" that is no integer, read as 0", text, p);
        return 0;
    }
    return v;
}

// Keeps empty parts, so "1..2" gives "1", "" and "2" and later parts stay at their position. Even
// an empty text gives one part.
std::vector<std::string> SplitDots(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('.', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}
}  // namespace

// ---- scores ----

int MathHelper::GetScoreByHit(int hitCount) { return hitCount * (5 * hitCount - 15) + 30; }

int MathHelper::GetScoreByDrop(int dropCount) { return 100 * dropCount; }

int MathHelper::GetScoreByRemain(int remainCount) { return 300 * remainCount; }

// ---- stars and praise ----

int MathHelper::GetLevelStarsNum(int, int currentScore) {
    std::vector<int> thresholds;
    // The hook wins whenever it is installed, even if it returns an empty list; the PrefsHelper
    // thresholds are asked only without it.
    if (currentLevelStarThresholds) {
        thresholds = currentLevelStarThresholds();
    } else if (auto& byPosition = PrefsHelper::Instance().levelStarThresholds) {
        thresholds = byPosition(PrefsHelper::Instance().GetCurrentLevelId());
    } else {
        eng::Log::Warn("MathHelper: no star thresholds available for the level being played, 0 stars");
    }
    // Limits the result to three stars and keeps the end iterator inside a list that has fewer
    // thresholds.
    const std::size_t n = std::min<std::size_t>(3, thresholds.size());
    // Each threshold reached is one star, and reaching it exactly counts: 250 points against 100,
    // 200 and 300 give 2.
    return int(std::count_if(thresholds.begin(), thresholds.begin() + std::ptrdiff_t(n), [&](int t) { return currentScore >= t; }));
}

int MathHelper::GetDropTip(int dropCount) {
    // This check stores the record, so it has to run once per drop. With 10 stored, a drop of 12
    // saves 12 and returns 0; asking again with 12 is no longer a record and falls through to 2.
    if (CheckRecord(dropCount)) return 0;
    if (dropCount > 14) return 1;
    if (dropCount >= 10) return 2;
    if (dropCount >= 5) return 3;
    return -1;
}

bool MathHelper::CheckRecord(int dropCount) {
    const std::string key = PrefsKeyDef::WithId(PrefsKeyDef::LEVEL_RECORD_PREFIX, PrefsHelper::Instance().GetCurrentLevelId());
    auto& prefs = Prefs::Instance();
    // Equalling the record is not beating it. A position without a record reads as 0, so a first
    // drop of 1 already counts while a drop of 0 does not.
    if (prefs.GetInt(key, 0) >= dropCount) return false;
    prefs.SetInt(key, dropCount);
    return true;
}

// ---- random draws ----

int MathHelper::RandomRange(int min, int max) {
    // An empty or reversed range returns min without drawing, so neither the hook nor the
    // generator is called with it.
    if (max <= min) return min;
    if (randomRange) return randomRange(min, max);
    return RandomUtils::Range(min, max);
}

// The draw is 0 to 99, so a rate of 30 succeeds on 0 to 29, a rate of 0 cannot succeed and 100
// cannot fail.
bool MathHelper::GetProbability(int rate) { return RandomRange(0, 100) < rate; }

int MathHelper::GetRnadomADCoins() {
    // One draw decides the tier: 0 to 59 gives 1, 60 to 89 gives 2 and 90 to 99 gives 3.
    const int draw = RandomRange(0, 100);
    if (draw < 60) return 1;
    if (draw < 90) return 2;
    return 3;
}

// Weights are relative and need not add up to 100, but they must not be negative, or the running
// sum would no longer rise steadily.
int MathHelper::GetRandomIndex(const std::vector<int>& probabilitys) {
    int sum = 0;
    for (int w : probabilitys) sum += w;
    if (sum <= 0) return 0;
    const int draw = RandomRange(0, sum);
    int running = 0;
    for (std::size_t i = 0; i < probabilitys.size(); i++) {
        running += probabilitys[i];
        // The strict comparison gives each index as many draws as its weight. For weights 2, 0, 3
        // the sum is 5: draws 0 and 1 pick index 0, draws 2 to 4 pick index 2, and index 1 is
        // skipped.
        if (running > draw) return int(i);
    }
    return 0;
}

// Compares by value, so one entry in target removes all its duplicates: 1, 2, 2, 3 without 2
// leaves 1, 3.
std::vector<int> MathHelper::RemoveAll(const std::vector<int>& src, const std::vector<int>& target) {
    std::vector<int> out;
    for (int v : src)
        if (std::find(target.begin(), target.end(), v) == target.end()) out.push_back(v);
    return out;
}

// ---- skill bubbles ----

bool MathHelper::CheckSkillLevel(int type) {
    // A skill without a stored grade counts as grade 0, whose chance is 0 for all three types.
    const int grade = skillBubbleGrade ? skillBubbleGrade(type)
                                       : Prefs::Instance().GetInt(PrefsKeyDef::WithId(PrefsKeyDef::SKILL_BUBBLE_GRADE_, type), 0);
    // Type must be 0 to 2 and grade 0 to 3, as both index the table directly. Lightning at grade 1
    // has chance 7, so draws 0 to 6 succeed.
    return RandomRange(0, 100) < levels[type][grade];
}

// The price table has three columns against the four of levels, so the caller must keep grade
// within 0 to 2.
int MathHelper::GetSkillPrice(int type, int grade) { return price[type][grade]; }

// Type 0, the two-colour bubble, has no shot power of its own and shares the default with unknown
// types.
int MathHelper::SkillTypeToPower(int type) {
    switch (type) {
        case 1: return kPowerLightning;
        case 2: return kPowerBlackHole;
        default: return kPowerNone;
    }
}

int MathHelper::GetBuffBubbleCount(int level) {
    switch (level) {
        case 1: return 2;
        case 2: return 3;
        case 3: return 5;
        default: return 0;
    }
}

std::string MathHelper::SkillTypeToLevel(int type) {
    switch (type) {
        case 0: return " 5";
        case 1: return " 30";
        case 2: return " 50";
        default: return "";
    }
}

// ---- store and prices ----

int MathHelper::GetBuyCoin(const std::string& name) {
    // Names are compared as whole strings, so "01" is not "1" and earns 0.
    static const std::pair<const char*, int> coins[] = {{"1", 15}, {"2", 50}, {"3", 160}, {"4", 400}, {"5", 1200}, {"6", 2500}};
    for (auto& [n, c] : coins)
        if (name == n) return c;
    return 0;
}

std::string MathHelper::BuyIDToStatistics(const std::string& name) {
    // Labels follow the position in this list and not the number in the name: NoAds takes 8, so
    // Pack1 is 7 but Pack2 is 9.
    static const std::pair<const char*, const char*> labels[] = {
        {"1", "1"},     {"2", "2"},      {"3", "3"},      {"4", "4"},      {"5", "5"},      {"6", "6"},      {"Pack1", "7"},
        {"NoAds", "8"}, {"Pack2", "9"},  {"Pack3", "10"}, {"Pack4", "11"}, {"Pack5", "12"}, {"Sock1", "13"}, {"Sock2", "14"}};
    for (auto& [n, label] : labels)
        if (name == n) return label;
    return "0";
}

float MathHelper::GetBuyPrice(const std::string& productId) {
    static const float coinPrices[] = {0.99f, 2.99f, 8.99f, 17.99f, 49.99f, 94.99f};
    // Rebuilds each coin pack's id and compares it whole; the id with number 3 takes
    // coinPrices[2], which is 8.99.
    for (int k = 1; k <= 6; k++)
        if (productId == Cat(IDs::CoinPre, std::to_string(k), IDs::CoinEnd)) return coinPrices[k - 1];
    const std::pair<std::string, float> others[] = {
        {IDs::PackID, 9.99f},
        {Cat(IDs::PackPre, "2"), 9.99f},
        {Cat(IDs::PackPre, "3"), 2.99f},
        {Cat(IDs::ChristmasPackPre, "1"), 9.99f},
        {Cat(IDs::ChristmasPackPre, "2"), 2.99f},
        {Cat(IDs::ChristmasSockPre, "1"), 2.99f},
        {Cat(IDs::ChristmasSockPre, "2"), 17.99f},
        {Cat(IDs::PiggyBankPre, "1"), 3.99f},
        {Cat(IDs::PiggyBankPre, "2"), 6.99f},
        {Cat(IDs::PiggyBankPre, "3"), 9.99f},
        {Cat(IDs::PiggyBankPre, "0"), 1.99f},
        {IDs::NoAds, 1.99f},
    };
    for (auto& [id, p] : others)
        if (productId == id) return p;
    return 0;
}

float MathHelper::GetRecommendItemPrice(int itemIndex) {
    static const float prices[] = {1.99f, 9.99f, 2.99f, 9.99f, 2.99f, 9.99f, 2.99f};
    return itemIndex >= 0 && itemIndex < 7 ? prices[itemIndex] : 0.0f;
}

// The index order must match GetRecommendItemPrice, and both must agree with GetBuyPrice: index 2
// is the second coin pack, priced 2.99 in each. A change to one banner has to be made in all of
// them.
std::string MathHelper::GetRecommendItemID(int itemIndex) {
    switch (itemIndex) {
        case 0: return IDs::NoAds;
        case 1: return IDs::PackID;
        case 2: return Cat(IDs::CoinPre, "2", IDs::CoinEnd);
        case 3: return Cat(IDs::PackPre, "2");
        case 4: return Cat(IDs::PackPre, "3");
        case 5: return Cat(IDs::ChristmasPackPre, "1");
        case 6: return Cat(IDs::ChristmasPackPre, "2");
        default: return "";
    }
}

int MathHelper::GetBuyBossPrice(int canBuyCount) {
    // Checked from the highest count down, so the price rises as runs are used up; with none left
    // it is still 15.
    if (canBuyCount >= 4) return 5;
    if (canBuyCount >= 2) return 10;
    return 15;
}

int MathHelper::GetBankTotalGems(int bankLevel) {
    // Without the hook the normal capacities apply.
    return GetBankTotalGems(bankLevel, newLimitPiggyBank ? newLimitPiggyBank() : false);
}

int MathHelper::GetBankTotalGems(int bankLevel, bool newLimit) {
    // Levels 0 and below count as the first level. The limit flag matters only from level 3 on.
    if (bankLevel < 2) return 30;
    if (bankLevel == 2) return 110;
    if (bankLevel == 3) return newLimit ? 400 : 200;
    return newLimit ? 600 : 300;
}

// ---- grades, days and versions ----

int MathHelper::GetEndGrade(int level) { return level / 30; }

int MathHelper::GetDailyRewardDay() {
    auto& prefs = Prefs::Instance();
    const int count = prefs.GetInt(PrefsKeyDef::DAILY_REWARD_COUNT, 0);
    // With a count of 3, a claim made today shows day 3 and an older claim shows day 4. The stored
    // date must be in the same text form as GetDateNow, since the two are compared as strings.
    return prefs.GetString(PrefsKeyDef::DAILY_REWARD, "") == TimeHelper::GetDateNow() ? count : count + 1;
}

std::string MathHelper::GetSomeDay(TimeHelper::DateTime someDay, int offset) {
    return TimeHelper::ToShortDateString(someDay + std::chrono::days{offset});
}

bool MathHelper::CheckNumStr(const std::string& remoteVersion, const std::string& version) {
    const auto remote = SplitDots(remoteVersion);
    const auto local = SplitDots(version);
    // Only the remote's parts are walked, so remote "1.2" against local "1.2.5" finds no
    // difference and returns true.
    for (std::size_t i = 0; i < remote.size(); i++) {
        const int r = VersionPart(remote, i, remoteVersion);
        const int l = VersionPart(local, i, version);
        // The first differing part decides, compared as a number: remote "1.10" against "1.9"
        // gives 10 against 9, so the remote is newer and the result is false.
        if (r != l) return r < l;
    }
    return true;
}

// ---- device ----

std::string MathHelper::GetDeviceModel() {
    // Reports the kernel's name and machine type, such as "Linux x86_64", rather than a retail
    // model name.
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string(u.sysname) + " " + u.machine;
}

bool MathHelper::NeedAdjustForIPX() {
    eng::Log::Info("device model {}", GetDeviceModel());
    return false;
}

// ---- text keys ----

namespace {
using LK = LanguageKey;
// N is deduced from the braced list, so adding a key widens the accepted range by itself. The
// parameter first is the number that belongs to the first key: with first 1, i = 2 returns
// keys[1]. Anything outside the range returns the fallback.
template <std::size_t N>
std::string Pick(int i, const char* const (&keys)[N], int first = 0, const char* fallback = "") {
    return i >= first && i < first + int(N) ? keys[i - first] : fallback;
}
}  // namespace

std::string MathHelper::SkillTypeToString(int type) {
    return Pick(type, {LK::SKILLBUBBLE_NAME1, LK::SKILLBUBBLE_NAME2, LK::SKILLBUBBLE_NAME3});
}
std::string MathHelper::SkillTypeToDescriptionString(int type) {
    return Pick(type, {LK::SKILLBUBBLE_DESCRIPTION1, LK::SKILLBUBBLE_DESCRIPTION2, LK::SKILLBUBBLE_DESCRIPTION3});
}
std::string MathHelper::SkillTypeToUpgradeString(int type) {
    return Pick(type, {LK::SKILLBUBBLE_UPGRADE1, LK::SKILLBUBBLE_UPGRADE2, LK::SKILLBUBBLE_UPGRADE3});
}
std::string MathHelper::SkillTypeToUnlockKey(int type) {
    return Pick(type, {LK::SKILLBUBBLE_LEVELUNLOCK1, LK::SKILLBUBBLE_LEVELUNLOCK2, LK::SKILLBUBBLE_LEVELUNLOCK3});
}
std::string MathHelper::SkillTypeToRewardKey(int type) {
    return Pick(type, {LK::REWARD_BICOLOR, LK::REWARD_LIGHTNING, LK::REWARD_BLACK_HOLE});
}
// Numbering starts at 1 because the two-colour bubble, type 0, has no teaching text here; it
// yields an empty key.
std::string MathHelper::SkillTypeToTeachKey(int type) { return Pick(type, {LK::TEACH_LIGHTNING, LK::TEACH_BLACK_HOLE}, 1); }
std::string MathHelper::LauncherTypeToTitleString(int type) {
    return Pick(type, {LK::SKILLBUBBLE_2BUBBLE_TITLE, LK::SKILLBUBBLE_3BUBBLE_TITLE, LK::SKILLBUBBLE_RAINBOW_TITLE}, 1);
}
std::string MathHelper::LauncherTypeToProvenanceString(int type) {
    return Pick(type, {LK::SKILLBUBBLE_2BUBBLE_PROVENANCE, LK::SKILLBUBBLE_3BUBBLE_PROVENANCE, LK::SKILLBUBBLE_RAINBOW_PROVENANCE}, 1);
}
std::string MathHelper::LauncherTypeToDescriptionString(int type) {
    return Pick(type, {LK::SKILLBUBBLE_2BUBBLE_DESCRIPTION, LK::SKILLBUBBLE_3BUBBLE_DESCRIPTION, LK::SKILLBUBBLE_RAINBOW_DESCRIPTION},
                1);
}
// Types 2 and 3 share a title and differ only in DescriptionTypeToString, so the two lists must
// keep the same order.
std::string MathHelper::BubbleBuyTypeToString(int type) {
    return Pick(type,
                {LK::BUBBLEBUY_DESCRIPTIONTITLE_BOMB, LK::BUBBLEBUY_DESCRIPTIONTITLE_BEAM, LK::BUBBLEBUY_DESCRIPTIONTITLE_EXTENDEDMAG,
                 LK::BUBBLEBUY_DESCRIPTIONTITLE_EXTENDEDMAG},
                0, "Dialog");
}
std::string MathHelper::DescriptionTypeToString(int type) {
    return Pick(type, {LK::BUBBLEBUY_DESCRIPTION_BOMB, LK::BUBBLEBUY_DESCRIPTION_BEAM, LK::BUBBLEBUY_DESCRIPTION_EXTENDEDMAG,
                       LK::BUBBLEBUY_DESCRIPTION_EXTENDEDMAG_RECOVERY});
}
std::string MathHelper::PropBuyTypeToTitle(int type) {
    return Pick(type, {LK::BUBBLEBUY_DESCRIPTIONTITLE_SHURIKEN, LK::BUBBLEBUY_DESCRIPTIONTITLE_POTION}, 0, "Dialog");
}
std::string MathHelper::PropBuyTypeToDescription(int type) {
    return Pick(type, {LK::BUBBLEBUY_DESCRIPTION_SHURIKEN, LK::BUBBLEBUY_DESCRIPTION_POTION}, 0, "Dialog");
}
std::string MathHelper::RewardTypeToString(int type) {
    return Pick(type, {LK::REWARD_DEVELOPING, LK::NORMAL_ADSNOTREADY, LK::REWARD_GET_NEWREWARD, LK::TAMBER_LOADING}, 1);
}
std::string MathHelper::DayToKey(int day) {
    return Pick(day,
                {LK::DAILYREWARD_DAY1, LK::DAILYREWARD_DAY2, LK::DAILYREWARD_DAY3, LK::DAILYREWARD_DAY4, LK::DAILYREWARD_DAY5,
                 LK::DAILYREWARD_DAY6, LK::DAILYREWARD_DAY7},
                1);
}
// Groups 1 to 4 have their own key; every other number, 0 included, falls to the squires.
std::string MathHelper::GetStarGroupKey(int group) {
    return Pick(group, {LK::TOURNAMENT_KINGS, LK::TOURNAMENT_HEROES, LK::TOURNAMENT_WIZARDS, LK::TOURNAMENT_KNIGHTS}, 1,
                LK::TOURNAMENT_SQUIRES);
}
// Only exactly 1 and -1 count as a change, as in GetUpdateGroupTipKey, so heading and tip agree
// for the same state.
std::string MathHelper::GetUpdateGroupKey(int state) {
    if (state == 1) return LK::TOURNAMENT_LEAGUE_PROMOTION;
    if (state == -1) return LK::TOURNAMENT_LEAGUE_DEMOTION;
    return LK::TOURNAMENT_LEAGUE_UNCHANGE;
}
std::string MathHelper::GetUpdateGroupTipKey(int state) {
    if (state == 1) return LK::TOURNAMENT_PROMOTION;
    if (state == -1) return LK::TOURNAMENT_DEMOTION;
    return LK::TOURNAMENT_UNCHANGE;
}
std::string MathHelper::GetPowerBallMatchKey(int match) {
    return Pick(match,
                {LK::LUCKYBALL_TIPS_5TH, LK::LUCKYBALL_TIPS_4TH, LK::LUCKYBALL_TIPS_3RD, LK::LUCKYBALL_TIPS_2ND, LK::LUCKYBALL_TIPS_1ST}, 1,
                LK::LUCKYBALL_TIPS_6TH);
}
// The list starts at 2 so that index and key number agree; 1 and all unlisted indexes use the
// first description.
std::string MathHelper::GetSnakeHelpKey(int index) {
    return Pick(index,
                {LK::SNAKELADDER_HELP_DESCRIPTION2, LK::SNAKELADDER_HELP_DESCRIPTION3, LK::SNAKELADDER_HELP_DESCRIPTION4,
                 LK::SNAKELADDER_HELP_DESCRIPTION5, LK::SNAKELADDER_HELP_DESCRIPTION6},
                2, LK::SNAKELADDER_HELP_DESCRIPTION1);
}

// ---- statistics codes ----

std::string MathHelper::GetStatisticsGroupIndex(int state) {
    switch (state) {
        case -1: return "2";
        case 1: return "1";
        default: return "3";
    }
}

// For 1 to 3 the code equals 5 minus the index, but index 0 gives "1", so plain subtraction cannot
// replace the switch.
std::string MathHelper::GetStatisticsIndex(int index) {
    switch (index) {
        case 1: return "4";
        case 2: return "3";
        case 3: return "2";
        default: return "1";
    }
}
