/*
 * Runs the lottery from earned picks to payout. LoadData restores the state, UpdateChooseCount
 * turns wins into a waiting pick and AddNewBall spends it. GetWinningNum draws the issue in
 * lastAndCurrentIssue[0]: it settles how many numbers match by weight first, then builds numbers
 * that fit. It also leaves the matched whites in sameBalls, which MatchCount needs. GetMoneyReward
 * requests the cash amount and hands it to a callback, and ResetData clears the picks for another
 * round.
 */
#include "events/PowerBallController.h"

#include "core/ExtensionMethods.h"
#include "core/GameConfig.h"
#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "core/TimeHelper.h"
#include "engine/core/Log.h"
#include "events/EventPrefs.h"
#include "events/LuckyBallData.h"
#include "events/PowerBallActivity.h"
#include "screens/RewardDialog.h"
#include "screens/TamberRewardAniDialog.h"
#include "services/CompanySDKHelper.h"
#include "services/CompanySDKID.h"
#include "services/CompanySDKInterfacesTamber.h"
#include "services/TamberSDK.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
using K = PrefsKeyDef;
using Code = CompanySDKID::Protocol103OperationCode;

void Statistics(const char* code, int value) {
    CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103, code, std::to_string(value), "", "");
}

bool Contains(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }

// A uniform number of 0..48 outside `excluded`.
int DrawOutside(const std::vector<int>& excluded) {
    std::vector<int> pool;
    for (int n = 0; n < PowerBallController::kBallCount; n++)
        if (!Contains(excluded, n)) pool.push_back(n);
    // Callers exclude at most nine numbers, five white picks and four balls already placed, so 0
    // is just a guard for an empty pool.
    return pool.empty() ? 0 : MathHelper::GetRandomData(pool);
}
}  // namespace

void PowerBallController::SetUserChooseCount(int count) {
    userChooseCount_ = count;
    Prefs::Instance().SetInt(K::POWER_BALL_USER_CHOOSE_COUNT, count);
}

void PowerBallController::SetUserNeedLevelCount(int count) {
    userNeedLevelCount_ = count;
    Prefs::Instance().SetInt(K::POWER_BALL_USER_NEED_LEVEL_COUNT, count);
}

void PowerBallController::LoadData() {
    userChooseBall = EventPrefs::ReadList<int>(K::POWER_BALL_USER_DATA);
    issuePowerBalls = EventPrefs::ReadMap<int, PowerBallData>(K::POWER_BALL_ISSUE_DATA);
    lastAndCurrentIssue = EventPrefs::ReadList<int>(K::POWER_BALL_LAST_CURRENT_ISSUE_DATA);
    auto& prefs = Prefs::Instance();
    userChooseCount_ = prefs.GetInt(K::POWER_BALL_USER_CHOOSE_COUNT, 0);
    // The default of 1 lets a player with nothing stored earn the first pick with a single win.
    userNeedLevelCount_ = prefs.GetInt(K::POWER_BALL_USER_NEED_LEVEL_COUNT, 1);
    // The matches are not stored; GetWinningNum rebuilds them from the drawn numbers.
    sameBalls.clear();
}

// The two counters are not covered here, as their setters store them at once.
void PowerBallController::SaveData(bool user, bool issue) {
    if (user) EventPrefs::WriteList(K::POWER_BALL_USER_DATA, userChooseBall);
    if (issue) {
        EventPrefs::WriteMap(K::POWER_BALL_ISSUE_DATA, issuePowerBalls);
        EventPrefs::WriteList(K::POWER_BALL_LAST_CURRENT_ISSUE_DATA, lastAndCurrentIssue);
    }
}

std::string PowerBallController::Yesterday() { return MathHelper::GetSomeDay(TimeHelper::GetDateTimeNow(), -1); }

void PowerBallController::InitFirstData() {
    if (!issuePowerBalls.empty()) return;
    // Issue -1 starts out already drawn and dated yesterday, so a past result exists on the first
    // day; issue 0 is today's and stays without numbers until its draw.
    issuePowerBalls[-1] = PowerBallData{BallListToStr(GetRandomBalls()), Yesterday()};
    issuePowerBalls[0] = PowerBallData{"", TimeHelper::GetDateNow()};
    lastAndCurrentIssue = {-1, 0};
    SaveData(false, true);
}

