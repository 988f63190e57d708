/*
 * Routes the screens' calls through replaceable std::function entries and supplies a fallback
 * wherever an entry is empty. A fallback forwards to the service that exists, returns a neutral
 * value, or drops the action, with or without a log line. The entries are tested before use
 * because calling an empty std::function throws. Entries and the set of given warnings are static,
 * so an installed entry serves the whole program until it is overwritten or Reset runs. Getter and
 * setter entries of one value are independent and have to be installed as a pair to agree.
 */
#include "screens/ScreenServices.h"

#include "core/LanguageHelper.h"
#include "core/ObstacleTipData.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "core/TimeHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/ABTestRemoteConfig.h"
#include "services/CompanySDKHelper.h"
#include "services/CompanySDKID.h"
#include "services/CompanySDKInterfaces.h"
#include "services/GameAdsController.h"
#include "services/GameRemoteConfig.h"
#include "services/TamberHelper.h"

#include <set>

namespace {
// Names of services already warned about, plus one "pass rate" key per level from PassRateHead. As
// a function-local static it is built on first use, so it also works when called from another
// file's static initializer.
std::set<std::string>& Warned() {
    static std::set<std::string> warned;
    return warned;
}

// One line per missing service for the whole run, so a per-second query does not flood the log.
void WarnOnce(const std::string& service, const std::string& fallback) {
    // insert().second is true only when the name was new. Two GetChallengeHP calls without an
    // entry both insert "the lives counter", but only the first one logs. The fallback text is not
    // part of the key, so one service name should go with one message.
    if (Warned().insert(service).second) eng::Log::Warn("screens: {} not installed yet; {}", service, fallback);
}
}  // namespace

void ScreenServices::AddBubbleCount(int count) {
    // Returning a void call ends the function, so the warning below is reached only without an
    // entry. Unlike WarnOnce, this line is logged for each dropped call.
    if (addBubbleCount) return addBubbleCount(count);
    eng::Log::Warn("screens: no launcher to add {} moves to", count);
}

void ScreenServices::SetSpecialBubbleCount(int type, int num, bool useNow) {
    if (setSpecialBubbleCount) return setSpecialBubbleCount(type, num, useNow);
    // The message takes the count before the type, the reverse of the parameters: type 2 with num
    // 3 logs "add 3 booster(s) of type 2".
    eng::Log::Warn("screens: no launcher to add {} booster(s) of type {} to", num, type);
}

void ScreenServices::CoinBubbleEnd(eng::Component* board) {
    if (coinBubbleEnd) return coinBubbleEnd(board);
    eng::Log::Warn("screens: no board to end its coin bubble");
}

// The 0 means only that no counter is installed. CheckChallengeHP does not derive its answer from
// it and still allows another try by default.
int ScreenServices::GetChallengeHP() {
    if (getChallengeHP) return getChallengeHP();
    WarnOnce("the lives counter", "lives read as 0");
    return 0;
}

void ScreenServices::SetChallengeHP(int lives) {
    if (setChallengeHP) return setChallengeHP(lives);
    eng::Log::Warn("screens: no lives counter to set {} lives on", lives);
}

void ScreenServices::MoveCoinWidget(eng::GameObject* screen, int enterPage, int level) {
    if (moveCoinWidget) return moveCoinWidget(screen, enterPage, level);
    WarnOnce("the coin widget", "screens show no coin balance");
}

// Null stands for no board, so callers have to test the result before they use it as one.
eng::Component* ScreenServices::FindBoard() { return findBoard ? findBoard() : nullptr; }

void ScreenServices::ReplayLevel(eng::Component* board, int position) {
    // The board is handed on without a null test here; the entry receives whatever the caller
    // passed.
    if (replayLevel) return replayLevel(board, position);
    eng::Log::Warn("screens: no board to replay position {} on", position);
}

