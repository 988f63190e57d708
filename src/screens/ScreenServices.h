#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Component;
class GameObject;
}  // namespace eng

// The calls that the meta-game screens make into other parts of the game: the launcher, the board, the
// lives counter and the coin widget of level play, the ad policy, the statistics bridge and the A/B
// values, the clock, the game-wide data, the obstacle tip table and two live events. An empty entry
// (the start, or after assigning nullptr) uses the default named on it: the service itself where it
// exists, else a logged fallback until its owner installs the entry. Tests set entries to stand in
// for a service. Screens call the static functions below, never the entries directly.
class ScreenServices {
public:
    // ---- level play ----
    /// Emitter.AddBubbleCount. Default: nothing (logged).
    static inline std::function<void(int count)> addBubbleCount;
    /// Emitter.SetSpecialBubbleCount: type 0 bomb, 1 beam, 2 shuriken, 3 potion. Default: nothing (logged).
    static inline std::function<void(int type, int num, bool useNow)> setSpecialBubbleCount;
    /// GameView.CoinBubbleEnd of the board that opened a video-coin offer. Default: nothing (logged).
    static inline std::function<void(eng::Component* board)> coinBubbleEnd;
    /// HPController.Instance.ChallengeHP, read and written. Default: 0, and a write is dropped (logged).
    static inline std::function<int()> getChallengeHP;
    static inline std::function<void(int lives)> setChallengeHP;
    /// CoinsController.SetParent and SetStatisticsParam: the coin widget moves onto a screen that
    /// spends coins, with its shop-entry page and level (-1: none). Default: the widget stays (logged once).
    static inline std::function<void(eng::GameObject* screen, int enterPage, int level)> moveCoinWidget;
    /// CoinsController.typeOfEnterPage of the coin widget, as text. Default: "".
    static inline std::function<std::string()> storeEnterPage;
    /// The board of the level being played (a GameView), or null. Default: null.
    static inline std::function<eng::Component*()> findBoard;
    /// GameView.ClearBubbles, then PlayLevel(position, false) on that board. Default: nothing (logged).
    static inline std::function<void(eng::Component* board, int position)> replayLevel;
    /// GameScoreManager.CurrentScore: the level's score so far. Default: 0.
    static inline std::function<int()> levelScore;
    /// LevelDifficultyHelper.UpdateFailedCount: one more failure of the current level. Default: nothing (logged).
    static inline std::function<void()> updateFailedCount;

    // ---- ad policy ----
    /// Default: GameAdsController::IsRewardedVideoValid.
    static inline std::function<bool()> isRewardedVideoValid;
    /// Plays a rewarded video, then one of the two. Default: GameAdsController's HandleRewardAD (which
    /// does nothing when no video is ready: callers ask first).
    static inline std::function<void(std::function<void()> onFinish, std::function<void()> onFail)> handleRewardAD;
    /// The interstitial gate at the end of a level; `then` runs after it. Default: GameAdsController's OnGameFinish.
    static inline std::function<void(std::function<void()> then)> onGameFinish;

    // ---- statistics and A/B values ----
    /// Default: CompanySDKHelper::StatisticsFor103.
    static inline std::function<void(const std::string& code, const std::string& object, const std::string& entrance,
                                     const std::string& tab)>
        statisticsFor103;
    /// Default: ABTestRemoteConfig::CanShowVideoCount.
    static inline std::function<bool()> canShowVideoCount;

    // ---- clock ----
    /// Whole seconds since 1970 of local time. Default: TimeHelper::GetTimeNow.
    static inline std::function<int64_t()> timeNow;
    /// Today, "MM/dd/yyyy". Default: TimeHelper::GetDateNow.
    static inline std::function<std::string()> dateNow;
    /// Seconds left of the 600 s relive-video wait. Default: TimeHelper::CountDownTime.
    static inline std::function<int()> countDownTime;
    /// The in-level video-coin gap, read and written. Default: TimeHelper::adIntervalTime.
    static inline std::function<int()> getAdIntervalTime;
    static inline std::function<void(int seconds)> setAdIntervalTime;

