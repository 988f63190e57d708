/*
 * Decides once whether the event runs, keeps its set of eggs and turns hammers into rewards.
 * ActivityLocked takes the start decision, and InitActivity then either ends the event or loads
 * the eggs. A break starts in GetBreakReward, which draws a reward at once or waits for a cash
 * answer in SettleCash; both ways end in Settle, the one place that spends the hammer and stores
 * the result. Hammers come from levels: they gather in hammerCountFlag and reach the stored count
 * in UpdateHammerCount. The eggs are held in memory and written back on each change, while the
 * hammer and total hit counts are read from the store every time.
 */
#include "events/GoldenEggActivity.h"

#include "core/JsonSerialization.h"
#include "core/LevelOrderData.h"
#include "core/MathHelper.h"
#include "core/PersistentInstance.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "events/ActivityManager.h"
#include "events/BossChallengeActivity.h"
#include "events/ChallengeLevelActivity.h"
#include "events/EventTime.h"
#include "events/GoldenEggsRewardData.h"
#include "services/ABTestRemoteConfig.h"
#include "services/CashoutTargetHelper.h"
#include "services/CompanySDKHelper.h"
#include "services/CompanySDKID.h"
#include "services/CompanySDKInterfacesTamber.h"
#include "services/TamberHelper.h"
#include "services/TamberSDK.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace {
using Op = CompanySDKID::Protocol103OperationCode;
constexpr const char* kCashTimeoutTag = "golden_egg_cash_answer";

// One stored flag per level, set once its hammers have been credited.
std::string HammerLevelKey(int levelOrder) { return PrefsKeyDef::WithId(PrefsKeyDef::GET_HAMMER_LEVEL_PREFIX, levelOrder); }

void Statistic(const char* code, const std::string& object, const std::string& entrance, const std::string& tab) {
    CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103, code, object, entrance, tab);
}

// A cash amount as the SDK wrote it: a finite decimal number of at least 0, the whole text.
std::optional<float> CashAmount(const std::string& text) {
    float value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts "inf" and "nan", hence the isfinite test, and the pointer test rejects
    // trailing text such as "1.5 USD". A plain "0" is a valid amount.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}
}  // namespace

GoldenEggActivity* GoldenEggActivity::Instance() { return PersistentInstance<GoldenEggActivity>::Get(kObjectName); }

// Tests that the key exists, not its value: a stored false means decided and closed, which HasOpen
// alone cannot tell from undecided.
bool GoldenEggActivity::HasUnlocked() const { return Prefs::Instance().ContainsKey(PrefsKeyDef::GOLDEN_EGG_UNLOCK); }

bool GoldenEggActivity::HasOpen() const { return Prefs::Instance().GetBool(PrefsKeyDef::GOLDEN_EGG_UNLOCK, false); }

// Below position 7 nothing is stored and the question stays open. Positions 7 to 10 can start the
// event; from 11 on, false is stored. Once the key exists this block is skipped, so the decision
// is final.
bool GoldenEggActivity::ActivityLocked() {
    Prefs& prefs = Prefs::Instance();
    if (!prefs.ContainsKey(PrefsKeyDef::GOLDEN_EGG_UNLOCK)) {
        const int position = PrefsHelper::Instance().GetMaxUnlockedLevelId();
        if (position >= kFirstPosition && position <= kLastPosition) {
            // A closed gate stores nothing: the question comes back at the next map show.
            if (ABTestRemoteConfig::UseNewLayout() && TamberHelper::CanShowTamber() && ABTestRemoteConfig::DidTamberLevelRewardValid()) {
                prefs.SetBool(PrefsKeyDef::GOLDEN_EGG_UNLOCK, true);
                // CheckRemainTime counts from this start time. Without setting it, the event would
                // measure from an older start and could end at the next InitActivity.
                ActivityManager::SetStartTime();
                RefreshEggData();
                eng::Log::Info("golden egg: started at position {}", position);
            }
        } else if (position > kLastPosition) {
            prefs.SetBool(PrefsKeyDef::GOLDEN_EGG_UNLOCK, false);
        }
    }
    return !prefs.GetBool(PrefsKeyDef::GOLDEN_EGG_UNLOCK, false);
}

