#pragma once
#include "standins/AdKind.h"
#include "standins/AdPresenter.h"

#include <functional>
#include <memory>
#include <string>

namespace standins {

// The ad mediation SDK stand-in: initialise with the SDK key, a banner at the bottom centre
// (create, which also loads it; show; hide; its height), and interstitial and rewarded units
// (load, is-ready, show). Outcomes follow the settings ("ads.*", --ads): loads fill after
// "ads.loadSeconds" (ready), never answer (never) or fail with kErrorNoFill (fail); a shown ad
// is watched to its end, closed early or fails to display ("ads.show"). A shown unit is used up:
// it must be loaded again.
//
// THREADING: like a real mobile ad SDK, every Listener callback runs on the SDK's own thread,
// never on the main thread and never inside the call that caused it. A receiver must not touch
// game state there: it sets flags or posts to the main thread (eng::MainThread::Post) and acts in
// its per-frame update. Callbacks may call this class again (a reload from a close handler) but
// must not wait for the main thread, which waits for them to return. Calls into this class are
// safe from any thread.
//
// Show sequence of a full-screen ad: onDisplayed, then the presenter shows it; when it closes,
// onClicked (if clicked), onRewarded (a rewarded video watched to its end), onClosed. A show of a
// unit that is not ready, or while another ad is showing, gives onDisplayFailed instead.
class AdMediation {
public:
    static constexpr int kErrorNoFill = 204;        ///< load: no ad to fill the unit
    static constexpr int kErrorNotReady = -24;      ///< show: the unit has no loaded ad
    static constexpr int kErrorAlreadyShowing = -23;///< show: another full-screen ad is up
    static constexpr int kErrorDisplay = -5201;     ///< show: the ad could not be displayed

    struct Listener {
        std::function<void()> onInitialized;
        std::function<void(AdKind, const std::string& unit)> onLoaded;
        std::function<void(AdKind, const std::string& unit, int error)> onLoadFailed;
        std::function<void(AdKind, const std::string& unit)> onDisplayed;
        std::function<void(AdKind, const std::string& unit, int error)> onDisplayFailed;
        std::function<void(AdKind, const std::string& unit)> onClicked;
        std::function<void(AdKind, const std::string& unit)> onClosed;
        std::function<void(const std::string& unit, const std::string& label, int amount)> onRewarded;
    };

    static AdMediation& Get();

    /// Replaces the receiver of the events (one adapter listens).
    void SetListener(Listener listener);
    /// Replaces what draws the ads (null: the headless presenter).
    void SetPresenter(std::unique_ptr<AdPresenter> presenter);

    /// Starts the SDK with its key; onInitialized follows after "ads.initSeconds". Without a key it
    /// stays uninitialised (one log line). Later calls do nothing.
    void Initialize(const std::string& sdkKey);
    bool IsInitialized() const;

    /// Creates the banner unit at the bottom centre, hidden, and loads it (loaded or failed event).
    void CreateBanner(const std::string& unit);
    void ShowBanner(const std::string& unit);
    void HideBanner(const std::string& unit);
    /// Shown and loaded.
    bool IsBannerVisible(const std::string& unit) const;
    /// The banner's height in reference-resolution pixels ("ads.bannerHeight"); 0 when not created.
    float BannerHeight(const std::string& unit) const;

    /// Requests an ad for a full-screen unit (interstitial or rewarded); a load already under way is kept.
    void Load(AdKind kind, const std::string& unit);
    bool IsReady(AdKind kind, const std::string& unit) const;
    void Show(AdKind kind, const std::string& unit);
    /// A full-screen ad is up.
    bool IsShowing() const;

    /// Forgets every unit, the listener and the presenter and reads the settings again (tests, start of a run).
    static void Reset();

private:
    AdMediation() = default;
};

}  // namespace standins