    // ---- game-wide data ----
    /// GameDataManager.GetCurrentLevelId. Default: the current map position + 1 (logged once).
    static inline std::function<int()> currentLevelId;
    /// GameDataManager.currentUnlockType. Default: -1.
    static inline std::function<int()> currentUnlockType;
    /// GameDataManager.currentLanguage and SetCurrentLanguage. Default: the language texts are shown in
    /// (LanguageHelper); a switch changes only that, for this run (logged).
    static inline std::function<int()> currentLanguage;
    static inline std::function<void(int language)> setCurrentLanguage;
    /// GameDataManager.hideRestartBtn, read and written. Default: false, and a write is dropped.
    static inline std::function<bool()> getHideRestartBtn;
    static inline std::function<void(bool hide)> setHideRestartBtn;
    /// The TipKey of row `id` of the obstacle tip table. Default: ObstacleTipData; "" (logged) without the row.
    static inline std::function<std::string(int id)> obstacleTipKey;

    // ---- live events ----
    /// BossChallengeActivity.IsBossLevel. Default: false.
    static inline std::function<bool()> isBossLevel;
    /// WinningStreakActivity.ClearLevel: the streak is lost. Default: nothing (logged).
    static inline std::function<void()> clearWinningStreakLevel;
    /// WinningStreakActivity.HasWinningBuff: a streak is running. Default: false.
    static inline std::function<bool()> hasWinningBuff;
    /// SnakePlayerDataController.SnakeLevelMode: a snake special level is played. Default: false.
    static inline std::function<bool()> isSnakeLevelMode;
    /// SnakePlayerDataController.SetOriLevel: back to the level before the snake level. Default: nothing (logged).
    static inline std::function<void()> snakeSetOriLevel;
    /// ChallengeLevelActivity.CheckChallengeHP: the lives allow another try. Default: true.
    static inline std::function<bool()> checkChallengeHP;
    /// ItemCollectActivity.halloweenVersion. Default: false.
    static inline std::function<bool()> isHalloweenVersion;
    /// SockCollectActivity: socks are collected at this position and the board shows some. Default: false.
    static inline std::function<bool(int position)> levelCarriesSocks;

    // ---- the map hub ----
    /// ActivityManager.InitActivity: the rotation picks or advances its event. Default: nothing (logged once).
    static inline std::function<void()> initActivity;
    /// GameDataManager.UpdateActivity: the running table promotion's id, above 0 while one runs. Default: -1.
    static inline std::function<int()> updateActivity;
    /// The remote "app_android_version". Default: GameRemoteConfig's value (its default "-1").
    static inline std::function<std::string()> remoteAppVersion;
    /// TamberHelper.CanShowTamber: cash features may show. Default: the helper's own.
    static inline std::function<bool()> canShowTamber;
    /// The buy-channel SDK's user type. Default: CompanySDKInterfaces.BuySDK.GetUserType.
    static inline std::function<int()> buyUserType;

    // ---- the store and its packs (bombs and beams: the complete window's entries) ----
    /// SpecialBubbleHelper.AddShurikenCount / AddPotionCount: the booster stock. Default: nothing (logged).
    static inline std::function<void(int n)> addShurikenCount;
    static inline std::function<void(int n)> addPotionCount;
    /// The sock-collect event is open (SockCollectActivity). Default: false.
    static inline std::function<bool()> sockCollectOpen;
    /// SockCollectActivity.TotalCollectCount grows by `n`. Default: nothing (logged).
    static inline std::function<void(int n)> addSocks;
    /// CoinsController.GetEnterLevel of the coin widget ("" for none). Default: "".
    static inline std::function<std::string()> storeEnterLevel;
    /// The coin widget moves back under `screen`, keeping its entry page and level. Default: the widget stays.
    static inline std::function<void(eng::GameObject* screen)> reparentCoinWidget;

    // ---- sound ----
    /// The music source's mute, read and written. Default: unmuted, and a write is dropped (logged).
    static inline std::function<bool()> getMusicMute;
    static inline std::function<void(bool mute)> setMusicMute;
    /// The mute of the first sound-effect source. Default: "sound_mute".
    static inline std::function<bool()> getFirstSoundMute;
    /// GameMain.ChangeSound: every sound-effect source muted or not. Default: nothing (logged).
    static inline std::function<void(bool mute)> changeSound;
    /// GameAdsController.HideBanner. Default: the ad policy's own.
    static inline std::function<void()> hideBanner;

