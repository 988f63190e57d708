/*
 * Runs the game's start-up from one component that outlives scene changes, then answers other
 * modules' questions about levels, skills and settings. Awake claims the single instance, installs
 * the hooks and sets up the SDKs. Start chooses the language and activity and launches coroutines;
 * one of them waits, loads the tables in dependency order, corrects the player's position and
 * opens the next scene. The level maps are pointers into the table singletons, not copies. Hooks
 * that need this object look up the instance when called, so they can be installed before the
 * tables are loaded.
 */
#include "app/GameDataManager.h"

#include "app/GameLayer.h"
#include "core/GameConfig.h"
#include "core/BankData.h"
#include "core/CashOutData.h"
#include "core/ChallengeLevelData.h"
#include "core/DailyRewardData.h"
#include "core/LanguageData.h"
#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "core/LevelData.h"
#include "core/LevelOrderData.h"
#include "core/MathHelper.h"
#include "core/ObstacleTipData.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "core/TamberRewardData.h"
#include "core/TimeHelper.h"
#include "core/UnlockTipData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/net/Reachability.h"
#include "engine/runner/Runner.h"
#include "events/ActivityData.h"
#include "events/ActivityHelper.h"
#include "events/ActivityManager.h"
#include "events/BossChallengeActivity.h"
#include "events/BossLevelOrderData.h"
#include "events/BossRankData.h"
#include "events/BossRankListController.h"
#include "events/ChallengeLevelActivity.h"
#include "events/ChristmasGiftData.h"
#include "events/EventServices.h"
#include "events/GoldenEggActivity.h"
#include "events/GoldenEggsRewardData.h"
#include "events/HalloweenListData.h"
#include "events/LiveMapEvents.h"
#include "events/LuckyBallData.h"
#include "events/PowerBallController.h"
#include "play/GameScoreManager.h"
#include "play/GameView.h"
#include "play/SpecialBubbleHelper.h"
#include "play/effects/ParticleHandler.h"
#include "play/effects/ParticleTriggerHandler.h"
#include "screens/CompleteWindow.h"
#include "screens/PiggyBankHelper.h"
#include "events/RankData.h"
#include "events/RankListController.h"
#include "events/RankListData.h"
#include "events/RankRewardData.h"
#include "events/ReturnSpin.h"
#include "events/SnakeGridData.h"
#include "events/ItemCollectActivity.h"
#include "events/SockCollectActivity.h"
#include "events/SnakePlayerDataController.h"
#include "core/SpinData.h"
#include "events/StarRankListController.h"
#include "core/TournamentCashData.h"
#include "events/TournamentRankData.h"
#include "events/TournamentRewardData.h"
#include "events/TournamentTopRankData.h"
#include "events/UserDataController.h"
#include "events/WinningStreakActivity.h"
#include "play/GameScoreManager.h"
#include "play/GameView.h"
#include "play/LevelDifficultyHelper.h"
#include "screens/ADCoinHelper.h"
#include "screens/IAPInitialFailDialog.h"
#include "screens/MapLayer.h"
#include "screens/ObstacleGuideDialog.h"
#include "screens/ScreenServices.h"
#include "screens/SkillUnlockDialog.h"
#include "screens/StorePacks.h"
#include "services/ABTestRemoteConfig.h"
#include "services/CashoutTargetHelper.h"
#include "services/CompanySDK.h"
#include "services/CompanySDKHelper.h"
#include "services/CompanySDKID.h"
#include "services/CompanySDKInterfaces.h"
#include "services/GameAdsController.h"
#include "services/GameIAPManager.h"
#include "services/TamberHelper.h"
#include "services/VyxProcessDaemonInterfaces.h"
#include "services/VyxRecommenDialog.h"
#include "services/VyxRecommenDialogInterfaces.h"
#include "ui/LayerDef.h"
#include "ui/LayerManager.h"

#include <charconv>
#include <chrono>
#include <exception>
#include <memory>
#include <fmt/format.h>

BUBBLES_COMPONENT(GameDataManager);

namespace {
using Code = CompanySDKID::Protocol103OperationCode;

// One start-up step: a failure is logged and the start-up goes on with the next one.
template <typename F>
void Step(const char* what, F&& fn) {
    // Only what runs inside this call is guarded. For a step that starts a coroutine, anything
    // thrown after a later resume happens when this try block has long been left.
    try {
        fn();
    } catch (const std::exception& e) {
        eng::Log::Error("GameDataManager: {} failed ({}); going on", what, e.what());
    } catch (...) {
        eng::Log::Error("GameDataManager: {} failed; going on", what);
    }
}

// The table reader logs the file and the reason; a table that could not be read stays empty.
template <typename T>
T& Load() {
    // The singleton is returned whether or not the load worked, so callers can still build their
    // dictionaries and take pointers to its maps without a null check.
    T& table = T::Instance();
    if (!table.LoadData()) eng::Log::Warn("GameDataManager: table {} not loaded, left empty", table.FileName());
    return table;
}

void Statistics103(const std::string& code, const std::string& object, const std::string& entrance = "",
                   const std::string& tab = "") {
    CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103, code, object, entrance, tab);
}