// A missing entry cannot be told from a real score of 0 here; BoardScore returns -1 for that case.
int ScreenServices::LevelScore() { return levelScore ? levelScore() : 0; }

void ScreenServices::UpdateFailedCount() {
    if (updateFailedCount) return updateFailedCount();
    eng::Log::Warn("screens: no difficulty helper to count the failure");
}

bool ScreenServices::GetHideRestartBtn() { return getHideRestartBtn ? getHideRestartBtn() : false; }

void ScreenServices::SetHideRestartBtn(bool hide) {
    // Dropped without a log line when empty; GetHideRestartBtn then goes on reading its own entry
    // or false.
    if (setHideRestartBtn) setHideRestartBtn(hide);
}

bool ScreenServices::HasWinningBuff() { return hasWinningBuff ? hasWinningBuff() : false; }

bool ScreenServices::IsSnakeLevelMode() { return isSnakeLevelMode ? isSnakeLevelMode() : false; }

void ScreenServices::SnakeSetOriLevel() {
    if (snakeSetOriLevel) return snakeSetOriLevel();
    eng::Log::Warn("screens: no snake event to restore the level before the snake level");
}

// The fallback is true, unlike most yes/no queries here, so a missing lives check does not block a
// retry.
bool ScreenServices::CheckChallengeHP() { return checkChallengeHP ? checkChallengeHP() : true; }

bool ScreenServices::IsHalloweenVersion() { return isHalloweenVersion ? isHalloweenVersion() : false; }

bool ScreenServices::LevelCarriesSocks(int position) { return levelCarriesSocks ? levelCarriesSocks(position) : false; }

void ScreenServices::AddShurikenCount(int n) {
    if (addShurikenCount)
        addShurikenCount(n);
    else
        eng::Log::Warn("screens: no booster stock; {} shurikens dropped", n);
}
void ScreenServices::AddPotionCount(int n) {
    if (addPotionCount)
        addPotionCount(n);
    else
        eng::Log::Warn("screens: no booster stock; {} potions dropped", n);
}
// The && tests the entry first and skips the call when it is empty, which gives the same false as
// the conditional form used elsewhere.
bool ScreenServices::SockCollectOpen() { return sockCollectOpen && sockCollectOpen(); }
void ScreenServices::AddSocks(int n) {
    if (addSocks)
        addSocks(n);
    else
        eng::Log::Warn("screens: no sock event; {} socks dropped", n);
}
std::string ScreenServices::StoreEnterLevel() { return storeEnterLevel ? storeEnterLevel() : std::string(); }
void ScreenServices::ReparentCoinWidget(eng::GameObject* screen) {
    if (reparentCoinWidget) reparentCoinWidget(screen);
}
// The booster entry alone serves as the sign of a launcher; addBubbleCount is not looked at.
// Whoever installs it has to set it back to nullptr when the launcher goes, or this keeps
// returning true.
bool ScreenServices::HasLauncher() { return bool(setSpecialBubbleCount); }

bool ScreenServices::GetMusicMute() { return getMusicMute ? getMusicMute() : false; }

void ScreenServices::SetMusicMute(bool mute) {
    if (setMusicMute) return setMusicMute(mute);
    eng::Log::Warn("screens: no music source to mute ({})", mute);
}

bool ScreenServices::GetFirstSoundMute() {
    // Without an entry the stored setting answers, and an unset key counts as not muted. The
    // fallback of ChangeSound does not write that key, so it does not change this answer.
    return getFirstSoundMute ? getFirstSoundMute() : Prefs::Instance().GetBool(PrefsKeyDef::SOUND_MUTE, false);
}

void ScreenServices::ChangeSound(bool mute) {
    if (changeSound) return changeSound(mute);
    eng::Log::Warn("screens: no sound sources to mute ({})", mute);
}

void ScreenServices::HideBanner() {
    if (hideBanner) return hideBanner();
    GameAdsController::Instance()->HideBanner();
}