int64_t GoldenEggActivity::InitActivity() {
    if (ActivityLocked()) return -1;
    const int64_t remain = CheckRemainTime();
    // CheckRemainTime also gives -1 for a clock earlier than the start, so that case ends the
    // event too. Later calls stop at the lock test above.
    if (remain <= 0) {
        Prefs& prefs = Prefs::Instance();
        prefs.SetBool(PrefsKeyDef::STAR_RANK_UNLOCK, true);
        prefs.SetBool(PrefsKeyDef::GOLDEN_EGG_UNLOCK, false);
        eng::Log::Info("golden egg: ended; the star-rank league is unlocked");
        return remain;
    }
    LoadState();
    return remain;
}

int64_t GoldenEggActivity::CheckRemainTime() const {
    const int64_t start = EventTime::ParseSeconds(ActivityManager::GetStartTime(), PrefsKeyDef::CURRENT_LIVE_ACTIVITY_START_TIME);
    const int64_t now = EventTime::Now();
    // Without this test a start in the future would show more than a full day left. Normally, one
    // hour after the start, 86400 - 3600 = 82800 seconds remain.
    if (now < start) return -1;
    return start + kDuration - now;
}

// The result turns negative once the set is overdue, and an absent key counts from 0 and so reads
// as overdue. This only reports; RefreshEggData is what restarts the clock.
int64_t GoldenEggActivity::CheckRefreshTime() const {
    const std::string text = Prefs::Instance().GetString(PrefsKeyDef::REFRESH_EGG_START_TIME, "0");
    return EventTime::ParseSeconds(text, PrefsKeyDef::REFRESH_EGG_START_TIME) + kRefreshSeconds - EventTime::Now();
}

// The counts live only in the store, so a debug write of the key is seen at once.
int GoldenEggActivity::HammerCount() const { return Prefs::Instance().GetInt(PrefsKeyDef::HAMMER_COUNT, 0); }

void GoldenEggActivity::SetHammerCount(int count) { Prefs::Instance().SetInt(PrefsKeyDef::HAMMER_COUNT, count); }

int GoldenEggActivity::TotalHitCount() const { return Prefs::Instance().GetInt(PrefsKeyDef::TOTAL_HIT_COUNT, 0); }

void GoldenEggActivity::SetTotalHitCount(int count) { Prefs::Instance().SetInt(PrefsKeyDef::TOTAL_HIT_COUNT, count); }

// Replaces the whole set, broken eggs included, and resets hitEggCount with it, since that count
// must match the hit flags. The total hit count and the hammers are left alone.
void GoldenEggActivity::RefreshEggData() {
    eggDatas.assign(kEggCount, EggData{});
    for (int i = 0; i < kEggCount; i++) eggDatas[std::size_t(i)].index = i;
    hitEggCount = 0;
    StoreEggs();
    Prefs::Instance().SetString(PrefsKeyDef::REFRESH_EGG_START_TIME, std::to_string(EventTime::Now()));
}

void GoldenEggActivity::StoreEggs() {
    Prefs::Instance().SetString(PrefsKeyDef::GOLDEN_EGG_DATA, JsonSerialization<EggData>(eggDatas).ToJsonText());
}

// The count of broken eggs is not stored; it is rebuilt from the hit flags so that the two cannot
// disagree after a load.
void GoldenEggActivity::LoadState() {
    if (!eggDatas.empty()) return;
    const std::string text = Prefs::Instance().GetString(PrefsKeyDef::GOLDEN_EGG_DATA, "");
    std::vector<EggData> eggs = JsonSerialization<EggData>::FromJsonText(text, PrefsKeyDef::GOLDEN_EGG_DATA).excel;
    // Later code indexes the set by 0 to 8, so any other size is replaced. This also restarts the
    // refresh clock.
    if (eggs.size() != std::size_t(kEggCount)) {
        eng::Log::Warn("golden egg: {} stored eggs instead of {}; a fresh set", eggs.size(), kEggCount);
        RefreshEggData();
        return;
    }
    eggDatas = std::move(eggs);
    hitEggCount = 0;
    for (const EggData& e : eggDatas) hitEggCount += e.hitFlag ? 1 : 0;
}