// Whole decimal number or nothing.
bool ParseInt64(const std::string& text, int64_t& out) {
    // The number must fill the text: "12a" returns false although out already holds 12. A caller
    // that goes on after a failure must therefore reset out itself. A number too large for 64 bits
    // also fails.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Only the bare two-letter codes match, so a longer form such as "pt-BR" falls through to English.
Language LanguageOfSystem(const std::string& code) {
    if (code == "ar") return Language::Arabic;
    if (code == "de") return Language::German;
    if (code == "pt") return Language::Portuguese;
    return Language::English;
}

std::string IsoDate(TimeHelper::DateTime t) {
    // The time is floored to whole days, so 23:59 still belongs to the same day. Padding turns
    // month 3 into "03", which keeps the dates sortable as text.
    const std::chrono::year_month_day d{std::chrono::floor<std::chrono::days>(t)};
    return fmt::format("{:04}-{:02}-{:02}", int(d.year()), unsigned(d.month()), unsigned(d.day()));
}

// Types count from 0 here, while the unlock statistics report the same skill as type + 1.
// Start-up, unlocking and the hook without an instance all build the key through this function, so
// they agree on the slot.
std::string SkillKey(int type) { return PrefsKeyDef::WithId(PrefsKeyDef::SKILL_BUBBLE_GRADE_, type); }
}  // namespace

// The maps are members of singletons, so these pointers are valid before any table is read, and
// lookups on the still empty maps simply find nothing. InitCSVTable sets them again and may move
// levelOrder to the other order.
GameDataManager::GameDataManager()
    : levelDifficulty(&LevelData::Instance().levelDifficulty),
      levelPassRate(&LevelData::Instance().levelPassRate),
      levelBubbleColor(&LevelData::Instance().initBubbleColor),
      levelGold(&LevelOrderData::Instance().levelGold),
      levelOrder(&LevelOrderData::Instance().levelOrderA),
      dailyReward(&DailyRewardData::Instance().dailyReward) {}

// The first four fields are debug presets: ApplyDebugPresets acts on each only when it is above
// zero. The entries of loadingImage and fonts are used by position, so their order matters.
void GameDataManager::Serialize(eng::FieldVisitor& v) {
    v.Field("level", level);
    v.Field("num", num);
    v.Field("coin", coin);
    v.Field("timeSecond", timeSecond);
    v.Field("loadingObj", loadingObj);
    v.Field("loadingImage", loadingImage);
    v.Field("fonts", fonts);
    v.Field("font856", font856);
}

void GameDataManager::Awake() {
    // A second copy, for example from loading the first scene again, removes itself before it
    // touches the hooks. Start and OnDestroy make the same comparison, so the copy neither repeats
    // the start-up nor tears down what the live object owns.
    if (instance && instance.get() != this) {
        eng::GameObject::Destroy(gameObject());
        return;
    }
    instance = this;
    // Persistence is applied to the topmost parent, so the whole tree survives when LoadTables
    // changes the scene.
    eng::GameObject* root = gameObject();
    while (root->parent()) root = root->parent();
    eng::GameObject::DontDestroyOnLoad(root);
    // The hooks are installed outside the guarded step and before it, so they are in place even
    // when the SDK set-up fails.
    InstallHooks();

    Step("SDK set-up", [this] { InitCompanySDK(); });
}

// All these calls share one step, so an exception in an early one skips the rest, including the
// A/B test set-up that ends the method. LoadTables later asks that test which level order to use.
void GameDataManager::InitCompanySDK() {
    CompanySDKInterfaces::Statistics::Init(CompanySDKID::IosAppID());
    CompanySDK::Instance()->Init(false);
    CompanySDKInterfaces::BuySDK::Init(CompanySDKID::IDForProtocol45, std::to_string(CompanySDKID::Cid), CompanySDKID::ProductKey(),
                                       CompanySDKID::AccessKey(), false);
    if (GameConfig::debug_version) {
        CompanySDKInterfaces::BuySDK::SetDebugMode();
        CompanySDKInterfaces::Statistics::EnableLog(true);
        CompanySDKInterfaces::ABTest::EnableLog(true);
        CompanySDKInterfaces::BuySDK::SetAFDebugLog(true);
    }
    ABTestRemoteConfig::InitABTest();
}

void GameDataManager::Start() {
    if (instance.get() != this) return;
    // The presets are written first, so the later steps already see the preset level, coins and
    // item counts in the store.
    Step("debug presets", [this] { ApplyDebugPresets(); });
    Step("purchase set-up", [this] { StartCoroutine(PurchaseSetup()); });
    Step("language", [this] { ChooseLanguage(); });
    Step("activity", [this] {
        Prefs::Instance().SetBool(PrefsKeyDef::NEED_SHOW_ACTIVITY, true);
        // The activity table has to be loaded before UpdateActivity decides which activity is
        // current, and that is done before ActivityManager sets its parameters.
        Load<ActivityData>();
        UpdateActivity();
        ActivityManager::InitParam();
    });
    Step("video coins", [] { ADCoinHelper::InitADCoinCount(); });
    Step("table loading", [this] { StartCoroutine(TableLoading()); });
    // This comes after the language step because the coroutine's loop tests currentLanguage.
    Step("cross-promotion", [this] { StartCoroutine(InitVyxRecommenDialog()); });
    // Sixty fixed steps per second.
    eng::Time::fixedDeltaTime = 1.0f / 60.0f;
}

void GameDataManager::OnDestroy() {
    if (instance.get() != this) return;
    // The listeners carry a pointer to this object, so they have to go before it does. Each
    // removal names the same level, object and method as the matching call in
    // InitSkillBubbleGrade.
    if (unlockListenersAdded_) {
        for (int lv : unlockLevel) PrefsHelper::Instance().RemoveUnlockLevelListener(lv, {this, &GameDataManager::UpdateSkillGrade});
        unlockListenersAdded_ = false;
    }
    RemoveHooks();
    // The instance is given up last, after the hooks that look it up have been removed.
    instance.reset();
}

// ---- start-up ----

