#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/Message.h"
#include "ui/TweenAnimation.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LayerMain;
namespace eng {
class GameObject;
class Transform;
}  // namespace eng

// The layer stack: a registry of every layer, the layers being shown (bottom first, the last one is
// the current layer) and the transitions between them. A push during a transition is queued (once per
// name); a pop or pop-to during one is refused. The stack decides visibility, sorting order, which
// layer takes clicks and messages, the inset above an ad banner, and who hears of app pause and resume.
class LayerManager : public eng::Behaviour {
public:
    /// Sorting-order step between a pushed layer and the layer under it.
    static constexpr int SORTING_ORDER_DELTA = 100;

    /// Starts a key-frame animation on `target` and calls `onEnd` when it ends, then chains `next`
    /// (may be empty). Returns false when nothing was started; the transition then ends at once.
    using AnimationStarter = std::function<bool(const std::string& animation, eng::Transform* target,
                                                std::function<void()> onEnd, const std::string& next)>;
    /// The starter every manager uses unless it has its own; installed by the UI animation engine.
    static inline AnimationStarter sAnimationStarter;
    /// This manager's own starter (tests drive transitions with it); empty uses sAnimationStarter.
    AnimationStarter animationStarter;
    /// Re-bases the nested canvases and renderers of a layer's tree after its order changed; installed
    /// by the depth widget. Empty: nothing below the layer's own canvas needs re-basing.
    static inline std::function<void(LayerMain* layer, int order)> sApplySortingOrderInViewTree;

    /// The manager, recorded when it is created (widgets that are not layers push through it).
    static inline LayerManager* sInstance = nullptr;
    /// The app root's manager, set by the app root while it lives; dialogs from templates go on it.
    static inline LayerManager* sAppRoot = nullptr;
    // Calls of the app root into services and screens, which install them when they start.
    /// The ad policy hears that a game begins (when the app root is created).
    static inline std::function<void()> onGameBegin;
    /// The exit dialog: whether it may show now, and showing it (the back key).
    static inline std::function<bool()> exitDialogCanShow;
    static inline std::function<void()> exitDialogShow;
    /// The app root's manager hands itself to the layers it adds from templates.
    virtual bool IsAppRoot() const { return false; }

    /// Parent of layers made from templates; its rectangle is the frame banner heights convert into.
    eng::Ref<eng::GameObject> m_Container;
    std::string m_LayerDefaultEnterAnimation;
    std::string m_LayerDefaultExitAnimation;
    std::string m_DialogDefaultEnterAnimation;
    std::string m_DialogDefaultExitAnimation;

    /// Shows the layer of that name on top. Returns it, or null when the push was queued or dropped.
    /// Throws std::runtime_error "Can not find layer <name>" when no registered layer bears the name.
    LayerMain* PushLayer(const std::string& layer, bool animate, const std::optional<Message>& msg);
    LayerMain* PushLayer(const std::string& layer) { return PushLayer(layer, true, std::nullopt); }
    LayerMain* PushLayer(const std::string& layer, const Message& msg) { return PushLayer(layer, true, msg); }
    LayerMain* PushLayer(const std::string& layer, bool animate) { return PushLayer(layer, animate, std::nullopt); }
    /// Makes a layer from the template at a resource path under m_Container and pushes it. A registered
    /// layer of the same name is taken off the stack and the registry and destroyed first.
    /// Null (logged) when the template is missing or carries no layer.
    LayerMain* AddLayer(const std::string& templatePath, bool anim);
    /// Pops the top layer; null when refused (a transition runs, or the stack is empty).
    LayerMain* PopLayer(bool animEnable = true);
    /// Pops every layer above the named one (or the top, when it is not stacked) and shows it on top.
    LayerMain* PopToLayer(const std::string& layer);
    /// Pops every dialog on top of the stack, without animation.
    void DissmissDialogs();

    LayerMain* GetCurrentLayer() const { return mCurrentLayer.get(); }
    bool IsCurrentLayer(const std::string& layer) const;
    /// The first registered layer of that name, or null.
    LayerMain* GetLayer(const std::string& layer) const;
    bool IsLayerAttached(const std::string& layer) const { return GetLayer(layer) != nullptr; }

