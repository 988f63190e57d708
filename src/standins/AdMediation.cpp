#include "standins/AdMediation.h"

#include "engine/bridge/DelayQueue.h"
#include "engine/core/Journal.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "standins/CallbackThread.h"
#include "standins/StandinSettings.h"

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

namespace standins {
namespace {
using Listener = AdMediation::Listener;
using Mode = StandinSettings::AdMode;
using Event = std::function<void(const Listener&)>;
const char* kService = "Ads";
// The object the platform side tells of the banner.
const char* kAppRoot = "GameMain";

// One full-screen ad slot: loading is set from the request to its answer, loaded from a successful
// answer until the ad is shown.
struct Unit {
    bool loading = false;
    bool loaded = false;
};

// Guarded by the mutex throughout. Listener and presenter are shared pointers so that a caller can
// copy one under the lock and use it after unlocking, even if it is replaced meanwhile.
struct State {
    std::mutex mutex;
    bool configured = false;
    uint64_t generation = 0;
    StandinSettings::Ads cfg;
    bool initialising = false, initialised = false;
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    std::shared_ptr<AdPresenter> presenter = std::make_shared<AdPresenter>();
    // Keyed by kind and unit, so the same unit name used for two kinds has two separate slots.
    std::map<std::pair<AdKind, std::string>, Unit> units;
    std::string bannerUnit;
    bool bannerCreated = false, bannerLoaded = false, bannerShown = false;
    bool bannerToldVisible = false;  // what the app root last heard
    bool showing = false;
};
State& S() {
    static State s;
    return s;
}
// Under the lock: the settings of this run, on first use.
State& Cfg() {
    // The settings are copied once and then stay fixed until Reset, so a later change to
    // StandinSettings has no effect on a run in progress.
    State& s = S();
    if (!s.configured) {
        s.configured = true;
        s.cfg = StandinSettings::Current().ads;
    }
    return s;
}

CallbackThread& Worker() {
    static CallbackThread t;
    return t;
}

void Note(const char* method, AdKind kind, const std::string& unit) {
    eng::Journal::Record(kService, method, {{"kind", AdKindName(kind)}, {"unit", unit}});
}

// Delivers events in order on the SDK's thread; never called with the lock held.
void Emit(const std::vector<std::pair<std::string, Event>>& events, AdKind kind, const std::string& unit) {
    // The lock must be free here because a listener may call back into Load or Show, which take
    // the same non-recursive mutex.
    std::shared_ptr<Listener> l;
    {
        std::lock_guard lock(S().mutex);
        l = S().listener;
    }
    std::vector<std::function<void()>> calls;
    for (auto& [name, e] : events) {
        nlohmann::json args = {{"event", name}};
        // An empty unit marks an event that belongs to no ad, such as "initialized"; the kind
        // passed with it is then left out of the journal.
        if (!unit.empty()) args.update({{"kind", AdKindName(kind)}, {"unit", unit}});
        // Written whether or not the listener has a handler for the event.
        eng::Journal::Record(kService, "event", args);
        calls.push_back([l, event = e] { event(*l); });  // a copy: clang 14 cannot capture a structured binding
    }
    Worker().RunAndWait(std::move(calls));
}

// Pairs the journal name with the call. The arguments are captured by value because the call runs
// after this function has returned.
std::pair<std::string, Event> Loaded(AdKind k, const std::string& u) {
    return {"loaded", [k, u](const Listener& l) { if (l.onLoaded) l.onLoaded(k, u); }};
}
std::pair<std::string, Event> LoadFailed(AdKind k, const std::string& u, int e) {
    return {"loadFailed", [k, u, e](const Listener& l) { if (l.onLoadFailed) l.onLoadFailed(k, u, e); }};
}
std::pair<std::string, Event> DisplayFailed(AdKind k, const std::string& u, int e) {
    return {"displayFailed", [k, u, e](const Listener& l) { if (l.onDisplayFailed) l.onDisplayFailed(k, u, e); }};
}

// Runs `fn` on the main thread after `seconds`, unless the stand-in was reset in between.
void Later(uint64_t gen, double seconds, std::function<void()> fn) {
    eng::DelayQueue::After(seconds, [gen, fn = std::move(fn)] {
        {
            // The lock covers only the comparison; fn runs without it, since the queued steps lock
            // the mutex themselves.
            std::lock_guard lock(S().mutex);
            if (S().generation != gen) return;
        }
        fn();
    });
}

// As the platform side does: the app root hears the banner's height in screen pixels when it comes
// up, and that it is gone when it goes.
void TellAppRoot(bool visible, float height) {
    // The height is sent as a whole number: 149.6 becomes "150".
    if (visible) eng::Messages::Send(kAppRoot, "OnBannerShow", std::to_string(int(std::lround(height))));
    else eng::Messages::Send(kAppRoot, "OnBannerHide", "");
}

// Tells the presenter how the banner looks now, and the app root when that changed; on the main thread.
void UpdateBanner() {
    std::shared_ptr<AdPresenter> p;
    bool visible, changed;
    float height;
    uint64_t gen;
    {
        std::lock_guard lock(S().mutex);
        State& s = Cfg();
        p = s.presenter;
        // Both are needed, so a banner shown before it has loaded comes up when the load ends.
        visible = s.bannerShown && s.bannerLoaded;
        changed = visible != s.bannerToldVisible;
        // Compared and stored under one lock, so each change is told to the app root once, while
        // the presenter hears every update.
        s.bannerToldVisible = visible;
        height = s.cfg.bannerHeight;
        gen = s.generation;
    }
    if (changed) TellAppRoot(visible, height);
    // Listener callbacks run on another thread and may show or hide the banner; the presenter call
    // then goes through the queue to the main thread, and a Reset in between drops it.
    if (eng::DelayQueue::OnMainThread()) p->SetBanner(visible, height);
    else Later(gen, 0, [p, visible, height] { p->SetBanner(visible, height); });
}

// Ends a shown ad. A close from before a Reset is ignored, so it can't clear the showing flag of a
// newer run.
void Closed(uint64_t gen, AdKind kind, const std::string& unit, AdPresenter::Result result) {
    std::string label;
    int amount;
    {
        std::lock_guard lock(S().mutex);
        State& s = Cfg();
        if (s.generation != gen) return;
        // Cleared before the events go out, so a listener can show the next ad from its closed
        // handler.
        s.showing = false;
        label = s.cfg.rewardLabel;
        amount = s.cfg.rewardAmount;
    }
    std::vector<std::pair<std::string, Event>> events;
    if (result.clicked) events.push_back({"clicked", [kind, unit](const Listener& l) { if (l.onClicked) l.onClicked(kind, unit); }});
    // The reward needs both a rewarded ad and a completed view, and comes before "closed". A
    // rewarded ad that was clicked and completed gives clicked, rewarded, closed; one left early
    // without a click gives only closed.
    if (kind == AdKind::Rewarded && result.completed)
        events.push_back({"rewarded", [unit, label, amount](const Listener& l) { if (l.onRewarded) l.onRewarded(unit, label, amount); }});
    events.push_back({"closed", [kind, unit](const Listener& l) { if (l.onClosed) l.onClosed(kind, unit); }});
    Emit(events, kind, unit);
}

}  // namespace

AdMediation& AdMediation::Get() {
    static AdMediation m;
    return m;
}

void AdMediation::SetListener(Listener listener) {
    std::lock_guard lock(S().mutex);
    // Makes a new object instead of changing the old one, so events already being delivered keep
    // the listener they started with.
    S().listener = std::make_shared<Listener>(std::move(listener));
}

void AdMediation::SetPresenter(std::unique_ptr<AdPresenter> presenter) {
    {
        std::lock_guard lock(S().mutex);
        // A null presenter is replaced by a plain AdPresenter, so the pointer can be used without
        // a check.
        S().presenter = presenter ? std::shared_ptr<AdPresenter>(std::move(presenter)) : std::make_shared<AdPresenter>();
    }
    // Gives the new presenter the present banner state, which it has not heard yet.
    UpdateBanner();
}

void AdMediation::Initialize(const std::string& sdkKey) {
    eng::Journal::Record(kService, "Initialize", {{"sdkKey", sdkKey}});
    uint64_t gen;
    double delay;
    {
        std::lock_guard lock(S().mutex);
        State& s = Cfg();
        // The first flag stays set after the start has finished, so repeated calls never give a
        // second "initialized" event.
        if (s.initialising || s.initialised) return;
        // Returns before any flag is set, so a later call with a key can still start the SDK.
        if (sdkKey.empty()) {
            eng::Log::Warn("ads: initialise without an SDK key; the SDK stays uninitialised");
            return;
        }
        s.initialising = true;
        gen = s.generation;
        delay = s.cfg.initSeconds;
    }
    Later(gen, delay, [] {
        {
            std::lock_guard lock(S().mutex);
            // Set before the event, so a listener can create banners and load ads from its
            // initialized handler.
            S().initialised = true;
        }
        Emit({{"initialized", [](const Listener& l) { if (l.onInitialized) l.onInitialized(); }}}, AdKind::Banner, "");
    });
}

bool AdMediation::IsInitialized() const {
    std::lock_guard lock(S().mutex);
    return S().initialised;
}

void AdMediation::CreateBanner(const std::string& unit) {
    Note("CreateBanner", AdKind::Banner, unit);
    uint64_t gen;
    double delay;
    Mode mode;
    {
        std::lock_guard lock(S().mutex);
        State& s = Cfg();
        if (!s.initialised) {
            eng::Log::Warn("ads: banner {} created before the SDK is initialised; ignored", unit);
            return;
        }
        // Creating the same banner again keeps its loaded and shown state; another unit replaces
        // the current banner.
        if (s.bannerCreated && s.bannerUnit == unit) return;
        s.bannerUnit = unit;
        s.bannerCreated = true;
        // The new banner has to load and be shown by its own calls; it doesn't inherit the
        // visibility of the old one.
        s.bannerLoaded = s.bannerShown = false;
        gen = s.generation;
        delay = s.cfg.loadSeconds;
        mode = s.cfg.mode;
    }
    // Takes down a visible earlier banner now, without waiting for the new one to load.
    UpdateBanner();
    // In this mode neither a loaded nor a failed event ever comes.
    if (mode == Mode::Never) return;
    Later(gen, delay, [mode, unit] {
        if (mode == Mode::Fail) return Emit({LoadFailed(AdKind::Banner, unit, kErrorNoFill)}, AdKind::Banner, unit);
        {
            std::lock_guard lock(S().mutex);
            // Another banner was created while this one was loading; its late success is dropped
            // without an event.
            if (S().bannerUnit != unit) return;
            S().bannerLoaded = true;
        }
        UpdateBanner();
        Emit({Loaded(AdKind::Banner, unit)}, AdKind::Banner, unit);
    });
}

void AdMediation::ShowBanner(const std::string& unit) {
    Note("ShowBanner", AdKind::Banner, unit);
    {
        std::lock_guard lock(S().mutex);
        State& s = Cfg();
        if (!s.bannerCreated || s.bannerUnit != unit) {
            eng::Log::Warn("ads: no banner {} to show", unit);
            return;
        }
        // Records only the wish to show; UpdateBanner works out whether the banner can be seen
        // yet.
        s.bannerShown = true;
    }
    UpdateBanner();
}

void AdMediation::HideBanner(const std::string& unit) {
    Note("HideBanner", AdKind::Banner, unit);
    {
        std::lock_guard lock(S().mutex);
        State& s = Cfg();
        // Hiding a unit that is not the current banner leaves the current one as it is.
        if (!s.bannerCreated || s.bannerUnit != unit) return;
        s.bannerShown = false;
    }
    UpdateBanner();
}

bool AdMediation::IsBannerVisible(const std::string& unit) const {
    std::lock_guard lock(S().mutex);
    const State& s = S();
    return s.bannerCreated && s.bannerUnit == unit && s.bannerShown && s.bannerLoaded;
}

float AdMediation::BannerHeight(const std::string& unit) const {
    std::lock_guard lock(S().mutex);
    State& s = Cfg();
    // Depends on creation, not visibility: a hidden or still loading banner already reports its
    // height, and any other unit gives 0.
    return s.bannerCreated && s.bannerUnit == unit ? s.cfg.bannerHeight : 0.0f;
}

void AdMediation::Load(AdKind kind, const std::string& unit) {
    Note("Load", kind, unit);
    if (kind == AdKind::Banner) {
        eng::Log::Warn("ads: a banner loads when it is created (CreateBanner), not through Load");
        return;
    }
    uint64_t gen;
    double delay;
    Mode mode;
    {
        std::lock_guard lock(S().mutex);
        State& s = Cfg();
        if (!s.initialised) {
            eng::Log::Warn("ads: {} {} loaded before the SDK is initialised; ignored", AdKindName(kind), unit);
            return;
        }
        // The first request for a unit creates its slot, with both flags false.
        Unit& u = s.units[{kind, unit}];
        // A request during a running load is dropped, so two quick Load calls give one answer.
        if (u.loading) return;
        u.loading = true;
        gen = s.generation;
        delay = s.cfg.loadSeconds;
        mode = s.cfg.mode;
    }
    if (mode == Mode::Never) return;  // the request stays open for good
    Later(gen, delay, [kind, unit, mode] {
        {
            std::lock_guard lock(S().mutex);
            Unit& u = S().units[{kind, unit}];
            // Both flags are updated before the event, so a listener can call Show on success or
            // Load again on failure.
            u.loading = false;
            u.loaded = mode == Mode::Ready;
        }
        Emit({mode == Mode::Ready ? Loaded(kind, unit) : LoadFailed(kind, unit, kErrorNoFill)}, kind, unit);
    });
}

bool AdMediation::IsReady(AdKind kind, const std::string& unit) const {
    eng::Journal::Record(kService, "IsReady", {{"kind", AdKindName(kind)}, {"unit", unit}});
    std::lock_guard lock(S().mutex);
    // Uses find so that asking about an unknown unit doesn't create a slot for it.
    auto it = S().units.find({kind, unit});
    return it != S().units.end() && it->second.loaded;
}

// Settles the outcome under the lock, then reports it through the queue, so failures reach the
// listener the same way as successes.
void AdMediation::Show(AdKind kind, const std::string& unit) {
    Note("Show", kind, unit);
    int error = 0;
    uint64_t gen;
    AdPresenter::Request request;
    std::shared_ptr<AdPresenter> presenter;
    {
        std::lock_guard lock(S().mutex);
        State& s = Cfg();
        gen = s.generation;
        auto it = s.units.find({kind, unit});
        // The slot is read only after the end check, which has to stay in front of it.
        const bool ready = kind != AdKind::Banner && s.initialised && it != s.units.end() && it->second.loaded;
        if (!ready) {
            error = kErrorNotReady;
        } else if (s.showing) {
            // Refused without using up the ad: if A is on screen and B is loaded, showing B fails
            // now but B can still be shown after A closes.
            error = kErrorAlreadyShowing;
        } else {
            it->second.loaded = false;  // the ad is used up by showing it
            // The ad is already used up at this point, so after a display failure the unit needs
            // another Load.
            if (s.cfg.show == StandinSettings::AdShow::Fail) {
                error = kErrorDisplay;
            } else {
                // Set now and not when the ad appears, so a second Show right after this one is
                // refused.
                s.showing = true;
                request = {kind, unit, kind == AdKind::Rewarded ? s.cfg.rewardedSeconds : s.cfg.interstitialSeconds,
                           s.cfg.show == StandinSettings::AdShow::Complete};
                // This ad keeps the presenter it was given here, even if SetPresenter is called
                // before the queued step runs.
                presenter = s.presenter;
            }
        }
    }
    if (error != 0) {
        Later(gen, 0, [kind, unit, error] { Emit({DisplayFailed(kind, unit, error)}, kind, unit); });
        return;
    }
    Later(gen, 0, [gen, kind, unit, request, presenter] {
        // Sent before the presenter starts, so "displayed" comes ahead of "closed" even if the
        // presenter finishes immediately.
        Emit({{"displayed", [kind, unit](const Listener& l) { if (l.onDisplayed) l.onDisplayed(kind, unit); }}}, kind, unit);
        // Shared because the callback may be copied, and all copies have to see the same flag.
        auto once = std::make_shared<std::atomic<bool>>(false);
        presenter->Show(request, [gen, kind, unit, once](AdPresenter::Result result) {
            // exchange returns the old value: false for the first close, which goes on to Closed,
            // and true for later ones.
            if (once->exchange(true)) {
                eng::Log::Warn("ads: the presenter closed {} {} twice; the second close is ignored", AdKindName(kind), unit);
                return;
            }
            Closed(gen, kind, unit, result);
        });
    });
}

bool AdMediation::IsShowing() const {
    std::lock_guard lock(S().mutex);
    return S().showing;
}

void AdMediation::Reset() {
    std::lock_guard lock(S().mutex);
    State& s = S();
    // The generation is the one value that counts on instead of being cleared: a step queued under
    // 3 finds 4 and stops.
    s.generation++;
    s.configured = false;
    s.initialising = s.initialised = false;
    s.listener = std::make_shared<Listener>();
    s.presenter = std::make_shared<AdPresenter>();
    s.units.clear();
    s.bannerUnit.clear();
    s.bannerCreated = s.bannerLoaded = s.bannerShown = s.bannerToldVisible = false;
    s.showing = false;
}

}  // namespace standins