void GameDataManager::ApplyDebugPresets() {
    Prefs& prefs = Prefs::Instance();
    if (level > 0) {
        PrefsHelper::Instance().SetCurrentLevelId(level);
        // The range includes both ends: a preset of 5 makes 5 the current level and unlocks the
        // six ids 0 to 5.
        for (int i = 0; i <= level; i++) PrefsHelper::Instance().UnlockLevel(i);
    }
    if (num > 0) {
        prefs.SetInt(PrefsKeyDef::BOMB_COUNT, num);
        prefs.SetInt(PrefsKeyDef::BEAM_COUNT, num);
    }
    if (coin > 0) prefs.SetInt(PrefsKeyDef::COINS_NUM, coin);
    if (timeSecond > 0) {
        const std::string stored = prefs.GetString(PrefsKeyDef::WATCHVIDEO_RECOVERTIME, "0");
        int64_t t = 0;
        // The parse may have left a partial number in t, which is why it is set back to 0 below.
        // The log shows at most 64 characters of the bad text.
        if (!ParseInt64(stored, t)) {
            eng::Log::Warn("GameDataManager: stored {} \"{}\" is not a number, read as 0", PrefsKeyDef::WATCHVIDEO_RECOVERTIME,
                           stored.substr(0, 64));
            t = 0;
        }
        // Moves the stored recovery time into the past, as if that many seconds had gone by: 1000
        // with a preset of 300 becomes 700. A stored 0 is left alone.
        if (t != 0) prefs.SetString(PrefsKeyDef::WATCHVIDEO_RECOVERTIME, std::to_string(t - timeSecond));
    }
}

eng::Routine GameDataManager::PurchaseSetup() {
    Step("purchase catalogue", [] {
        // Both sets of grants are registered before the purchase manager starts, so they are known
        // by the time Init runs.
        StorePacks::RegisterGrants();
        PiggyBankHelper::RegisterGrants();
        GameIAPManager::Instance()->Init();
    });
    co_await eng::WaitForSeconds(kPurchaseSetupSeconds);
}

void GameDataManager::ChooseLanguage() {
    Prefs& prefs = Prefs::Instance();
    int index = prefs.GetInt(PrefsKeyDef::GAME_LANGUAGE, 0);
    // On a first run nothing is stored, so the system language is taken and reported.
    // SetCurrentLanguage then writes the key, which keeps later starts out of this branch and the
    // report from being repeated.
    if (!prefs.ContainsKey(PrefsKeyDef::GAME_LANGUAGE)) {
        index = int(LanguageOfSystem(eng::Runner::options().systemLanguage));
        Statistics103(Code::BUBBLE_LANGUAGE_START, MathHelper::GetStatisticsIndex(index));
    } else if (index < 0 || index > 3) {
        eng::Log::Warn("GameDataManager: stored {} {} is no language, English used", PrefsKeyDef::GAME_LANGUAGE, index);
        index = 0;
    }
    SetCurrentLanguage(index);
    // The children of this object are ordered by language number, so child 2 belongs to language
    // 2. Here index is already within 0 to 3.
    if (eng::GameObject* pictures = loadingObj.get()) {
        if (index < pictures->childCount()) pictures->GetChild(index)->SetActive(true);
        else eng::Log::Warn("GameDataManager: no loading picture for language {}", index);
    }
    Load<LanguageData>();
    ShowLoadingImage(GetLoadingImageIndex());
}

void GameDataManager::SetCurrentLanguage(int language) {
    // The range is checked again because the settings screens reach this method directly through a
    // hook, without passing ChooseLanguage.
    if (language < 0 || language > 3) {
        eng::Log::Warn("GameDataManager: language {} unknown, English used", language);
        language = 0;
    }
    currentLanguage = Language(language);
    // Fonts are indexed by language number. A list that is too short and an empty entry are
    // treated alike: the helper supplies a font and a warning is logged.
    if (language < int(fonts.size()) && !fonts[language].empty()) {
        currentFont = fonts[language];
    } else {
        currentFont = LanguageHelper::FontFor(currentLanguage);
        eng::Log::Warn("GameDataManager: no font set for language {}, {} used", language, currentFont);
    }
    // The helper keeps its own current language and font, so both have to be passed on at every
    // change or it would go on using the old ones.
    LanguageHelper::SetCurrentLanguage(currentLanguage);
    LanguageHelper::SetCurrentFont(currentFont);
    Prefs::Instance().SetInt(PrefsKeyDef::GAME_LANGUAGE, language);
}

int GameDataManager::GetLoadingImageIndex() {
    // Halloween is tested first and wins if both seasonal switches are on.
    if (GameConfig::Halloween_Version) return 1;
    if (GameConfig::Christmas_Version) return 2;
    return 0;
}

void GameDataManager::ShowLoadingImage(int index) {
    // Besides showing the chosen picture this hides all the others. An index outside the list
    // hides every one, and empty slots are skipped.
    for (int i = 0; i < int(loadingImage.size()); i++)
        if (eng::GameObject* image = loadingImage[i].get()) image->SetActive(i == index);
}

int GameDataManager::UpdateActivity() {
    // The activity is checked afresh on each call, and the stored id changes with it. The screens
    // call this again through their updateActivity hook.
    currentActivityID = ActivityHelper::CheckActivity();
    eng::Log::Info("UpdateActivity {}", currentActivityID);
    return currentActivityID;
}

eng::Routine GameDataManager::TableLoading() {
    // Only this delay yields. LoadTables is an ordinary function, so all the reading then happens
    // in one go within a single resume.
    co_await eng::WaitForSeconds(kTableLoadDelaySeconds);
    LoadTables();
}

void GameDataManager::LoadTables() {
    // Order 0 is the fallback: if the A/B test cannot be asked, InitCSVTable uses the first level
    // order.
    int order = 0;
    Step("level order choice", [&order] { order = ABTestRemoteConfig::GetLevelOrder(); });
    InitCSVTable(order);
    Step("skill-bubble grades", [this] { InitSkillBubbleGrade(); });
    // The position can be corrected only now, because total_levels_count is set within
    // InitCSVTable.
    Step("current position", [this] { FixCurrentLevelIndex(); });
    // The scene change comes last, so that the next scene finds the tables, grades and position
    // ready. It is not wrapped in a step, so an exception here reaches the coroutine.
    eng::SceneManager::LoadScene(kNextScene);
}