// Moves the issue pair on to today's issue. From {0, 1} with newCount 2 the pair becomes {1, 2},
// or {0, 2} when a reward is still due, so issue 0 remains the next to be drawn.
void PowerBallController::UpdateNewDayData(int newCount, bool needRewardBefore) {
    if (!issuePowerBalls.ContainsKey(newCount)) issuePowerBalls[newCount] = PowerBallData{"", TimeHelper::GetDateNow()};
    while (lastAndCurrentIssue.size() < 2) lastAndCurrentIssue.push_back(lastAndCurrentIssue.empty() ? -1 : lastAndCurrentIssue[0]);
    // With a draw already due the picks stay with the older issue.
    if (!needRewardBefore) lastAndCurrentIssue[0] = lastAndCurrentIssue[1];
    lastAndCurrentIssue[1] = newCount;
    SaveData(false, true);
}

void PowerBallController::UpdateChooseCount() {
    // Wins do not bank: nothing while a pick waits or all six are made.
    if (userChooseCount_ != 0 || int(userChooseBall.size()) >= kPickCount) return;
    // With two wins needed, the first lowers the counter to 1 and stops below; the second reaches
    // 0 and grants the pick. The counter then rests at 0 until AddNewBall sets the next
    // requirement.
    SetUserNeedLevelCount(userNeedLevelCount_ - 1);
    if (userNeedLevelCount_ > 0) return;
    Statistics(Code::BUBBLE_LUCKYBALL_COLLECT, int(userChooseBall.size()) + 1);
    SetUserChooseCount(userChooseCount_ + 1);
}

bool PowerBallController::AddNewBall(int num) {
    if (int(userChooseBall.size()) >= kPickCount || userChooseCount_ <= 0) {
        eng::Log::Warn("power ball: pick {} refused ({} picks, {} waiting)", num, userChooseBall.size(), userChooseCount_);
        return false;
    }
    Statistics(Code::BUBBLE_LUCKYBALL_PICK, int(userChooseBall.size()) + 1);
    userChooseBall.push_back(num);
    SetUserChooseCount(userChooseCount_ - 1);
    // Has to follow push_back, because the requirement depends on the new number of picks: 2 wins
    // after the third pick, 5 after the fifth.
    SetUserNeedLevelCount(GetNeedLevelCount());
    SaveData(true, false);
    return true;
}

// Asking changes state: the first call stores the opened flag and returns 0, and later calls
// return CurrentState, 1 to 4.
int PowerBallController::GetStateIndex() {
    auto& prefs = Prefs::Instance();
    if (!prefs.ContainsKey(K::FIRST_OPEN_POWERBALL)) {
        prefs.SetBool(K::FIRST_OPEN_POWERBALL, true);
        return 0;
    }
    return CurrentState();
}

// The order of the checks is the priority: a due reward outranks a full set of picks, and a full
// set outranks the waiting count.
int PowerBallController::CurrentState() const {
    if (PowerBallActivity::Instance().NeedReward()) return 4;
    if (int(userChooseBall.size()) >= kPickCount) return 3;
    if (userChooseCount_ <= 0) return 2;
    return 1;
}

int PowerBallController::GetNeedLevelCount() const {
    const std::size_t picks = userChooseBall.size();
    if (picks <= 2) return 1;
    if (picks <= 4) return 2;
    return 5;
}

int PowerBallController::GetNextBallLevel() const { return PrefsHelper::Instance().GetMaxUnlockedLevelId() + userNeedLevelCount_; }

// An issue without a record gets random numbers and yesterday's date. They are stored at once, so
// asking again gives the same result.
PowerBallData PowerBallController::GetIssueBallList(int index) {
    if (!issuePowerBalls.ContainsKey(index)) {
        issuePowerBalls[index] = PowerBallData{BallListToStr(GetRandomBalls()), Yesterday()};
        SaveData(false, true);
    }
    return issuePowerBalls[index];
}

// Gives the total matches the draw should have, red included. An incomplete set of picks matches
// nothing.
int PowerBallController::GetSameBall() const {
    if (int(userChooseBall.size()) < kPickCount) return 0;
    std::vector<int> rates;
    for (const auto& [id, row] : LuckyBallData::Instance().dataMap) rates.push_back(row.Rate);
    // The weights follow dataMap order and the chosen position plus one is used as row id, so the
    // rows must be numbered from 1 in that order. Position 6 reads row 7.
    const int p = MathHelper::GetRandomIndex(rates);
    if (GameConfig::debug_version && testBallNum != 0) return testBallNum;
    // Positions 0 to 4 all read row 5.
    const int rowId = std::max(p, 4) + 1;
    const LuckyBallData* row = LuckyBallData::Instance().Find(rowId);
    if (!row) {
        eng::Log::Warn("power ball: \"Data_LuckyBall\" has no row {}; the draw matches nothing", rowId);
        return 0;
    }
    return row->SameBall;
}