    // ---- the map and the level windows ----
    /// GameMain.PlaySound. Default: nothing (logged once).
    static inline std::function<void(const std::string& name)> playSound;
    /// Makes the shared coin widget (GameMain.coinObj) on `screen` when it does not exist yet. Default: nothing.
    static inline std::function<void(eng::GameObject* screen)> makeCoinWidget;
    /// GameDataManager.total_levels_count. Default: 0.
    static inline std::function<int()> totalLevelsCount;
    /// GameDataManager.needMoveUser, read and written. Default: false, a write dropped.
    static inline std::function<bool()> getNeedMoveUser;
    static inline std::function<void(bool on)> setNeedMoveUser;
    /// GameDataManager.levelGold of an order (position + 1). Default: 0.
    static inline std::function<int(int order)> levelGold;
    /// GameDataManager.OrderToLevel. Default: the order itself.
    static inline std::function<int(int order)> orderToLevel;
    /// GameDataManager.levelDifficulty holds the level id / IsLevelHard / levelPassRate (-1 without a row).
    /// Defaults: false, false, -1.
    static inline std::function<bool(int levelId)> hasLevelDifficulty;
    static inline std::function<bool(int levelId)> isLevelHard;
    static inline std::function<int(int levelId)> levelPassRate;
    /// UserDataController.Instance.userIcon. Default: 1.
    static inline std::function<int()> userIcon;
    /// UserDataController.Instance.userName. Default: "you".
    static inline std::function<std::string()> userName;
    /// UserDataController.Instance.SaveData. Default: logged, nothing stored.
    static inline std::function<void(const std::string& name, int icon)> saveUserData;
    /// GameDataManager.skillBubbleGrade[type]. Default: the stored "skill_bubble_grade_" + type.
    static inline std::function<int(int type)> skillGrade;
    /// Stores a skill grade in the game-wide field and its key. Default: the key only.
    static inline std::function<void(int type, int grade)> setSkillGrade;
    /// GameDataManager.currentEmitter, HasEmitter(n), SetNewEmitter(n). Defaults: the stored keys.
    static inline std::function<int()> currentEmitter;
    static inline std::function<void(int skin)> setNewEmitter;
    /// GameDataManager.currentActivityID and its writer. Default: -1, nothing.
    static inline std::function<int()> currentActivityId;
    static inline std::function<void(int id)> setCurrentActivityId;
    /// ActivityHelper.CheckRemainTime(id). Default: 0.
    static inline std::function<int64_t(int id)> promotionRemainTime;
    /// The `Value` of row `id` of "Data_Activity", or none without that row. Default: none.
    static inline std::function<std::optional<int>(int id)> promotionValue;
    /// WinningStreakActivity.InitWinningBuff. Default: every marker hidden, -1.
    static inline std::function<int(const std::vector<eng::GameObject*>& objects)> initWinningBuff;
    /// BossChallengeActivity.IsBossLevel := false. Default: nothing.
    static inline std::function<void()> clearBossLevel;
    /// GoldenEggActivity.HasUnlocked. Default: true (no egg icon).
    static inline std::function<bool()> goldenEggUnlocked;
    /// SockCollectActivity.CanCollectSocks(position) and GetSockRenderCount. Defaults: false, 0.
    static inline std::function<bool(int position)> canCollectSocks;
    static inline std::function<int()> sockRenderCount;

    // ---- the complete window ----
    /// GameScoreManager.CurrentScore of the board in the scene; -1: no board. Default: -1.
    static inline std::function<int()> boardScore;
    /// SpecialBubbleHelper.AddBombCount / AddBeamCount: the booster stock. Default: nothing (logged).
    static inline std::function<void(int n)> addBombCount;
    static inline std::function<void(int n)> addBeamCount;
    /// StarRankListController.UserAddStar while the league is open. Default: locked, nothing.
    static inline std::function<void(int stars)> userAddStar;
    /// PowerBallController.UpdateChooseCount while the lottery is open. Default: locked, nothing.
    static inline std::function<void()> powerBallPick;