void GameDataManager::InitCSVTable(int order) {
    eng::Log::Info("InitCSVTable order {}", order);
    Step("level table", [this] {
        LevelData& t = Load<LevelData>();
        t.InitDictionary();
        // Taken after InitDictionary, these pointers lead to the filled maps even if something had
        // moved them elsewhere in the meantime.
        levelDifficulty = &t.levelDifficulty;
        levelPassRate = &t.levelPassRate;
        levelBubbleColor = &t.initBubbleColor;
    });
    Step("challenge table", [this] {
        ChallengeLevelData& t = Load<ChallengeLevelData>();
        t.InitDictionary();
        // The merge writes through the pointers into LevelData's own maps. It has to follow the
        // level table step, and afterwards one lookup by level id serves ordinary and challenge
        // levels alike.
        MathHelper::MergeDic(*levelDifficulty, t.levelDifficulty);
        MathHelper::MergeDic(*levelPassRate, t.levelPassRate);
        MathHelper::MergeDic(*levelBubbleColor, t.initBubbleColor);
    });
    Step("order table", [this, order] {
        LevelOrderData& t = Load<LevelOrderData>();
        t.InitDictionary();
        levelGold = &t.levelGold;
        // Any order other than 0 selects the second list. The gold map is the same for both.
        levelOrder = order != 0 ? &t.levelOrderB : &t.levelOrderA;
    });
    // Unless a source function was supplied, the count is the number of rows in the order table,
    // so that table must be loaded first.
    Step("level count", [this] { total_levels_count = TotalLevelsCount(); });
    Step("daily table", [this] {
        DailyRewardData& t = Load<DailyRewardData>();
        t.InitDictionary();
        dailyReward = &t.dailyReward;
        challengeLevel = false;
    });
    // This call needs no step around it, since each entry inside has its own.
    LoadData();
    // The migration may store skin 2 as the current one, and the read below then picks it up. With
    // nothing stored the answer is 1, the skin that the migration marks as owned.
    Step("launcher-skin migration", [this] { MigrateEmitter(); });
    currentEmitter = Prefs::Instance().GetInt(PrefsKeyDef::USER_CURRENT_EMITTER, 1);
    hideRestartBtn = false;
}

void GameDataManager::LoadData() {
    // Each table has a step of its own, so one bad file costs only that table and the entries
    // after it still run.
    Step("Data_Bank", [] { Load<BankData>(); });
    Step("Data_Spin", [] { Load<SpinData>(); });
    Step("Data_Rank", [] { Load<RankData>(); });
    Step("Data_RankList", [] { Load<RankListData>(); });
    Step("Data_HalloweenList", [] { Load<HalloweenListData>(); });
    Step("rank list", [] { RankListController::Instance()->LoadRankList(); });
    Step("user data", [] { UserDataController::Instance()->LoadData(); });
    Step("Data_RankReward", [] { Load<RankRewardData>(); });
    Step("Data_ReturnSpin", [] { Load<ReturnSpin>(); });
    Step("Data_ObstacleTip", [] { Load<ObstacleTipData>(); });
    Step("Data_TBReward", [] { Load<TamberRewardData>(); });
    // The list is built in the same step as the load. A table that merely reports failure still
    // gets InitList on its empty data, while an exception from the load skips it.
    Step("Data_GoldenEggsReward", [] { Load<GoldenEggsRewardData>().InitList(); });
    Step("Data_UnlockTip", [] { Load<UnlockTipData>(); });
    Step("star-rank list", [] { StarRankListController::Instance().InitData(); });
    Step("Data_TournamentRank", [] { Load<TournamentRankData>().InitGroup(); });
    Step("Data_TournamentReward", [] { Load<TournamentRewardData>().InitGroup(); });
    Step("Data_TournamentTopRank", [] { Load<TournamentTopRankData>(); });
    Step("Data_TournamentCash", [] { Load<TournamentCashData>().InitList(); });
    Step("power ball", [] { PowerBallController::Instance().LoadData(); });
    Step("Data_LuckyBall", [] { Load<LuckyBallData>(); });
    Step("Data_BossLevelOrder", [] { Load<BossLevelOrderData>(); });
    Step("Data_BossRank", [] { Load<BossRankData>(); });
    Step("boss rank list", [] { BossRankListController::Instance().InitData(); });
    Step("Data_CashOut", [] { Load<CashOutData>().InitList(); });
    Step("Data_ChristmasGift", [] { Load<ChristmasGiftData>(); });
    Step("Data_SnakeGrid", [] { Load<SnakeGridData>(); });
    Step("snake players", [] { SnakePlayerDataController::Instance().InitData(); });
    Step("obstacle guide", [] { ObstacleGuideDialog::PreInitPref(); });
}

void GameDataManager::MigrateEmitter() {
    Prefs& prefs = Prefs::Instance();
    // Runs once per save. The mark is stored before the work starts, so a migration that breaks
    // off halfway is not tried again.
    if (prefs.GetBool(kEmitterMigrationKey, false)) return;
    prefs.SetBool(kEmitterMigrationKey, true);
    prefs.SetBool(PrefsKeyDef::WithId(PrefsKeyDef::USER_GET_EMITTER_PRE, 1), true);
    newEmitter = prefs.GetBool(PrefsKeyDef::USER_NEW_EMITTER, false);
    // The old save format held a single flag for the new launcher. It becomes skin 2, owned and
    // selected, in addition to skin 1.
    if (newEmitter) SetNewEmitter(2);
}