std::string ScreenServices::StoreEnterPage() { return storeEnterPage ? storeEnterPage() : std::string(); }

bool ScreenServices::IsRewardedVideoValid() {
    return isRewardedVideoValid ? isRewardedVideoValid() : GameAdsController::IsRewardedVideoValid();
}

void ScreenServices::HandleRewardAD(std::function<void()> onFinish, std::function<void()> onFail) {
    // Both callbacks are moved into exactly one receiver: this return keeps the second pair of
    // moves from running on emptied functions.
    if (handleRewardAD) return handleRewardAD(std::move(onFinish), std::move(onFail));
    GameAdsController::Instance()->HandleRewardAD(std::move(onFinish), std::move(onFail));
}

void ScreenServices::OnGameFinish(std::function<void()> then) {
    if (onGameFinish) return onGameFinish(std::move(then));
    GameAdsController::Instance()->OnGameFinish(std::move(then));
}

void ScreenServices::StatisticsFor103(const std::string& code, const std::string& object, const std::string& entrance,
                                      const std::string& tab) {
    if (statisticsFor103) return statisticsFor103(code, object, entrance, tab);
    // The protocol id is added only on this path. An installed entry gets just the four strings
    // and has to know the protocol itself.
    CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103, code, object, entrance, tab);
}

bool ScreenServices::CanShowVideoCount() { return canShowVideoCount ? canShowVideoCount() : ABTestRemoteConfig::CanShowVideoCount(); }

int64_t ScreenServices::TimeNow() { return timeNow ? timeNow() : TimeHelper::GetTimeNow(); }

std::string ScreenServices::DateNow() { return dateNow ? dateNow() : TimeHelper::GetDateNow(); }

int ScreenServices::CountDownTime() { return countDownTime ? countDownTime() : TimeHelper::CountDownTime(); }

// Read and write fall back to the same TimeHelper variable, so a value set without entries reads
// back. With only the setter installed, reads would still come from TimeHelper.
int ScreenServices::GetAdIntervalTime() { return getAdIntervalTime ? getAdIntervalTime() : TimeHelper::adIntervalTime; }

void ScreenServices::SetAdIntervalTime(int seconds) {
    if (setAdIntervalTime) return setAdIntervalTime(seconds);
    TimeHelper::adIntervalTime = seconds;
}

int ScreenServices::CurrentLevelId() {
    if (currentLevelId) return currentLevelId();
    WarnOnce("the level order", "the level id is taken as the map position + 1");
    // Map positions count from 0 and level ids from 1, so position 11 gives id 12. OrderToLevel's
    // fallback agrees with this, as it returns the order, which is position + 1, unchanged.
    return PrefsHelper::Instance().GetCurrentLevelId() + 1;
}

int ScreenServices::CurrentUnlockType() { return currentUnlockType ? currentUnlockType() : -1; }

int ScreenServices::CurrentLanguage() {
    // The language crosses this interface as a plain int, so screens need no Language type;
    // SetCurrentLanguage casts it back.
    return currentLanguage ? currentLanguage() : static_cast<int>(LanguageHelper::CurrentLanguage());
}

void ScreenServices::SetCurrentLanguage(int language) {
    if (setCurrentLanguage) return setCurrentLanguage(language);
    eng::Log::Warn("screens: no game data to store language {}; the texts switch for this run", language);
    // The cast does no range check, so the number must be a valid Language value. Nothing is
    // stored on this path.
    LanguageHelper::SetCurrentLanguage(static_cast<Language>(language));
}

std::string ScreenServices::ObstacleTipKey(int id) {
    if (obstacleTipKey) return obstacleTipKey(id);
    // A row that exists is returned as it is, even with an empty key. An empty result therefore
    // proves a missing row only together with the warning below, which is logged on each such
    // call.
    if (const ObstacleTipData* row = ObstacleTipData::Instance().Find(id)) return row->TipKey;
    eng::Log::Warn("screens: the obstacle tip table has no guide {}", id);
    return {};
}

