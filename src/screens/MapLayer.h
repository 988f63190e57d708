#pragma once
#include "engine/core/Ref.h"
#include "ui/LayerMain.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class MapButton;
class MapScrollRectController;

// The level map ("Map"), the hub every level returns to: the scrolling normal map, the side buttons
// that slide away while it flings, the coin widget, the end picture of the last grade and the queue of
// automatic dialogs whose last entry fires "event_on_map_show" (the nodes refresh and the marker
// walks on it). Also the flag of a launch through the cross-promotion dialog, and the challenge
// map's background, downloaded once as an asset bundle.
class MapLayer : public LayerMain {
public:
    static constexpr const char* RemoteResourceBundleName = "bg_challenge";
    static constexpr const char* RemoteResourceSpriteName = "bg_Challenge";
    /// Path under the layer of the challenge map's background image (each step a depth-first search).
    static constexpr const char* kChallengeMapName = "ChallengeMap";
    static constexpr const char* kContentName = "Content";
    static constexpr const char* kBackgroundName = "bg";

    /// The app was entered through the cross-promotion dialog: the map shows the cash-reward entry.
    static inline bool NeedShowTamberBecauseOfRecommenDialog = false;

    /// The coin widget's statistics context on the map: entry type 1, no level.
    static constexpr int kCoinEnterPage = 1;
    static constexpr int kGradeLevels = 30;
    static constexpr const char* kTopButtonName = "Top";

    /// A bundle file is stored (before the check) / a bundle came back (after it).
    bool mIsRemoteResourcesDownloaded = false;

    eng::Ref<MapScrollRectController> m_MapScrollRectController;
    /// The end picture above the last grade's last node.
    eng::Ref<eng::GameObject> endImage;
    /// Blocks input until the first positioning.
    eng::Ref<eng::GameObject> mask;
    int totalGrade = 0;

    /// Created: the base set-up, then the background check.
    void Awake() override;
    /// First active: the coin widget is made and the side buttons collected.
    void Start() override;
    void OnShow() override;
    void OnTranslucentShow() override;
    void OnClick(eng::GameObject* clicked) override;
    void OnBackPressed() override {}
    void Serialize(eng::FieldVisitor& v) override;

    /// Runs the head of the queue of automatic dialogs.
    void ShowDialog();
    size_t queuedDialogs() const { return showDialogs.size(); }
    /// The daily-reward entry of the queue: not on the first map show of an install, and only while
    /// today's reward is not taken.
    void QueueDailyReward();
    static constexpr const char* kFirstPlayGameKey = "first_play_game";
    bool needShowDailyReward = false;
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

private:
    void InitEndImage();
    void MoveCoinWidget();
    bool NormalMapActive() const;

    std::deque<std::function<void()>> showDialogs;
    std::vector<MapButton*> mMapButtonList;
    bool firstShow = true;
};