void GameDataManager::InitSkillBubbleGrade() {
    Prefs& prefs = Prefs::Instance();
    skillBubbleSwitch = true;
    skillBubbleGrade = {0, 0, 0};
    const int maxLevel = PrefsHelper::Instance().GetMaxUnlockedLevelId();
    eng::Log::Info("InitSkillBubbleGrade max unlocked {}", maxLevel);
    for (int i = 0; i < 3; i++) {
        const std::string key = SkillKey(i);
        // Only a skill with no stored grade is decided here. If its unlock level were 20, a player
        // who has reached 19 gets grade 0, while one at 20 or beyond gets grade 1 at once and the
        // unlock is reported. A stored grade is kept, so the report is not repeated on later
        // starts.
        if (!prefs.ContainsKey(key)) {
            if (maxLevel < unlockLevel[i]) {
                prefs.SetInt(key, 0);
            } else {
                prefs.SetInt(key, 1);
                Statistics103(Code::BUBBLE_SKILL_UNLOCK, std::to_string(i + 1));
            }
        }
        skillBubbleGrade[i] = prefs.GetInt(key, 0);
    }
    // The flag keeps a second call from registering the listeners twice, and tells OnDestroy
    // whether there is anything to remove. All three levels are watched, whatever the present
    // grade; UpdateSkillGrade sorts out which ones matter.
    if (!unlockListenersAdded_) {
        for (int lv : unlockLevel) PrefsHelper::Instance().AddUnlockLevelListener(lv, {this, &GameDataManager::UpdateSkillGrade});
        unlockListenersAdded_ = true;
    }
}

void GameDataManager::UpdateSkillGrade(const std::string& key) {
    Prefs& prefs = Prefs::Instance();
    for (int i = 0; i < 3; i++) {
        // The key names the level just unlocked, so it is compared with the key built for each
        // skill's own level. A skill already at grade 1 or more is passed over, which keeps a
        // repeated notice from reporting it or opening the dialog again. The loop does not stop at
        // the first match, so two skills with the same level would both be unlocked.
        if (skillBubbleGrade[i] >= 1 || key != PrefsKeyDef::WithId(PrefsKeyDef::IS_LEVEL_UNLOCKED_PREFIX, unlockLevel[i])) continue;
        prefs.SetInt(SkillKey(i), 1);
        Statistics103(Code::BUBBLE_SKILL_UNLOCK, std::to_string(i + 1));
        skillBubbleGrade[i] = prefs.GetInt(SkillKey(i), 0);
        // Set before the dialog is shown, so that code asking for the current unlock type while it
        // opens already gets this skill.
        currentUnlockType = i;
        SkillUnlockDialog::Show();
    }
}

int GameDataManager::GetSkillBubbleGrade(int type) const {
    // The skill being presented as an unlock counts as grade 3, whatever is stored for it. This
    // test comes first, so the stored grade is not consulted.
    if (type == currentUnlockType) return 3;
    if (type < 0 || type > 2) {
        eng::Log::Warn("GameDataManager: skill-bubble type {} unknown, grade 0", type);
        return 0;
    }
    return skillBubbleGrade[type];
}

void GameDataManager::FixCurrentLevelIndex() {
    PrefsHelper& ph = PrefsHelper::Instance();
    const int current = ph.GetCurrentLevelId();
    const int maxUnlocked = ph.GetMaxUnlockedLevelId();
    eng::Log::Info("levelIndex {}", current);
    eng::Log::Info("GetMaxUnlockedLevelId {}", maxUnlocked);
    // Positions count from 0, so with 100 levels the last one is 99. A stored 120 becomes 90 if 90
    // is the highest unlocked, and 99 if the highest unlocked is 150. A position inside the table
    // is left as it is.
    if (current >= total_levels_count) ph.SetCurrentLevelId(maxUnlocked < total_levels_count ? maxUnlocked : total_levels_count - 1);
}

int GameDataManager::TotalLevelsCount() {
    // A supplied source overrides the table and is asked on each call. total_levels_count,
    // however, holds only the answer obtained during table loading.
    if (totalLevelsCountSource) return totalLevelsCountSource();
    return int(LevelOrderData::Instance().dataMap.size());
}

eng::Routine GameDataManager::InitVyxRecommenDialog() {
    Step("cross-promotion set-up", [this] { VyxRecommenDialog::Instance()->Init([this] { OnEnterGameByRecommenDialog(); }); });
    // Cross-promotion is kept off and the language polled until it is English, so a switch in the
    // settings takes effect at the next check. If the game is already in English, the loop is
    // skipped and the feature goes on without a wait.
    while (currentLanguage != Language::English) {
        VyxProcessDaemonInterfaces::SetFunction(VyxProcessDaemonInterfaces::FunctionKeyRecommenDialog, false);
        co_await eng::WaitForSeconds(kRecommenCheckSeconds);
    }
    eng::Log::Info("Enable VyxRecommenDialog");
    VyxProcessDaemonInterfaces::SetFunction(VyxProcessDaemonInterfaces::FunctionKeyRecommenDialog, true);
    VyxRecommenDialogInterfaces::SetRecommenDialogShowIntervalTime1(kRecommenInterval1);
    VyxRecommenDialogInterfaces::SetRecommenDialogShowIntervalTime2(kRecommenInterval2);
}

// ---- level ids ----

int GameDataManager::OrderToLevel(int order) const {
    // Orders above 10000 are looked up among the challenge levels first, and so is any order in
    // challenge mode. If nothing is found there the ordinary list is tried: 10005 may use both
    // lists, whereas 12 outside challenge mode uses only the ordinary one.
    if (order > 10000 || challengeLevel) {
        if (const int* id = ChallengeLevelActivity::Instance()->challengeLevelOrder.Find(order)) return *id;
    }
    if (const int* id = levelOrder->Find(order)) return *id;
    eng::Log::Warn("GameDataManager: order {} has no level, the random level is played", order);
    return kUnknownLevelId;
}