bool ScreenServices::IsChallengeLevel() {
    // This hook belongs to PrefsHelper and not to this class, so Reset leaves it installed; a test
    // that sets it has to clear it separately.
    const auto& mode = PrefsHelper::Instance().isChallengeMode;
    return mode ? mode() : false;
}

bool ScreenServices::IsBossLevel() { return isBossLevel ? isBossLevel() : false; }

void ScreenServices::ClearWinningStreakLevel() {
    if (clearWinningStreakLevel) return clearWinningStreakLevel();
    eng::Log::Warn("screens: no winning streak to clear");
}

void ScreenServices::InitActivity() {
    if (initActivity) return initActivity();
    WarnOnce("the event rotation", "no event is picked");
}
// Running promotions have ids above 0, so callers can treat -1 as none running.
int ScreenServices::UpdateActivity() { return updateActivity ? updateActivity() : -1; }
std::string ScreenServices::RemoteAppVersion() {
    return remoteAppVersion ? remoteAppVersion() : GameRemoteConfig::GetString(GameRemoteConfig::AppAndroidVersion);
}
bool ScreenServices::CanShowTamber() { return canShowTamber ? canShowTamber() : TamberHelper::CanShowTamber(); }
int ScreenServices::BuyUserType() { return buyUserType ? buyUserType() : CompanySDKInterfaces::BuySDK::GetUserType(); }

void ScreenServices::PlaySound(const std::string& name) {
    if (playSound) return playSound(name);
    WarnOnce("the sound player", "no sounds");
}

void ScreenServices::MakeCoinWidget(eng::GameObject* screen) {
    if (makeCoinWidget) makeCoinWidget(screen);
}

int ScreenServices::TotalLevelsCount() { return totalLevelsCount ? totalLevelsCount() : 0; }
bool ScreenServices::GetNeedMoveUser() { return getNeedMoveUser && getNeedMoveUser(); }
void ScreenServices::SetNeedMoveUser(bool on) {
    if (setNeedMoveUser) setNeedMoveUser(on);
}
int ScreenServices::LevelGold(int order) { return levelGold ? levelGold(order) : 0; }
int ScreenServices::OrderToLevel(int order) { return orderToLevel ? orderToLevel(order) : order; }
bool ScreenServices::HasLevelDifficulty(int levelId) { return hasLevelDifficulty && hasLevelDifficulty(levelId); }
bool ScreenServices::IsLevelHard(int levelId) { return isLevelHard && isLevelHard(levelId); }
// -1 is kept apart from a real rate of 0; PassRateHead relies on that.
int ScreenServices::LevelPassRate(int levelId) { return levelPassRate ? levelPassRate(levelId) : -1; }