// A coin value is halved as a whole number plus one, so 4 gives 4 / 2 + 1 = 3. Bombs, beams,
// hammer and cash become 6 to 9, and the guided break is 10 whatever its reward.
int GoldenEggActivity::RewardCode(const EggData& egg, bool guided) {
    if (guided) return 10;
    if (egg.rewardType == kCoins) return egg.rewardValue == 1.0f ? 1 : int(egg.rewardValue) / 2 + 1;
    if (egg.rewardType == kNone) return 0;
    return egg.rewardType + 4;
}

// `count` is the number of the egg about to break, starting at 1: eggs 1 to 4 draw from the first
// group, 5 to 8 from the second and 9 from the third. Null means an empty group, and the callers
// then leave the egg without a reward.
const GoldenEggsRewardData* GoldenEggActivity::NormalRow(int count, bool guided) const {
    const auto& groups = GoldenEggsRewardData::Instance().typeData;
    if (guided) {
        if (groups[0].size() >= 3) return &groups[0][2];
        eng::Log::Warn("golden egg: group 1 has {} rows, fewer than three; the guided break draws like any other", groups[0].size());
    }
    const std::size_t group = count < 5 ? 0 : count < 9 ? 1 : 2;
    const auto& rows = groups[group];
    if (rows.empty()) {
        eng::Log::Warn("golden egg: group {} has no rows; egg {} of the set pays nothing", group + 1, count);
        return nullptr;
    }
    // Weights are added in row order, so the index drawn from them also picks the row.
    std::vector<int> weights;
    for (const auto& row : rows) weights.push_back(row.Rate);
    return &rows[std::size_t(MathHelper::GetRandomIndex(weights))];
}

// True means the break was accepted, not that it is finished: `onRewardGet` runs before the return
// for a normal reward, but only after the answer or time-out for a cash attempt.
bool GoldenEggActivity::GetBreakReward(int index, std::function<void()> onRewardGet, bool hitFirst) {
    LoadState();
    // Tested before anything is assigned, because a second break would overwrite the continuation
    // and the index the waiting one still needs.
    if (BreakPending()) {
        eng::Log::Warn("golden egg: egg {} waits for its cash answer; egg {} not broken", pendingIndex_ + 1, index + 1);
        return false;
    }
    if (index < 0 || index >= kEggCount || eggDatas[std::size_t(index)].hitFlag || HammerCount() <= 0) return false;
    breakFirst = hitFirst;
    OnRewardGet = std::move(onRewardGet);
    const int count = hitEggCount + 1;
    // With eight eggs broken, count is 9 and cash is tried, provided none was paid before and the
    // SDK is ready. Otherwise the ninth egg draws from the third group below.
    if (count == kEggCount && Prefs::Instance().GetInt(PrefsKeyDef::GET_MONEY_COUNT, 0) <= 0 && CompanySDKInterfacesTamber::IsSDKReady()) {
        // Nothing is stored until the answer (or its time-out) decides the reward.
        moneyDataIndex = index;
        // Set before the launch, since SettleCash ignores an answer while no break is pending,
        // even one delivered during the call.
        pendingIndex_ = index;
        // Each attempt gets its own number, so a late answer to attempt 1 cannot settle attempt 2.
        const uint64_t ticket = ++cashTicket_;
        eng::Ref<GoldenEggActivity> self(this);
        TamberSDK::Instance()->LaunchEvent(kCashEvent, [self, ticket](bool ok, const TamberSDK::CustomEventResult& result) {
            if (self) self->SettleCash(ticket, ok, result.Reward.RewardContent);
        });
        // The answer and this timer race; whichever comes first settles the egg, and the tag lets
        // SettleCash cancel the timer.
        Invoke(
            [this, ticket] {
                eng::Log::Warn("golden egg: no cash answer after {} s; a normal reward", kCashAnswerSeconds);
                SettleCash(ticket, false, "");
            },
            kCashAnswerSeconds, kCashTimeoutTag);
        return true;
    }
    EggData egg;
    // Without a row the egg keeps kNone and 0, yet Settle still breaks it and spends the hammer.
    if (const GoldenEggsRewardData* row = NormalRow(count, breakFirst)) {
        egg.rewardType = row->Reward_Type;
        egg.rewardValue = row->Reward_Value;
    }
    Settle(index, egg);
    return true;
}