int GameDataManager::GetCurrentLevelId() const {
    // The modes are tested in order of priority. A boss run has its own stored level id, used
    // directly.
    if (BossChallengeActivity::Instance()->IsBossLevel())
        return Prefs::Instance().GetInt(PrefsKeyDef::CURRENT_BOSS_LEVEL_ID, kDefaultBossLevelId);
    const int current = PrefsHelper::Instance().GetCurrentLevelId();
    // In snake mode the stored value is already a level id and must not go through the order list.
    // Otherwise it is a position from 0 and the list counts from 1, so position 0 looks up order
    // 1.
    if (SnakePlayerDataController::Instance().SnakeLevelMode) return current;
    return OrderToLevel(current + 1);
}

bool GameDataManager::IsLevelHard(int levelId) const {
    // Any difficulty above 0 counts as hard. A level missing from the map counts as not hard, with
    // a warning.
    if (const int* hard = levelDifficulty->Find(levelId)) return *hard > 0;
    eng::Log::Warn("GameDataManager: level {} has no difficulty, not hard", levelId);
    return false;
}

// ---- launcher skins ----

void GameDataManager::SetNewEmitter(int index) {
    // Selecting a skin also marks it as owned, so the current skin set here always passes
    // HasEmitter.
    currentEmitter = index;
    Prefs::Instance().SetInt(PrefsKeyDef::USER_CURRENT_EMITTER, index);
    Prefs::Instance().SetBool(PrefsKeyDef::WithId(PrefsKeyDef::USER_GET_EMITTER_PRE, index), true);
}

bool GameDataManager::HasEmitter(int index) {
    return Prefs::Instance().GetBool(PrefsKeyDef::WithId(PrefsKeyDef::USER_GET_EMITTER_PRE, index), false);
}

// ---- players and small answers ----

void GameDataManager::HandlePlayerFirstEnter() {
    Prefs& prefs = Prefs::Instance();
    // Both flags count as true when absent, so a fresh save is a first entry. If first-entry
    // statistics are switched off, the player is turned into a returning one before the test
    // below.
    if (!prefs.GetBool(PrefsKeyDef::NEED_STATISTICS_FOR_PLAYER_FIRST_ENTER, true)) prefs.SetBool(PrefsKeyDef::PLAYER_FIRST_ENTER, false);
    if (!prefs.GetBool(PrefsKeyDef::PLAYER_FIRST_ENTER, true)) {
        // The return event is sent once per save, on the first call that finds the player is not
        // new. Its own flag then blocks it.
        if (prefs.GetBool(kNeedStatisticsReturnKey, true)) {
            CompanySDKInterfaces::BuySDK::AFStaitistic("", "", "bubble_return");
            prefs.SetBool(kNeedStatisticsReturnKey, false);
        }
        return;
    }
    eng::Log::Info("OnPlayerFirstEnterGame");
    Statistics103(Code::PLAYER_FIRST_ENTER, TimeHelper::GetDateNowTest(), "", TimeHelper::GetDateNow());
    prefs.SetString(PrefsKeyDef::PLAYER_FIRST_ENTER_DATE, IsoDate(TimeHelper::GetDateTimeNow()));
    // Cleared last, after the report and the stored date, so an exception in either leaves the
    // player marked as new for the next call.
    prefs.SetBool(PrefsKeyDef::PLAYER_FIRST_ENTER, false);
}

void GameDataManager::OnEnterGameByRecommenDialog() {
    eng::Log::Info("OnEnterGameByRecommenDialog");
    Statistics103(Code::BUBBLE_ENTER_PUSH, "");
    // Leaves a mark for the map screen, since this callback only records how the player came in
    // and opens nothing itself.
    MapLayer::NeedShowTamberBecauseOfRecommenDialog = true;
}

bool GameDataManager::CheckRatingBtnShow() {
    eng::Log::Info("CheckRatingBtnShow {}", true);
    return true;
}

bool GameDataManager::NeedHideShop() { return GameConfig::xiaomi_version; }

// With no reachability function installed the network counts as available.
bool GameDataManager::NetworkEnable() { return internetReachable ? internetReachable() : true; }

// ---- services the other parts call ----

