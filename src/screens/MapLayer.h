#pragma once
#include "core/FontSize.h"
#include "engine/core/Ref.h"
#include "ui/LayerMain.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace eng {
class CanvasScaler;
class Image;
class SpriteAnimator;
class Text;
}  // namespace eng

class MapButton;
class MapScrollRectController;

// The level map ("Map"), the hub every level returns to: the scrolling normal map, the side buttons
// that slide away while it flings, the coin widget, the corner of the daily reward or the cash
// reward, the piggy-bank button, the feature preview, the end picture of the last grade and the
// queue of automatic dialogs. Every show rebuilds the buttons and refills the queue; its entries open
// one dialog at a time, each when the dialog above the map closes, and the last one fires
// "event_on_map_show" (the nodes refresh and the marker walks on it). Also the flag of a launch
// through the cross-promotion dialog, and the challenge map's background, downloaded once as an
// asset bundle.
class MapLayer : public LayerMain {
public:
    static constexpr const char* RemoteResourceBundleName = "bg_challenge";
    static constexpr const char* RemoteResourceSpriteName = "bg_Challenge";
    /// Path under the layer of the challenge map's background image (each step a depth-first search).
    static constexpr const char* kChallengeMapName = "ChallengeMap";
    static constexpr const char* kContentName = "Content";
    static constexpr const char* kBackgroundName = "bg";
    /// The button of the cross-promotion test, kept only in a debug build.
    static constexpr const char* kTestButtonName = "Test";

    /// The app was entered through the cross-promotion dialog: the next map show offers it.
    static inline bool NeedShowTamberBecauseOfRecommenDialog = false;

    /// The coin widget's statistics context on the map: entry type 1, no level.
    static constexpr int kCoinEnterPage = 1;
    static constexpr int kGradeLevels = 30;
    static constexpr const char* kTopButtonName = "Top";
    /// The piggy-bank button's states: full, and filling.
    static constexpr const char* kPigFullState = "PigIcon1";
    static constexpr const char* kPigState = "PigIcon";
    /// The remote version that switches the version check off.
    static constexpr const char* kNoRemoteVersion = "-1";
    /// The label of the queue's last entry.
    static constexpr const char* kMapShowLabel = "event_on_map_show";

    /// One entry of the queue of automatic dialogs: what it is, and the action that opens it. The
    /// action answers false when it opened nothing, and the next entry then runs at once.
    struct QueuedDialog {
        std::string label;
        std::function<bool()> open;
    };

    /// A bundle file is stored (before the check) / a bundle came back (after it).
    bool mIsRemoteResourcesDownloaded = false;

    eng::Ref<MapScrollRectController> m_MapScrollRectController;
    /// The challenge map; off while the normal map shows.
    eng::Ref<eng::GameObject> m_ChallengeMapObj;
    /// The end picture above the last grade's last node.
    eng::Ref<eng::GameObject> endImage;
    /// Blocks input until the first positioning.
    eng::Ref<eng::GameObject> mask;
    int totalGrade = 0;

    bool needShowDailyReward = false;
    /// The corner button is the daily-reward button (cash features off) and shows `dailyImages`.
    bool needShowDailyRewardImage = false;
    bool needShowDiscount = false;

    /// The corner: the "Under" button (daily reward, or the cash entry), the "Tip" button (catalogue)
    /// and their two places, which they swap with cash features on.
    eng::Ref<eng::Image> underBtn, tipBtn;
    eng::Ref<eng::GameObject> underBtnParent, tipBtnParent;
    /// [0] the cash entry without level rewards, [1] the daily-reward button.
    std::vector<std::string> UnderBtnImages;
    /// [0] the catalogue in its own place, [1] in the corner place.
    std::vector<std::string> TipBtnImages;
    std::string TamberIcon1;
    /// [0] today's reward taken, [1] a reward waiting.
    std::vector<std::string> dailyImages;
    /// The cash balance, and the cash gained since the last show ("+..."), whose parent is the badge.
    eng::Ref<eng::Text> tipText, AddTamberCashText;