void GoldenEggActivity::SettleCash(uint64_t ticket, bool ok, const std::string& content) {
    if (ticket != cashTicket_ || !BreakPending()) {
        eng::Log::Info("golden egg: a cash answer after its attempt was settled; ignored");
        return;
    }
    CancelInvoke(kCashTimeoutTag);
    const int index = pendingIndex_;
    // Cleared before Settle, whose continuation may ask BreakPending or start another break.
    pendingIndex_ = -1;
    std::optional<float> amount;
    if (ok) {
        amount = CashAmount(content);
        if (!amount) eng::Log::Warn("golden egg: cash content \"{}\" is no finite amount of at least 0; counted as a failed event", content);
    }
    EggData egg;
    if (!amount) {
        // A failed attempt draws from the ninth egg's group, and GET_MONEY_COUNT stays as it was,
        // so a later set can try for cash again.
        if (const GoldenEggsRewardData* row = NormalRow(kEggCount, false)) {
            egg.rewardType = row->Reward_Type;
            egg.rewardValue = row->Reward_Value;
        }
        Settle(index, egg);
        return;
    }
    moneyDataValue = *amount;
    // The egg does not wait for this refresh. The cash total is reported only if it succeeds, so
    // that the figure sent is the updated one.
    TamberSDK::Instance()->UpdateUserInfo([](bool refreshed) {
        if (!refreshed) return;
        Statistic(Op::BUBBLE_DOLLAR_TOTAL, TamberSDK::FloatText(TamberSDK::GetCash()), TamberSDK::GetCurrencyFlag(), "5");
        CashoutTargetHelper::Instance().UploadTarget();
    });
    Prefs& prefs = Prefs::Instance();
    // From now on the ninth egg of a set skips the cash attempt.
    prefs.SetInt(PrefsKeyDef::GET_MONEY_COUNT, 1);
    prefs.SetBool(PrefsKeyDef::NEED_PLAY_MAP_TAMBER_CASH_ANI, true);
    egg.rewardType = kCash;
    egg.rewardValue = moneyDataValue;
    egg.moneyType = TamberHelper::CurrencyFlagConverter(TamberSDK::GetCurrencyFlag());
    Settle(index, egg);
}

// Expects a checked index and a hammer in hand. Everything is stored before the continuation runs,
// so the dialog sees the final counts and the broken egg.
void GoldenEggActivity::Settle(int index, EggData egg) {
    egg.hitFlag = true;
    egg.index = index;
    SetHammerCount(HammerCount() - 1);
    hitEggCount += 1;
    SetTotalHitCount(TotalHitCount() + 1);
    eggDatas[std::size_t(index)] = egg;
    StoreEggs();
    // Sent after the counters rise, so the first break of a set reports 1.
    Statistic(Op::BUBBLE_GOLDENEGG_BREAK, std::to_string(RewardCode(egg, breakFirst)), std::to_string(hitEggCount), std::to_string(TotalHitCount()));
    // Moved out and cleared before the call, because the continuation may start a new break that
    // installs its own.
    auto next = std::move(OnRewardGet);
    OnRewardGet = nullptr;
    if (next) next();
}

bool GoldenEggActivity::CanShowHammer(int levelOrder) {
    if (!HasOpen() || ChallengeLevelActivity::IsChallengeLevel(levelOrder) || BossChallengeActivity::Instance()->IsBossLevel()) return false;
    // Level orders count from 0 here while the table is looked up from 1, so order 6 reads row 7.
    // A missing row means no hammer.
    const LevelOrderData* row = LevelOrderData::Instance().Find(levelOrder + 1);
    if (!row || row->Hammer <= 0) return false;
    return !Prefs::Instance().GetBool(HammerLevelKey(levelOrder), false);
}

// Does nothing when no hammer was popped, so such a level stays unmarked and can show its hammer
// again. Otherwise all popped hammers are credited, and zeroing the flag keeps a second call from
// crediting them twice.
void GoldenEggActivity::UpdateHammerCount(int levelOrder) {
    if (hammerCountFlag <= 0) return;
    SetHammerCount(HammerCount() + hammerCountFlag);
    Statistic(Op::BUBBLE_GOLDENEGG_HAMMER, "", "", std::to_string(levelOrder + 1));
    hammerCountFlag = 0;
    Prefs::Instance().SetBool(HammerLevelKey(levelOrder), true);
}