int PowerBallController::GetLastBall(const std::vector<int>& userBalls) {
    // Leaving out the player's own red keeps chance from adding a match that the weights did not
    // grant.
    if (int(userBalls.size()) >= kPickCount) return DrawOutside({userBalls[5]});
    return DrawOutside({});
}

std::vector<int> PowerBallController::GetFiveBall(int sameCount, const std::vector<int>& userBalls) {
    sameBalls.clear();
    std::vector<int> pool(userBalls.begin(), userBalls.begin() + std::min<std::ptrdiff_t>(std::ptrdiff_t(userBalls.size()), 5));
    const std::vector<int> startPool = pool;
    std::vector<int> five;
    // More matches than white picks (a row above 5 without the red match) take all five whites.
    for (int i = 0; i < sameCount && !pool.empty(); i++) {
        const int n = MathHelper::GetRandomData(pool);
        five.push_back(n);
        sameBalls.push_back(n);
    }
    while (five.size() < 5) {
        // Fillers avoid the player's unmatched whites too, or the draw could match more than
        // sameCount. With picks 3, 8, 15, 22, 40 and only 8 matched, the other four stay excluded.
        std::vector<int> excluded = startPool;
        excluded.insert(excluded.end(), five.begin(), five.end());
        five.push_back(DrawOutside(excluded));
    }
    // The matched numbers were placed first; shuffling stops their position from giving them away.
    ExtensionMethods::Shuffle(five);
    return five;
}

// Draws an issue once: the numbers are stored in its record, and later calls only rebuild
// sameBalls from them.
PowerBallData PowerBallController::GetWinningNum() {
    const int index = lastAndCurrentIssue.empty() ? -1 : lastAndCurrentIssue[0];
    PowerBallData& item = issuePowerBalls[index];
    if (!item.balls.empty()) {
        if (IsDrawn(item)) {
            // Drawn before (a dialog opened again): the same numbers, the same matches.
            const std::vector<int> drawn = BallStrToList(item.balls);
            sameBalls.clear();
            // Whites are compared with whites only, so the red is left out on both sides. IsDrawn
            // has ensured six numbers, which makes begin() + 5 a valid end.
            for (std::size_t i = 0; i < userChooseBall.size() && i < 5; i++)
                if (std::find(drawn.begin(), drawn.begin() + 5, userChooseBall[i]) != drawn.begin() + 5) sameBalls.push_back(userChooseBall[i]);
            return item;
        }
        eng::Log::Warn("power ball: issue {} numbers \"{}\" unreadable; drawn again", index, item.balls);
    }
    int same = GetSameBall();
    int red = 0;
    // A count above 0 implies a full set of picks, so index 5 exists. The red uses up one match: 3
    // becomes the red and two whites.
    if (same > 0 && MathHelper::GetProbability(16)) {
        red = userChooseBall[5];
        same -= 1;
    } else {
        red = GetLastBall(userChooseBall);
    }
    std::vector<int> balls = GetFiveBall(same, userChooseBall);
    balls.push_back(red);
    item.balls = BallListToStr(balls);
    if (item.drawDate.empty()) item.drawDate = TimeHelper::GetDateNow();
    SaveData(false, true);
    return item;
}

// Counts whites from sameBalls and not from the record, so GetWinningNum has to run first for the
// same picks. Two matched whites and an equal red give 3.
int PowerBallController::MatchCount(const PowerBallData& record) const {
    const std::vector<int> drawn = BallStrToList(record.balls);
    int count = 0;
    for (std::size_t i = 0; i < userChooseBall.size() && i < 5; i++)
        if (Contains(sameBalls, userChooseBall[i])) count++;
    if (drawn.size() == 6 && int(userChooseBall.size()) >= kPickCount && userChooseBall[5] == drawn[5]) count++;
    return count;
}

std::vector<int> PowerBallController::GetRandomBalls() {
    std::vector<int> pool;
    for (int n = 0; n < kBallCount; n++) pool.push_back(n);
    std::vector<int> balls;
    for (int i = 0; i < 5; i++) balls.push_back(MathHelper::GetRandomData(pool));
    // Drawn apart from the whites, so the red may equal one of them.
    balls.push_back(MathHelper::RandomRange(0, kBallCount));
    return balls;
}