void GameDataManager::InstallHooks() {
    // These functions capture no pointer to this object. Those that need it fetch the instance at
    // each call and give a neutral answer when there is none.
    internetReachable = [] { return eng::Reachability::InternetReachable(); };
    PrefsHelper::Instance().isChallengeMode = [] { return instance && instance->challengeLevel; };
    GameAdsController::handlePlayerFirstEnter = [] {
        if (instance) instance->HandlePlayerFirstEnter();
    };
    MathHelper::skillBubbleGrade = [](int type) {
        // Without an instance the grade comes straight from the store, so the special grade 3
        // during an unlock does not apply.
        return instance ? instance->GetSkillBubbleGrade(type)
                        : Prefs::Instance().GetInt(SkillKey(type), 0);
    };
    ScreenServices::currentLevelId = [] { return instance ? instance->GetCurrentLevelId() : kUnknownLevelId; };
    ScreenServices::currentUnlockType = [] { return instance ? instance->currentUnlockType : -1; };
    ScreenServices::currentLanguage = [] { return instance ? int(instance->currentLanguage) : 0; };
    ScreenServices::setCurrentLanguage = [](int language) {
        if (instance) instance->SetCurrentLanguage(language);
    };
    EventServices::totalLevelsCount = [] { return instance ? instance->total_levels_count : 0; };
    InstallLevelFlowHooks();
    ScreenServices::totalLevelsCount = [] { return instance ? instance->total_levels_count : 0; };
    ScreenServices::getNeedMoveUser = [] { return instance && instance->needMoveUser; };
    ScreenServices::setNeedMoveUser = [](bool on) {
        if (instance) instance->needMoveUser = on;
    };
    ScreenServices::levelGold = [](int order) {
        // A missing instance, map or entry all lead to 0 gold, so callers need not tell these
        // cases apart.
        const int* gold = instance && instance->levelGold ? instance->levelGold->Find(order) : nullptr;
        return gold ? *gold : 0;
    };
    ScreenServices::orderToLevel = [](int order) { return instance ? instance->OrderToLevel(order) : kUnknownLevelId; };
    ScreenServices::hasLevelDifficulty = [](int levelId) {
        return instance && instance->levelDifficulty && instance->levelDifficulty->Find(levelId) != nullptr;
    };
    ScreenServices::isLevelHard = [](int levelId) { return instance && instance->IsLevelHard(levelId); };
    ScreenServices::levelPassRate = [](int levelId) {
        const int* rate = instance && instance->levelPassRate ? instance->levelPassRate->Find(levelId) : nullptr;
        // Here -1 means that no pass rate is known, which keeps it distinct from a real rate of 0.
        return rate ? *rate : -1;
    };
    ScreenServices::userIcon = [] { return UserDataController::Instance()->userIcon; };
    ScreenServices::initWinningBuff = [](const std::vector<eng::GameObject*>& objects) {
        return WinningStreakActivity::Instance()->InitWinningBuff(objects);
    };
    ScreenServices::checkChallengeHP = [] { return ChallengeLevelActivity::Instance()->CheckChallengeHP(); };
    ScreenServices::addShurikenCount = [](int n) { SpecialBubbleHelper::AddShurikenCount(n); };
    ScreenServices::addPotionCount = [](int n) { SpecialBubbleHelper::AddPotionCount(n); };
    ScreenServices::sockCollectOpen = [] { return SockCollectActivity::Instance()->sockCollectOpen; };
    ScreenServices::addSocks = [](int n) {
        SockCollectActivity* socks = SockCollectActivity::Instance();
        // The setter takes a total and not an increase, so the present count is read and added to
        // first.
        socks->SetTotalCollectCount(socks->TotalCollectCount() + n);
    };
    GameIAPManager::showInitialFailTip = [] { IAPInitialFailDialog::Show(LanguageKey::ERROR_TRYAGAINLATER); };
    InstallCompleteWindowHooks();
    ScreenServices::clearBossLevel = [] { BossChallengeActivity::Instance()->SetIsBossLevel(false); };
    ScreenServices::goldenEggUnlocked = [] { return GoldenEggActivity::Instance()->HasUnlocked(); };
    ScreenServices::canCollectSocks = [](int position) { return SockCollectActivity::Instance()->CanCollectSocks(position); };
    ScreenServices::sockRenderCount = [] { return SockCollectActivity::Instance()->GetSockRenderCount(); };
    ScreenServices::initActivity = [] { ActivityManager::InitActivity(); };
    // Ownership of the events object passes to MapEvents. It is given the network check as a
    // function, so connectivity is tested when asked for and not fixed at this moment.
    MapEvents::Install(std::make_unique<LiveMapEvents>([] { return NetworkEnable(); }));
    ScreenServices::updateActivity = [] { return instance ? instance->UpdateActivity() : -1; };
    ScreenServices::boardScore = [] {
        GameScoreManager* score = GameScoreManager::Instance();
        // The score counts only while a board exists; otherwise the answer is -1. The levelScore
        // hook differs: it ignores the board and gives 0 when there is no score manager.
        return GameView::Current() && score ? score->CurrentScore() : -1;
    };
    ScreenServices::addBombCount = [](int n) { SpecialBubbleHelper::AddBombCount(n); };
    ScreenServices::addBeamCount = [](int n) { SpecialBubbleHelper::AddBeamCount(n); };
    // The tables' own readers, unless their owners installed theirs.
    if (!TamberHelper::rewardLevels)
        TamberHelper::rewardLevels = [] {
            // The list is built from the table on each call, so this reader can be installed in
            // Awake although the table is loaded later.
            std::vector<int> levels;
            for (const auto& [id, row] : TamberRewardData::Instance().dataMap) levels.push_back(row.Level);
            return levels;
        };
    if (!CashoutTargetHelper::cashDatas)
        CashoutTargetHelper::cashDatas = [] {
            std::vector<CashoutTargetHelper::CashTarget> rows;
            for (const CashOutData& row : CashOutData::Instance().cashDatas) rows.push_back({row.country, row.target});
            return rows;
        };
    if (!CashoutTargetHelper::dateNow) CashoutTargetHelper::dateNow = [] { return TimeHelper::GetDateNow(); };
}