    /// No transition runs and the layer is the top, or directly below a translucent top.
    bool CanClick(const LayerMain* layer) const;
    /// Gives the layer its own canvas with overridden sorting at `order`.
    void SetLayerSortingOrder(LayerMain* layer, int order);
    /// Offers the message to each registered layer of that name until one takes it.
    void DispatchMessage(const std::string& layer, const Message& msg);
    /// Insets the current layer above a banner of that height (container units; 0 = no banner).
    void SetBannerHeightInLocal(int bannerHeight);

    void OnAppPause();
    void OnAppResume(float pauseDuration);
    bool IsAppPausing() const { return mIsAppPausing; }

    /// The first push: every registered layer hidden, then "Game" when "test_level" is stored, else "Map".
    void InitLayers();
    void LogStack(const std::string& info) const;

    /// Transition ends (the animations' end listeners).
    void OnEnterAnimationEnd() { EndEnter(true); }
    void OnExitAnimationEnd() { EndExit(true); }
    /// Runs the first queued push; nothing when the queue is empty.
    void OnDeferredAddLayer();

    /// The registry, in order of registration.
    const std::vector<eng::Ref<LayerMain>>& layers() const { return m_Layers; }
    /// The layers being shown, bottom first.
    const std::vector<eng::Ref<LayerMain>>& layerStack() const { return mLayerStack; }
    bool isAnimating() const { return mLayerAnimating; }
    int bannerHeight() const { return mBannerHeight; }
    /// Names of the queued pushes, first first.
    std::vector<std::string> deferredNames() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    struct Deferred {
        std::string name;
        bool animate;
        std::optional<Message> msg;
    };
    struct Disappearing {
        eng::Ref<LayerMain> layer;
        bool animate;
    };
    // The bottom inset of the current layer moved towards mEnd on the UI animation engine; a rise of
    // 100 units takes 0.35 s. Falls never start it (they are immediate), so it stays in timed mode.
    class BannerLayoutAnimation : public TweenAnimation {
    public:
        float mStart = 0;
        float mEnd = 0;
        eng::Ref<LayerMain> mLayer;
        void DoAnimation(float t) override;
    };

    void EndEnter(bool followUp);
    void EndExit(bool followUp);
    // After a transition: pop the next layer scheduled to disappear, or run the next queued push.
    void FollowUp();
    // Starts a transition animation; false when none was started.
    bool StartTransition(const std::string& animation, LayerMain* layer, bool enter, const std::string& next);
    // Ends the running transition now, without its follow-up.
    void FinishTransitionNow();
    const std::string& EnterAnimationOf(LayerMain* layer) const;
    const std::string& ExitAnimationOf(LayerMain* layer) const;
    // Takes a layer out of the stack and the registry and destroys it (a template added again).
    void DiscardLayer(LayerMain* layer);
    // Hides the layers of the pop-to range and destroys those that are destroy-on-close.
    void DropRange();
    void Unregister(LayerMain* layer);
    void ForgetDisappearing(LayerMain* layer);
    // Drops handles of destroyed layers (only between transitions: the pop-to range holds indices).
    void PruneDead();
    void StartBannerTween(LayerMain* layer, float from, float to);

    // Serialised registry of the scene (object paths); m_Layers is built from it on Awake.
    std::vector<eng::Ref<eng::GameObject>> mLayerObjects;

    std::vector<eng::Ref<LayerMain>> m_Layers;
    std::vector<eng::Ref<LayerMain>> mLayerStack;
    std::vector<Deferred> mDeferred;
    std::vector<Disappearing> mDisappearingLayers;
    eng::Ref<LayerMain> mCurrentLayer;
    bool mLayerAnimating = false;
    int mLayerToRemoveBegin = 0;
    int mLayerToRemoveEnd = 0;
    bool mIsAppPausing = false;
    int mBannerHeight = 0;
    std::shared_ptr<BannerLayoutAnimation> mBannerLayoutAnimation;

    // The running transition: its layer, whether it is an entry, and a serial that stale end listeners fail.
    eng::Ref<LayerMain> mTransitionLayer;
    bool mTransitionEnter = false;
    int mTransitionSerial = 0;
};
