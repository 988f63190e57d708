#pragma once
#include "core/DailyRewardType.h"
#include "core/InitBubbleColor.h"
#include "core/Language.h"
#include "core/OrderedMap.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}

// The start-up component of the first scene and the holder of the game-wide data. The first copy
// becomes `instance`, survives scene loads and sets up the maker's SDKs; later copies destroy
// themselves. At its first activation it applies the debug presets, starts the purchase set-up,
// picks the language and the live activity, and 4 s later loads the tables, sets the skill-bubble
// grades, clamps the current map position and loads "GameScene". Every start-up step is guarded:
// one that fails is logged and the start-up goes on, so the game scene is always reached.
class GameDataManager : public eng::Behaviour {
public:
    /// The level id that no level asset has: level play turns it into its random level.
    static constexpr int kUnknownLevelId = -1;
    static constexpr double kTableLoadDelaySeconds = 4;
    static constexpr double kPurchaseSetupSeconds = 2;
    static constexpr double kRecommenCheckSeconds = 10;
    static constexpr int kRecommenInterval1 = 1440;
    static constexpr int kRecommenInterval2 = 2880;
    static constexpr int kDefaultBossLevelId = 7000;
    static constexpr const char* kNextScene = "GameScene";
    static constexpr const char* kEmitterMigrationKey = "emitter_version_1.4.5_47";
    static constexpr const char* kNeedStatisticsReturnKey = "need_statistics_bubble_return";
    static constexpr const char* path = "CSV/leveldata";
    static constexpr const char* orderPath = "CSV/levelorder";
    static constexpr const char* dailyPath = "CSV/dailyReward";
    static constexpr std::array<int, 6> iapID{1, 2, 3, 4, 5, 6};
    /// Highest unlocked position at which skill-bubble type 0, 1, 2 unlocks.
    static constexpr std::array<int, 3> unlockLevel{5, 30, 50};

    /// The data manager (empty until the first scene made it).
    static inline eng::Ref<GameDataManager> instance;
    /// Number of positions of the normal map. Level play's LevelUtils installs its own count;
    /// until then (empty) it is the number of rows of the level-order table.
    static inline std::function<int()> totalLevelsCountSource;
    /// Whether the device has any internet reachability; the data manager installs the platform's answer
    /// when it is created. Empty: true.
    static inline std::function<bool()> internetReachable;

    // Game-wide maps: the tables' own maps, shared (never null).
    OrderedMap<int32_t, int32_t>* levelDifficulty;
    OrderedMap<int32_t, int32_t>* levelPassRate;
    OrderedMap<int32_t, InitBubbleColor>* levelBubbleColor;
    /// Order (1-based map number) to coins, and to level id.
    const OrderedMap<int32_t, int32_t>* levelGold;
    const OrderedMap<int32_t, int32_t>* levelOrder;
    const OrderedMap<int32_t, DailyRewardType>* dailyReward;

    std::array<int, 3> skillBubbleGrade{0, 0, 0};
    bool needShowSkillBubble = false;
    int total_levels_count = 0;
    bool needMoveUser = false;
    bool challengeLevel = false;

    // Debug presets set in the scene; 0 is off.
    int level = 0;
    int num = 0;
    int coin = 0;
    int timeSecond = 0;
    /// Its children are the loading pictures of the four languages, in Language order.
    eng::Ref<eng::GameObject> loadingObj;
    /// Loading images of the build variants: 0 normal, 1 Halloween, 2 Christmas.
    std::vector<eng::Ref<eng::GameObject>> loadingImage;
    /// Font resource per Language value, and the fixed font many texts use whatever the language.
    std::vector<std::string> fonts;
    std::string font856;

    Language currentLanguage = Language::English;
    std::string currentFont;
    /// The running table promotion; -1 while none runs.
    int currentActivityID = -1;
    bool skillBubbleSwitch = false;
    int currentUnlockType = -1;
    bool newEmitter = false;
    /// Selected launcher skin: 1 normal, 2 three-bubble, 3 rainbow.
    int currentEmitter = 1;
    bool hideRestartBtn = false;

    GameDataManager();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

    /// The level id at a 1-based order; kUnknownLevelId (logged) when no map has the order.
    int OrderToLevel(int order) const;
    /// The level id to play now (boss level, snake level or the current position's).
    int GetCurrentLevelId() const;
    /// The level is marked hard; an unknown level is not (logged).
    bool IsLevelHard(int levelId) const;

    /// Switches language and font and stores the language; a value outside the four becomes English.
    void SetCurrentLanguage(int language);
    bool ArabicLanguage() const { return currentLanguage == Language::Arabic; }
    static int GetLoadingImageIndex();
    void ShowLoadingImage(int index);

    /// 3 for the type unlocked in this run, else its grade.
    int GetSkillBubbleGrade(int type) const;
    /// Unlock-flag listener: raises the grade of the type unlocked at that position.
    void UpdateSkillGrade(const std::string& key);
    void GetSkillBubbleSwitch() { skillBubbleSwitch = true; }

    void SetNewEmitter(int index);
    static bool HasEmitter(int index);
    bool ThreeBubbleEmitter() const { return currentEmitter == 2; }
    bool RainbowEmitter() const { return currentEmitter == 3; }

    int UpdateActivity();
    /// First or returning player, once the ads are set up.
    void HandlePlayerFirstEnter();
    void OnEnterGameByRecommenDialog();
    bool CheckRatingBtnShow();
    static bool NeedHideShop();
    static bool NetworkEnable();
    void InitAF() {}

    /// The table-loading steps without the wait (the sequence runs them after 4 s).
    void LoadTables();
    /// The maker's SDKs, the buy-channel SDK and the A/B test, in that order (at creation).
    void InitCompanySDK();
    /// A stored current position past the normal map becomes the highest unlocked one (at most the last).
    void FixCurrentLevelIndex();
    /// The number of normal map positions, from LevelUtils once installed.
    static int TotalLevelsCount();
    /// The complete window's piggy-bank hooks: its coin systems' particle relays and the bank's gems
    /// (set with the other hooks at start-up; tests of the window set them the same way). With false,
    /// they are taken out again.
    static void InstallCompleteWindowHooks(bool on = true);

private:
    void ApplyDebugPresets();
    void ChooseLanguage();
    void InitCSVTable(int order);
    /// The tables beyond the level, order and daily tables, with their controllers.
    void LoadData();
    void MigrateEmitter();
    void InitSkillBubbleGrade();
    void InstallHooks();
    void RemoveHooks();
    static void InstallLevelFlowHooks();
    eng::Routine PurchaseSetup();
    eng::Routine TableLoading();
    eng::Routine InitVyxRecommenDialog();

    bool unlockListenersAdded_ = false;
};