    eng::Ref<eng::GameObject> helpBtn;
    eng::Ref<eng::Text> helpBtnText;
    eng::Ref<eng::GameObject> fixPosBtn;
    eng::Ref<eng::SpriteAnimator> piggyAnimator;
    /// Its children are the feature preview pictures, one per unlock-tip row (index = id - 1); its
    /// parent is the preview panel.
    eng::Ref<eng::GameObject> previewItemParent;
    std::vector<eng::Ref<eng::GameObject>> previewItem;
    /// The pictures the template gives them.
    std::vector<std::string> previewSprites;
    eng::Ref<eng::Text> previewTip;
    eng::Ref<eng::CanvasScaler> mCanvasScaler;

    /// Created: the base set-up, the background check, the preview pictures, the contents at zero,
    /// the challenge map's centring on "event_on_map_show".
    void Awake() override;
    /// First active: the coin widget is made and the side buttons collected; the cross-promotion test
    /// button goes in a release build.
    void Start() override;
    /// Starts a count-up that a show asked for while the layer was off.
    void OnEnable() override;
    void OnDestroy() override;
    void OnShow() override;
    void OnTranslucentShow() override;
    void OnHide() override;
    void OnClick(eng::GameObject* clicked) override;
    void OnBackPressed() override {}
    void Serialize(eng::FieldVisitor& v) override;

    /// Runs the head of the queue of automatic dialogs; an entry that opens nothing is logged and the
    /// next one runs, so the show's last entry always fires its event.
    void ShowDialog();
    /// Appends an entry to this show's queue (the event buttons append theirs).
    void Enqueue(std::string label, std::function<bool()> open);
    size_t queuedDialogs() const { return showDialogs.size(); }
    /// The labels of the entries still queued, head first.
    std::vector<std::string> QueueLabels() const;
    void ShowMapButton();
    void HideMapButton();
    /// Scrolls the normal map to the current / the newest position.
    void FixViewPos(bool state);
    void FixViewNewPos(bool state);
    /// The grade whose band the scroll is limited to: the newest position's, at most the last one.
    int EndGrade() const;
    /// Asks for the background bundle (download address and digest from the bundle settings, no time
    /// limit); with `applyResource` its sprite goes onto the challenge map. The bundle is kept.
    void CheckRemoteResources(bool applyResource);

    // ---- the event buttons (golden egg, winning streak, item collect, star rank, power ball, sock
    // collect, boss challenge, snake and ladder) and the challenge map ----

    /// One button's countdown: its own text and time, stepped once a second by its repeating step.
    struct ButtonCountDown {
        eng::Ref<eng::Text> text;
        int64_t remain = 0;
        bool running = false;
    };
    /// The repeating steps, by name.
    static constexpr const char* kShowCountDown = "ShowCountDown";
    static constexpr const char* kActivityBaseTimerCountDown = "ActivityBaseTimerCountDown";

    eng::Ref<eng::GameObject> goldenEggBtn;
    /// [0] the running event, [1] the teaser before it.
    std::vector<eng::Ref<eng::GameObject>> goldenEggItems;
    eng::Ref<eng::Text> goldenEggText, goldenEggUnlockText, goldenEggTimerText;
    bool showGoldenEggDialog = true;

    eng::Ref<eng::GameObject> winningStreakBtn;
    bool showWinningDialog = true;

    eng::Ref<eng::Image> itemCollectBtn;
    /// [0] the normal look, [1] the Halloween one.
    std::vector<std::string> collectSprites;
    bool showItemCollectDialog = true;

    eng::Ref<eng::GameObject> starRankBtn;
    eng::Ref<eng::Text> starRankText, starRankRewardText, starRankTimerText;
    /// [0] the league runs, [1] it ended and its reward waits.
    std::vector<eng::Ref<eng::GameObject>> starRankLayout;
    /// The place text's animation player, found on first use.
    eng::Ref<eng::SpriteAnimator> starRankAnimator;
    bool showStarRankDialog = true;

    /// The power-ball lottery's panel.
    eng::Ref<eng::GameObject> powerBallPanel;

    eng::Ref<eng::GameObject> sockCollectBtn;
    eng::Ref<eng::Text> sockTipText;
    bool showSockDialog = true;

    eng::Ref<eng::GameObject> bossChallengeBtn;
    /// `freeBossPlayCountText`'s parent is the badge.
    eng::Ref<eng::Text> bossText, freeBossPlayCountText, bossTimerText;
    bool showBossDialog = true;