// What the windows around a level read of the board, the game-wide data and the live events.
void GameDataManager::InstallLevelFlowHooks() {
    ScreenServices::findBoard = []() -> eng::Component* {
        LayerManager* m = LayerManager::sInstance;
        // The board is taken from the game layer itself. No layer manager, no such layer or a
        // layer of another type all end in a null result.
        auto* layer = m ? dynamic_cast<GameLayer*>(m->GetLayer(LayerDef::LAYER_GAME)) : nullptr;
        return layer ? layer->gameView() : nullptr;
    };
    ScreenServices::replayLevel = [](eng::Component* board, int position) {
        // The board travels through the screens as a plain component, so its real type is checked
        // on return. A null board or a different component gives a warning and no replay.
        auto* view = dynamic_cast<GameView*>(board);
        if (!view) return eng::Log::Warn("GameDataManager: no board to replay position {} on", position);
        // The old bubbles go before the level is played again, or they would still be on the board
        // when the new ones are placed.
        view->ClearBubbles();
        view->PlayLevel(position, false);
    };
    ScreenServices::levelScore = [] {
        GameScoreManager* score = GameScoreManager::Instance();
        return score ? score->CurrentScore() : 0;
    };
    ScreenServices::updateFailedCount = [] { LevelDifficultyHelper::UpdateFailedCount(); };
    ScreenServices::getHideRestartBtn = [] { return instance && instance->hideRestartBtn; };
    ScreenServices::setHideRestartBtn = [](bool hide) {
        if (instance) instance->hideRestartBtn = hide;
    };
    ScreenServices::hasWinningBuff = [] { return WinningStreakActivity::Instance()->HasWinningBuff(); };
    ScreenServices::isSnakeLevelMode = [] { return SnakePlayerDataController::Instance().SnakeLevelMode; };
    ScreenServices::snakeSetOriLevel = [] { SnakePlayerDataController::Instance().SetOriLevel(); };
    ScreenServices::isHalloweenVersion = [] { return ItemCollectActivity::Instance()->halloweenVersion; };
    ScreenServices::levelCarriesSocks = [](int position) {
        SockCollectActivity* socks = SockCollectActivity::Instance();
        // The position has to allow socks and there must also be some to draw; either one alone is
        // not enough.
        return socks->CanCollectSocks(position) && socks->GetSockRenderCount() > 0;
    };
}

void GameDataManager::InstallCompleteWindowHooks(bool on) {
    // One method both installs and removes these four functions, so the two lists stay side by
    // side when one is added.
    if (!on) {
        CompleteWindow::setParticleTriggerEvent = nullptr;
        CompleteWindow::setParticleCollisionEvent = nullptr;
        CompleteWindow::currentBankGems = nullptr;
        CompleteWindow::currentOneCoinGems = nullptr;
        return;
    }
    CompleteWindow::setParticleTriggerEvent = [](eng::GameObject* system, std::function<void()> action) {
        // The relay holds a single action, so a new one replaces the last. If the particle object
        // has no relay, the action is dropped with a warning and will not run for that effect.
        if (auto* relay = system->GetComponent<ParticleTriggerHandler>()) relay->onTriggerEvent = std::move(action);
        else eng::Log::Warn("complete window: no trigger relay on {}", system->name);
    };
    CompleteWindow::setParticleCollisionEvent = [](eng::GameObject* system, std::function<void()> action) {
        if (auto* relay = system->GetComponent<ParticleHandler>()) relay->onTriggerEvent = std::move(action);
        else eng::Log::Warn("complete window: no collision relay on {}", system->name);
    };
    CompleteWindow::currentBankGems = [] { return PiggyBankHelper::GetCurrentBankGems(); };
    CompleteWindow::currentOneCoinGems = [] { return PiggyBankHelper::currentOneCoinGems; };
}

void GameDataManager::RemoveHooks() {
    // Each function is set to empty, so callers have to test for that once this object is gone. A
    // hook added to the install methods needs a matching line here. The reachability function and
    // the two table readers stay installed, as they do not use the instance.
    PrefsHelper::Instance().isChallengeMode = nullptr;
    GameAdsController::handlePlayerFirstEnter = nullptr;
    MathHelper::skillBubbleGrade = nullptr;
    ScreenServices::currentLevelId = nullptr;
    ScreenServices::currentUnlockType = nullptr;
    ScreenServices::currentLanguage = nullptr;
    ScreenServices::setCurrentLanguage = nullptr;
    EventServices::totalLevelsCount = nullptr;
    ScreenServices::getHideRestartBtn = nullptr;
    ScreenServices::hasWinningBuff = nullptr;
    ScreenServices::isSnakeLevelMode = nullptr;
    ScreenServices::checkChallengeHP = nullptr;
    ScreenServices::addShurikenCount = nullptr;
    ScreenServices::addPotionCount = nullptr;
    ScreenServices::sockCollectOpen = nullptr;
    ScreenServices::addSocks = nullptr;
    GameIAPManager::showInitialFailTip = nullptr;
    InstallCompleteWindowHooks(false);
    ScreenServices::isHalloweenVersion = nullptr;
    ScreenServices::findBoard = nullptr;
    ScreenServices::replayLevel = nullptr;
    ScreenServices::levelScore = nullptr;
    ScreenServices::updateFailedCount = nullptr;
    ScreenServices::setHideRestartBtn = nullptr;
    ScreenServices::snakeSetOriLevel = nullptr;
    ScreenServices::levelCarriesSocks = nullptr;
    ScreenServices::getNeedMoveUser = nullptr;
    ScreenServices::goldenEggUnlocked = nullptr;
    ScreenServices::totalLevelsCount = nullptr;
    ScreenServices::setNeedMoveUser = nullptr;
    ScreenServices::levelGold = nullptr;
    ScreenServices::orderToLevel = nullptr;
    ScreenServices::hasLevelDifficulty = nullptr;
    ScreenServices::isLevelHard = nullptr;
    ScreenServices::levelPassRate = nullptr;
    ScreenServices::userIcon = nullptr;
    ScreenServices::initWinningBuff = nullptr;
    ScreenServices::clearBossLevel = nullptr;
    ScreenServices::canCollectSocks = nullptr;
    ScreenServices::boardScore = nullptr;
    ScreenServices::addBombCount = nullptr;
    ScreenServices::addBeamCount = nullptr;
    ScreenServices::sockRenderCount = nullptr;
    ScreenServices::initActivity = nullptr;
    // Replaces the live events object with none, undoing the installation made in InstallHooks.
    MapEvents::Install(nullptr);
    ScreenServices::updateActivity = nullptr;
}