std::string PowerBallController::BallListToStr(const std::vector<int>& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); i++) {
        if (i) out += ',';
        out += std::to_string(list[i]);
    }
    return out;
}

// All or nothing: "3,14,7" gives three numbers, while "3,,7", "3, 7" or a trailing comma gives an
// empty list. Ranges are left to IsDrawn.
std::vector<int> PowerBallController::BallStrToList(const std::string& text) {
    std::vector<int> out;
    if (text.empty()) return out;
    std::size_t at = 0;
    while (true) {
        const std::size_t comma = text.find(',', at);
        const std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        int n = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) {
            eng::Log::Warn("power ball: numbers \"{}\" unreadable", text);
            return {};
        }
        out.push_back(n);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return out;
}

bool PowerBallController::IsDrawn(const PowerBallData& record) {
    const std::vector<int> balls = BallStrToList(record.balls);
    // An undrawn issue has empty text, which parses to no numbers and fails here.
    if (balls.size() != 6) return false;
    return std::all_of(balls.begin(), balls.end(), [](int n) { return n >= 0 && n < kBallCount; });
}

bool PowerBallController::ParseCoinContent(const std::string& content, float* amount) {
    float value = 0;
    auto [end, ec] = std::from_chars(content.data(), content.data() + content.size(), value);
    // The full text must be a finite amount of at least 0: "12.5" passes, "12.5x", "-1" and "inf"
    // do not. With a null amount the function is a silent check.
    const bool ok = !content.empty() && ec == std::errc() && end == content.data() + content.size() && std::isfinite(value) && value >= 0;
    if (!ok && amount) eng::Log::Warn("power ball: coin answer \"{}\" is no amount; counted as 0", content);
    if (amount) *amount = ok ? value : 0.0f;
    return ok;
}

void PowerBallController::GetMoneyReward(float dollarID, std::function<void(float)> onMoneyGet) {
    OnMoneyGet = std::move(onMoneyGet);
    if (!CompanySDKInterfacesTamber::IsSDKReady()) {
        RewardDialog::Show(0, RewardDialog::kCashLoading, false);
        // Emptied before the call, so a callback that starts another request does not have its new
        // callback wiped afterwards.
        auto callback = std::move(OnMoneyGet);
        OnMoneyGet = nullptr;
        if (callback) callback(0);
        return;
    }
    TamberSDK::Instance()->LaunchEvent(int(dollarID), [this](bool success, const TamberSDK::CustomEventResult& result) {
        OnGetTamberLevelRewardCoinFinish(success, result.Reward.RewardContent);
    });
}

void PowerBallController::OnGetTamberLevelRewardCoinFinish(bool success, const std::string& content) {
    if (!OnMoneyGet) {
        eng::Log::Info("power ball: a coin answer nobody waits for any more ignored");
        return;
    }
    float value = 0;
    const bool readable = success && ParseCoinContent(content, &value);
    // An answer without a readable amount is shown and paid as a failed one.
    if (readable) TamberRewardAniDialog::Show(2, content, OriginCash);
    else RewardDialog::Show(0, RewardDialog::kCashLoading, false);
    auto callback = std::move(OnMoneyGet);
    OnMoneyGet = nullptr;
    // The value is still 0 unless the answer could be read, so a failed request also reaches the
    // waiting caller.
    if (callback) callback(value);
}

// Returns to the fresh state, no pick waiting and one win needed for the next. The issues and
// their pair are kept.
void PowerBallController::ResetData() {
    Prefs::Instance().SetBool(K::POWER_BALL_NEED_REWARD, false);
    SetUserChooseCount(0);
    SetUserNeedLevelCount(1);
    userChooseBall.clear();
    sameBalls.clear();
    SaveData(true, false);
}

void PowerBallController::TestBall(int count) {
    userChooseBall.clear();
    testBallNum = count;
    std::vector<int> pool;
    for (int n = 0; n < kBallCount; n++) pool.push_back(n);
    // A count other than 0 fills the whole set and, while debug_version is on, becomes
    // GetSameBall's result. With 0 the override is off and the red is left open, with one pick
    // waiting for it.
    const int picks = count != 0 ? 6 : 5;
    for (int i = 0; i < picks; i++) userChooseBall.push_back(MathHelper::GetRandomData(pool));
    if (count == 0) SetUserChooseCount(1);
    SaveData(true, false);
}