    eng::Ref<eng::GameObject> snakeLadderBtn;
    /// `diceCountText`'s parent is the badge.
    eng::Ref<eng::Text> snakeTipText, diceCountText, snakeTimerText;
    bool showSnakeDialog = true;

    /// The challenge button's countdown text.
    eng::Ref<eng::Text> challengeCountDownText;

    /// Golden egg and star rank (stepped by ShowCountDown); challenge, boss and snake (stepped by
    /// ActivityBaseTimerCountDown). Each keeps its own time.
    ButtonCountDown goldenEggCountDown, starRankCountDown, challengeCountDown, bossCountDown, snakeCountDown;

    static constexpr FontSize snakeTipSize{30, 28, 30, 30};
    static constexpr FontSize sockTipSize{30, 28, 30, 30};
    static constexpr FontSize starRankSize{26, 26, 26, 18};
    static constexpr FontSize starRankRewardSize{35, 35, 24, 24};
    static constexpr FontSize fontSize{25, 25, 23, 0};
    static constexpr FontSize unlockSize{28, 28, 23, 0};

    // The set-ups, called by the show in this order.
    void InitGoldenEgg();
    void InitChallengeLevel() {}
    void InitWinningState();
    void InitItemCollect();
    void InitStarRank();
    void InitPowerBall(bool autoShow);
    void InitSockCollect();
    void InitBossChallenge();
    void InitSnakeLadder();
    /// The power-ball panel in the lottery's state; with `autoShow` the state's dialog is queued.
    void RefreshPowerBallPanel(bool autoShow);
    /// The star-rank button in `state` (1 running, 2 ended; 0 keeps the layout).
    void ShowStarRankButton(int state);
    /// One step of the golden-egg and star-rank countdowns / of the challenge, boss and snake ones.
    void ShowCountDown();
    void ActivityBaseTimerCountDown();
    /// Sets `c` to `remain`, steps it at once and makes sure its repeating step `name` runs (once).
    void StartCountDown(ButtonCountDown& c, int64_t remain, const char* name);
    /// Stops both repeating steps and every button's countdown.
    void StopCountDowns();
    /// "Challenge": switches between the normal and the challenge map.
    void OnChallengeClick() {}
    /// An event button ("Winning", "Collect", "GoldenEgg", "StarRank", "Boss", "Sock", "Snake").
    void OnEventClick(const std::string& name);
    /// Opens an event's dialog by class name: the class's own when it registered one, else the
    /// placeholder titled with it.
    static bool ShowEventDialog(const std::string& className);

    /// The cash tip's count-up from `from` to `to`: a step every 0.1 s.
    void PlayTipTextAni(float from, float to);

private:
    void InitHelpButton();
    void InitUnderBtnImage();
    void SetBtnSprite(eng::Image* button, const std::string& sprite, eng::GameObject* place);
    void InitTipTextForTamber();
    void SetTipCash(float cash);
    void InitEndImage();
    void InitPiggyButton();
    void PositionView();
    void InitRecommendDialog();
    void CheckVersion();
    void SetDailyRewardImage();
    void RefreshDailyRewardImage();
    void ShowDiscountDialog();
    void InitActivityPreview();
    void ShowPreview(int id, int unlockLevel);
    void InitEventButtons();
    void StepCountDown(ButtonCountDown& c);
    /// Queues the event dialog `className`, after `before` (a statistic) when given.
    void QueueEventDialog(const std::string& className, std::function<void()> before = {});
    void OnPiggyClick();
    void OnUnderClick();
    void OnDailyClick();
    /// Queues a push of the scene layer `name`, after `before` (a statistic) when given.
    void EnqueuePush(const std::string& name, std::function<void()> before = {});
    void MoveCoinWidget();
    bool NormalMapActive() const;
    bool ChallengeMapActive() const;
    /// The challenge map centres itself on "event_on_map_show".
    void CenterChallengeMap() {}

    std::deque<QueuedDialog> showDialogs;
    std::vector<eng::Ref<MapButton>> mMapButtonList;
    void CollectMapButtons();
    bool firstShow = true;
    /// Bumped by each count-up, so an older one stops.
    int tipAniSerial = 0;
    std::optional<std::pair<float, float>> pendingTipAni;
};