std::string ScreenServices::PassRateHead(int levelId) {
    const int rate = LevelPassRate(levelId);
    // A rate of 0 is valid and gives "0%", a rate of 37 gives "37%"; only negative values go on to
    // the warning.
    if (rate >= 0) return std::to_string(rate) + "%";
    // The level id is part of the key, so level 12 is stored as "pass rate 12" and each level
    // warns once. It shares the set with WarnOnce, and the prefix keeps the two kinds of key
    // apart.
    if (Warned().insert("pass rate " + std::to_string(levelId)).second)
        eng::Log::Warn("screens: hard level {} has no pass rate; its badge shows alone", levelId);
    return {};
}
int ScreenServices::UserIcon() { return userIcon ? userIcon() : 1; }
std::string ScreenServices::UserName() { return userName ? userName() : "you"; }
void ScreenServices::SaveUserData(const std::string& name, int icon) {
    if (saveUserData) return saveUserData(name, icon);
    eng::Log::Warn("screens: no player profile to save icon {} in", icon);
}
int ScreenServices::SkillGrade(int type) {
    if (skillGrade) return skillGrade(type);
    // SetSkillGrade builds its key the same way, so grades written without an entry read back
    // here. A type with no stored grade reads as 0.
    return Prefs::Instance().GetInt(PrefsKeyDef::WithId(PrefsKeyDef::SKILL_BUBBLE_GRADE_, type), 0);
}
void ScreenServices::SetSkillGrade(int type, int grade) {
    if (setSkillGrade) return setSkillGrade(type, grade);
    Prefs::Instance().SetInt(PrefsKeyDef::WithId(PrefsKeyDef::SKILL_BUBBLE_GRADE_, type), grade);
}
int ScreenServices::CurrentEmitter() {
    // Emitter 1 is the one in use until another has been stored.
    return currentEmitter ? currentEmitter() : Prefs::Instance().GetInt(PrefsKeyDef::USER_CURRENT_EMITTER, 1);
}
bool ScreenServices::HasEmitter(int skin) {
    // Ownership has no entry of its own and is read from the stored key in every case. An
    // installed setNewEmitter must therefore write that key as well, or this stays false for the
    // new skin.
    return Prefs::Instance().GetBool(PrefsKeyDef::WithId(PrefsKeyDef::USER_GET_EMITTER_PRE, skin), false);
}
void ScreenServices::SetNewEmitter(int skin) {
    if (setNewEmitter) return setNewEmitter(skin);
    // Taking a new emitter is two writes: it becomes the current one, and its own flag marks it as
    // owned. The flag stays when a later skin replaces the current one.
    Prefs::Instance().SetInt(PrefsKeyDef::USER_CURRENT_EMITTER, skin);
    Prefs::Instance().SetBool(PrefsKeyDef::WithId(PrefsKeyDef::USER_GET_EMITTER_PRE, skin), true);
}
int ScreenServices::CurrentActivityId() { return currentActivityId ? currentActivityId() : -1; }
void ScreenServices::SetCurrentActivityId(int id) {
    if (setCurrentActivityId) setCurrentActivityId(id);
}
int64_t ScreenServices::PromotionRemainTime(int id) { return promotionRemainTime ? promotionRemainTime(id) : 0; }
// nullopt marks a missing row, so a row whose value is 0 can still be told apart.
std::optional<int> ScreenServices::PromotionValue(int id) { return promotionValue ? promotionValue(id) : std::nullopt; }

int ScreenServices::InitWinningBuff(const std::vector<eng::GameObject*>& objects) {
    if (initWinningBuff) return initWinningBuff(objects);
    // Only this fallback hides the markers and skips null ones. An installed entry gets the list
    // unfiltered and is responsible for what each marker shows.
    for (eng::GameObject* o : objects)
        if (o) o->SetActive(false);
    return -1;
}

void ScreenServices::ClearBossLevel() {
    if (clearBossLevel) clearBossLevel();
}
// The test is turned round compared with the other queries: an empty entry makes the first half
// true and the call is skipped. Answering "unlocked" keeps the egg icon off the screen when no
// event is there.
bool ScreenServices::GoldenEggUnlocked() { return !goldenEggUnlocked || goldenEggUnlocked(); }
bool ScreenServices::CanCollectSocks(int position) { return canCollectSocks && canCollectSocks(position); }
int ScreenServices::SockRenderCount() { return sockRenderCount ? sockRenderCount() : 0; }

// A board with no points yet gives 0, so callers can take -1 as no board at all.
int ScreenServices::BoardScore() { return boardScore ? boardScore() : -1; }
void ScreenServices::AddBombCount(int n) {
    // This adds to the booster stock, a separate entry from SetSpecialBubbleCount, which gives
    // boosters to the launcher of the running level.
    if (addBombCount)
        addBombCount(n);
    else
        eng::Log::Warn("screens: no booster stock; {} bombs dropped", n);
}
void ScreenServices::AddBeamCount(int n) {
    if (addBeamCount)
        addBeamCount(n);
    else
        eng::Log::Warn("screens: no booster stock; {} beams dropped", n);
}
void ScreenServices::UserAddStar(int stars) {
    // No log line here or in PowerBallPick: an empty entry means the event is locked, which is a
    // normal state.
    if (userAddStar) userAddStar(stars);
}
void ScreenServices::PowerBallPick() {
    if (powerBallPick) powerBallPick();
}