    // Calls, each through its entry or its default.
    static void AddBubbleCount(int count);
    static void SetSpecialBubbleCount(int type, int num, bool useNow);
    static void CoinBubbleEnd(eng::Component* board);
    static int GetChallengeHP();
    static void SetChallengeHP(int lives);
    static void MoveCoinWidget(eng::GameObject* screen, int enterPage, int level);
    static eng::Component* FindBoard();
    static void ReplayLevel(eng::Component* board, int position);
    static int LevelScore();
    static void UpdateFailedCount();
    static bool GetHideRestartBtn();
    static void SetHideRestartBtn(bool hide);
    static bool HasWinningBuff();
    static bool IsSnakeLevelMode();
    static void SnakeSetOriLevel();
    static bool CheckChallengeHP();
    static bool IsHalloweenVersion();
    static bool LevelCarriesSocks(int position);
    static void AddShurikenCount(int n);
    static void AddPotionCount(int n);
    static bool SockCollectOpen();
    static void AddSocks(int n);
    static std::string StoreEnterLevel();
    static void ReparentCoinWidget(eng::GameObject* screen);
    /// A launcher is in the scene (a level is running): its booster hook is installed.
    static bool HasLauncher();
    static bool GetMusicMute();
    static void SetMusicMute(bool mute);
    static bool GetFirstSoundMute();
    static void ChangeSound(bool mute);
    static void HideBanner();
    static std::string StoreEnterPage();
    static bool IsRewardedVideoValid();
    static void HandleRewardAD(std::function<void()> onFinish, std::function<void()> onFail);
    static void OnGameFinish(std::function<void()> then);
    static void StatisticsFor103(const std::string& code, const std::string& object, const std::string& entrance,
                                 const std::string& tab);
    static bool CanShowVideoCount();
    static int64_t TimeNow();
    static std::string DateNow();
    static int CountDownTime();
    static int GetAdIntervalTime();
    static void SetAdIntervalTime(int seconds);
    static int CurrentLevelId();
    static int CurrentUnlockType();
    static int CurrentLanguage();
    static void SetCurrentLanguage(int language);
    static std::string ObstacleTipKey(int id);
    /// GameDataManager.challengeLevel, through the store's own hook (PrefsHelper::isChallengeMode).
    static bool IsChallengeLevel();
    static bool IsBossLevel();
    static void ClearWinningStreakLevel();
    static void InitActivity();
    static int UpdateActivity();
    static std::string RemoteAppVersion();
    static bool CanShowTamber();
    static int BuyUserType();

    static void PlaySound(const std::string& name);
    static void MakeCoinWidget(eng::GameObject* screen);
    static int TotalLevelsCount();
    static bool GetNeedMoveUser();
    static void SetNeedMoveUser(bool on);
    static int LevelGold(int order);
    static int OrderToLevel(int order);
    static bool HasLevelDifficulty(int levelId);
    static bool IsLevelHard(int levelId);
    static int LevelPassRate(int levelId);
    /// The pass-rate line of a hard level: the rate's "%" before the text of `key`; "" without a rate (logged
    /// once a level), so the badge shows alone.
    static std::string PassRateHead(int levelId);
    static int UserIcon();
    static std::string UserName();
    static void SaveUserData(const std::string& name, int icon);
    static int SkillGrade(int type);
    static void SetSkillGrade(int type, int grade);
    static int CurrentEmitter();
    static bool HasEmitter(int skin);
    static void SetNewEmitter(int skin);
    static int CurrentActivityId();
    static void SetCurrentActivityId(int id);
    static int64_t PromotionRemainTime(int id);
    static std::optional<int> PromotionValue(int id);
    static int InitWinningBuff(const std::vector<eng::GameObject*>& objects);
    static void ClearBossLevel();
    static bool GoldenEggUnlocked();
    static bool CanCollectSocks(int position);
    static int SockRenderCount();
    static int BoardScore();
    static void AddBombCount(int n);
    static void AddBeamCount(int n);
    static void UserAddStar(int stars);
    static void PowerBallPick();

    /// Every entry back to its default (tests).
    static void Reset();
};