// Each entry is named by hand, so a new one has to be added here too, or a function set by one
// test stays active in the next. Assigning nullptr also destroys what the function had captured.
// Values that fallbacks wrote elsewhere, such as stored keys and TimeHelper::adIntervalTime, are
// not undone.
void ScreenServices::Reset() {
    addBubbleCount = nullptr;
    setSpecialBubbleCount = nullptr;
    coinBubbleEnd = nullptr;
    getChallengeHP = nullptr;
    setChallengeHP = nullptr;
    storeEnterPage = nullptr;
    moveCoinWidget = nullptr;
    isRewardedVideoValid = nullptr;
    handleRewardAD = nullptr;
    onGameFinish = nullptr;
    statisticsFor103 = nullptr;
    canShowVideoCount = nullptr;
    timeNow = nullptr;
    dateNow = nullptr;
    countDownTime = nullptr;
    getAdIntervalTime = nullptr;
    setAdIntervalTime = nullptr;
    currentLevelId = nullptr;
    currentUnlockType = nullptr;
    currentLanguage = nullptr;
    setCurrentLanguage = nullptr;
    obstacleTipKey = nullptr;
    isBossLevel = nullptr;
    clearWinningStreakLevel = nullptr;
    findBoard = nullptr;
    replayLevel = nullptr;
    levelScore = nullptr;
    updateFailedCount = nullptr;
    getHideRestartBtn = nullptr;
    setHideRestartBtn = nullptr;
    hasWinningBuff = nullptr;
    isSnakeLevelMode = nullptr;
    snakeSetOriLevel = nullptr;
    checkChallengeHP = nullptr;
    isHalloweenVersion = nullptr;
    levelCarriesSocks = nullptr;
    addShurikenCount = nullptr;
    addPotionCount = nullptr;
    sockCollectOpen = nullptr;
    addSocks = nullptr;
    storeEnterLevel = nullptr;
    reparentCoinWidget = nullptr;
    getMusicMute = nullptr;
    setMusicMute = nullptr;
    getFirstSoundMute = nullptr;
    changeSound = nullptr;
    hideBanner = nullptr;
    playSound = nullptr;
    makeCoinWidget = nullptr;
    totalLevelsCount = nullptr;
    getNeedMoveUser = nullptr;
    setNeedMoveUser = nullptr;
    levelGold = nullptr;
    orderToLevel = nullptr;
    hasLevelDifficulty = nullptr;
    isLevelHard = nullptr;
    levelPassRate = nullptr;
    userIcon = nullptr;
    userName = nullptr;
    saveUserData = nullptr;
    skillGrade = nullptr;
    setSkillGrade = nullptr;
    currentEmitter = nullptr;
    setNewEmitter = nullptr;
    currentActivityId = nullptr;
    setCurrentActivityId = nullptr;
    promotionRemainTime = nullptr;
    promotionValue = nullptr;
    initWinningBuff = nullptr;
    clearBossLevel = nullptr;
    goldenEggUnlocked = nullptr;
    canCollectSocks = nullptr;
    sockRenderCount = nullptr;
    initActivity = nullptr;
    updateActivity = nullptr;
    remoteAppVersion = nullptr;
    canShowTamber = nullptr;
    buyUserType = nullptr;
    boardScore = nullptr;
    addBombCount = nullptr;
    addBeamCount = nullptr;
    userAddStar = nullptr;
    powerBallPick = nullptr;
    // Forgetting the given warnings lets each missing service, and each level without a pass rate,
    // log once more after a reset.
    Warned().clear();
}
