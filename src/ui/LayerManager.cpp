/*
 * Runs the stack of layers and lets one transition happen at a time. A push or pop sets
 * mLayerAnimating, changes the current layer at once and starts an animation; the animation's
 * callback, or the caller itself when nothing was started, closes the transition in EndEnter or
 * EndExit. Pushes requested meanwhile are queued, while pops are refused. Each normal close ends
 * in FollowUp, which continues with scheduled dialog pops first and queued pushes after them. The
 * registry of known layers is separate from the stack, and names are resolved through the
 * registry.
 */
#include "ui/LayerManager.h"

#include "core/Prefs.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/render/Canvas.h"
#include "engine/render/GraphicRaycaster.h"
#include "engine/runner/Runner.h"
#include "ui/InterpolatorFactory.h"
#include "ui/LayerDef.h"
#include "ui/LayerMain.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

BUBBLES_COMPONENT(LayerManager);

namespace {
// A rise of 100 container units takes this long.
constexpr float kBannerSecondsPer100 = 0.35f;
constexpr const char* kBannerInterpolator = "ease-in-out 2";
// Stripped by AddLayer from the names of instantiated templates, so "StoreDialog(Clone)" can be
// pushed as "StoreDialog".
constexpr const char* kCloneSuffix = "(Clone)";
// Stored by the debug level test: the first push opens the level instead of the map.
constexpr const char* kTestLevelKey = "test_level";

// The variable exists so that its initializer registers both dump keys during static
// initialization. The lambdas look up sInstance at dump time, so without a manager they give an
// empty array.
[[maybe_unused]] const bool kDumpKeys = [] {
    eng::Runner::AddDumpKey("layers", [] {
        nlohmann::json out = nlohmann::json::array();
        if (LayerManager* m = LayerManager::sInstance)
            for (auto& r : m->layerStack())
                if (LayerMain* l = r.get())
                    out.push_back({{"name", l->name()}, {"active", l->gameObject()->activeSelf()}, {"sortingOrder", l->sortingOrder}});
        return out;
    });
    // Lists every live registered layer, on the stack or not.
    eng::Runner::AddDumpKey("registry", [] {
        nlohmann::json out = nlohmann::json::array();
        if (LayerManager* m = LayerManager::sInstance)
            for (auto& r : m->layers())
                if (LayerMain* l = r.get()) out.push_back(l->name());
        return out;
    });
    return true;
}();

// A layer's show or hide notice that throws is reported and the transition goes on: a transition left
// open would queue every later push for good.
template <typename F>
void Notify(LayerMain* layer, const char* what, F&& f) {
    // The report is titled after the notice and the layer, for example "OnShow of layer Map".
    try {
        f();
    } catch (const std::exception& e) {
        eng::Engine::Get().ReportError(std::string(what) + " of layer " + layer->name(), e.what());
    } catch (...) {
        eng::Engine::Get().ReportError(std::string(what) + " of layer " + layer->name(), "unknown exception");
    }
}
}  // namespace

void LayerManager::Serialize(eng::FieldVisitor& v) {
    // A writer (a copy of the object) gets the live registry.
    if (!m_Layers.empty()) {
        // Rebuilt from m_Layers so that layers added or removed at run time are reflected in what
        // is written.
        mLayerObjects.clear();
        for (auto& l : m_Layers) mLayerObjects.emplace_back(l ? l->gameObject() : nullptr);
    }
    v.Field("m_Container", m_Container);
    v.Field("m_LayerDefaultEnterAnimation", m_LayerDefaultEnterAnimation);
    v.Field("m_LayerDefaultExitAnimation", m_LayerDefaultExitAnimation);
    v.Field("m_DialogDefaultEnterAnimation", m_DialogDefaultEnterAnimation);
    v.Field("m_DialogDefaultExitAnimation", m_DialogDefaultExitAnimation);
    v.Field("m_Layers", mLayerObjects);
}

void LayerManager::Awake() {
    sInstance = this;
    // A registry that is already filled is kept; resolving the objects again would enter each
    // layer twice.
    if (!m_Layers.empty()) return;
    for (auto& ref : mLayerObjects) {
        eng::GameObject* g = ref.get();
        LayerMain* layer = g ? g->GetComponent<LayerMain>() : nullptr;
        if (!layer) {
            eng::Log::Warn("layer registry: {} carries no layer, skipped", g ? g->Path() : std::string("a missing object"));
            continue;
        }
        m_Layers.emplace_back(layer);
    }
}

void LayerManager::OnDestroy() {
    // Cleared only while it still points here, so a manager that woke later keeps its place.
    if (sInstance == this) sInstance = nullptr;
}

void LayerManager::Update() {
}

// ---- lookups ----

LayerMain* LayerManager::GetLayer(const std::string& layer) const {
    // The first match in registry order wins; refs whose layer is gone are skipped.
    for (auto& r : m_Layers)
        if (LayerMain* l = r.get(); l && l->name() == layer) return l;
    return nullptr;
}

bool LayerManager::IsCurrentLayer(const std::string& layer) const {
    // The current layer changes when a transition starts, so this is already true for a layer
    // still entering, and for the one below while the top is still leaving.
    LayerMain* cur = mCurrentLayer.get();
    return cur && cur->name() == layer;
}

std::vector<std::string> LayerManager::deferredNames() const {
    std::vector<std::string> out;
    for (auto& d : mDeferred) out.push_back(d.name);
    return out;
}

const std::string& LayerManager::EnterAnimationOf(LayerMain* layer) const {
    // The layer's own animation wins over the default for its kind. The result may be empty, which
    // callers take as no animation.
    if (!layer->m_EnterAnimation.empty()) return layer->m_EnterAnimation;
    return layer->IsDialog() ? m_DialogDefaultEnterAnimation : m_LayerDefaultEnterAnimation;
}

const std::string& LayerManager::ExitAnimationOf(LayerMain* layer) const {
    if (!layer->m_ExitAnimation.empty()) return layer->m_ExitAnimation;
    return layer->IsDialog() ? m_DialogDefaultExitAnimation : m_LayerDefaultExitAnimation;
}

// ---- push and pop ----

LayerMain* LayerManager::PushLayer(const std::string& name, bool animate, const std::optional<Message>& msg) {
    // Has no effect during a transition; otherwise it makes sure the current layer compared next
    // is alive.
    PruneDead();
    // Pushing the current layer opens no transition and only delivers the message, even while that
    // layer is still entering.
    if (LayerMain* cur = mCurrentLayer.get(); cur && cur->name() == name) {
        if (msg) DispatchMessage(name, *msg);
        return cur;
    }
    if (mLayerAnimating) {
        // One entry per name: a repeated request is dropped together with its message, and the
        // first one's settings stay.
        bool queued = std::any_of(mDeferred.begin(), mDeferred.end(), [&](const Deferred& d) { return d.name == name; });
        if (!queued) mDeferred.push_back({name, animate, msg});
        return nullptr;
    }
    LayerMain* layer = GetLayer(name);
    // Thrown before the transition is opened, so a wrong name leaves the stack and flag untouched.
    if (!layer) throw std::runtime_error("Can not find layer " + name);

    mLayerAnimating = true;
    // A layer already on the stack moves to the top instead of appearing twice: pushing Map onto
    // Map, Game, StoreDialog gives Game, StoreDialog, Map.
    for (size_t i = 0; i < mLayerStack.size(); i++) {
        if (LayerMain* l = mLayerStack[i].get(); l && l->name() == name) {
            mLayerStack.erase(mLayerStack.begin() + long(i));
            break;
        }
    }
    // Read before mCurrentLayer changes, as the new order builds on the old top. Over an opaque
    // layer reset to 0 the first dialog gets one SORTING_ORDER_DELTA, and a dialog above that gets
    // two.
    LayerMain* below = mCurrentLayer.get();
    int order = below ? below->sortingOrder + SORTING_ORDER_DELTA : SORTING_ORDER_DELTA;
    mCurrentLayer = layer;
    mLayerStack.emplace_back(layer);
    layer->transform()->SetAsLastSibling();
    layer->gameObject()->SetActive(true);
    SetLayerSortingOrder(layer, order);
    // The layer is already current, active and ordered here, and a push of another layer made
    // inside OnShow is queued because the transition is open.
    Notify(layer, "OnShow", [&] { layer->OnShow(); });
    // The height is unchanged; the call is there to inset the layer that has just become current.
    SetBannerHeightInLocal(mBannerHeight);

    const std::string& anim = EnterAnimationOf(layer);
    // The size test keeps the first layer on an empty stack from animating, as there is nothing
    // beneath it to enter over.
    bool started = animate && !anim.empty() && mLayerStack.size() > 1 && StartTransition(anim, layer, true, layer->m_NormalAnimation);
    if (!started) {
        // Set here as well because StartTransition may have been skipped by the conditions above.
        mTransitionLayer = layer;
        mTransitionEnter = true;
        EndEnter(true);
    }
    // Sent after the entry has closed when there was no animation, but at the start of the entry
    // when one is running.
    if (msg) DispatchMessage(name, *msg);
    return layer;
}

bool LayerManager::StartTransition(const std::string& animation, LayerMain* layer, bool enter, const std::string& next) {
    // A starter set on this instance takes precedence over the shared one.
    const AnimationStarter& start = animationStarter ? animationStarter : sAnimationStarter;
    mTransitionLayer = layer;
    mTransitionEnter = enter;
    if (!start) return false;
    // Numbers each started transition so that its callback can tell whether it still belongs to
    // the open one.
    int serial = ++mTransitionSerial;
    eng::Ref<LayerManager> self(this);
    auto onEnd = [self, serial, enter] {
        LayerManager* m = self.get();
        // A transition that was ended early (its layer replaced) ignores its animation's late end.
        if (!m || !m->mLayerAnimating || m->mTransitionSerial != serial) return;
        if (enter) m->EndEnter(true);
        else m->EndExit(true);
    };
    // The callback may run inside the starter, and FollowUp may then open the next transition. The
    // flag is set again in that case, so the final test also compares serials: if this was 4 and
    // the next is 5, the caller must not close it.
    bool started = false;
    try {
        started = start(animation, layer->transform(), onEnd, next);
    } catch (const std::exception& e) {
        // After a throw, started stays false, so the caller closes the transition at once unless
        // the callback already has.
        eng::Engine::Get().ReportError("transition " + animation + " of layer " + layer->name(), e.what());
    }
    // An animation that ended inside the starter has already closed the transition.
    return started || !mLayerAnimating || mTransitionSerial != serial;
}

void LayerManager::EndEnter(bool followUp) {
    if (LayerMain* cur = mCurrentLayer.get()) {
        if (cur->IsOpaque()) {
            // Iterates over a copy because an OnHide handler may change the stack.
            auto stack = mLayerStack;
            for (auto& r : stack) {
                LayerMain* l = r.get();
                // Layers hidden earlier are inactive and get no second OnHide.
                if (!l || l == cur || !l->gameObject()->activeSelf()) continue;
                Notify(l, "OnHide", [&] { l->OnHide(); });
                l->gameObject()->SetActive(false);
            }
        } else if (mLayerStack.size() >= 2) {
            // Below a translucent layer nothing is deactivated, and only its direct neighbour is
            // told.
            if (LayerMain* below = mLayerStack[mLayerStack.size() - 2].get())
                Notify(below, "OnTranslucentHide", [&] { below->OnTranslucentHide(); });
        }
        // The high order was needed only while the layers below were visible. Going back to 0
        // keeps orders from growing with every opaque push.
        if (cur->IsOpaque()) SetLayerSortingOrder(cur, 0);
        Notify(cur, "OnEnterAnimationEnd", [&] { cur->OnEnterAnimationEnd(); });
    }
    // Runs after the hiding above, so layers dropped under an opaque target are already inactive,
    // and before the flag clears, so pushes made by their handlers are still queued.
    DropRange();
    mLayerAnimating = false;
    mTransitionLayer.reset();
    if (followUp) FollowUp();
}

void LayerManager::DropRange() {
    // The range is half open and is cleared before any handler runs, so it is applied once.
    // Clamping keeps it within the stack, and an empty range leaves everything alone.
    int begin = std::max(0, mLayerToRemoveBegin);
    int end = std::min(int(mLayerStack.size()), mLayerToRemoveEnd);
    mLayerToRemoveBegin = mLayerToRemoveEnd = 0;
    if (begin >= end) return;
    // The refs are copied out first, since the notices below should see a stack that no longer
    // holds these layers.
    std::vector<eng::Ref<LayerMain>> dropped(mLayerStack.begin() + begin, mLayerStack.begin() + end);
    mLayerStack.erase(mLayerStack.begin() + begin, mLayerStack.begin() + end);
    // Over a translucent target nothing hid them yet; they leave the screen with the stack.
    for (auto& r : dropped) {
        LayerMain* l = r.get();
        if (!l) continue;
        ForgetDisappearing(l);
        if (l->gameObject()->activeSelf()) {
            Notify(l, "OnHide", [&] { l->OnHide(); });
            l->gameObject()->SetActive(false);
        }
        if (l->m_DestroyOnClose) {
            // Unregistered before destruction, so a lookup by name cannot return the dying layer.
            Unregister(l);
            eng::GameObject::Destroy(l->gameObject());
        }
    }
}

void LayerManager::FollowUp() {
    // An entry whose layer is gone could never become current and would block everything behind
    // it.
    std::erase_if(mDisappearingLayers, [](const Disappearing& d) { return !d.layer; });
    if (mDisappearingLayers.empty()) {
        OnDeferredAddLayer();
    } else if (mDisappearingLayers.front().layer.get() == mCurrentLayer.get()) {
        // Only a scheduled layer that is now current is popped. Its EndExit removes the entry and
        // calls FollowUp again, which works through the schedule one layer at a time.
        PopLayer(mDisappearingLayers.front().animate);
    }
}

void LayerManager::OnDeferredAddLayer() {
    while (!mDeferred.empty()) {
        // Taken off the queue before the push, because the push may itself reach this queue again
        // through FollowUp.
        Deferred d = std::move(mDeferred.front());
        mDeferred.erase(mDeferred.begin());
        try {
            PushLayer(d.name, d.animate, d.msg);
            // One push is enough: the end of the transition it opens calls FollowUp, which takes
            // the next entry.
            return;
        } catch (const std::exception& e) {
            // The caller that asked for it is long gone; report it and go on with the queue.
            eng::Log::Error("queued push dropped: {}", e.what());
        }
    }
}

LayerMain* LayerManager::PopLayer(bool animEnable) {
    // Unlike a push, a pop during a transition is not queued; the caller gets null.
    if (mLayerAnimating) return nullptr;
    PruneDead();
    if (mLayerStack.empty()) return nullptr;
    mLayerAnimating = true;
    LayerMain* popped = mLayerStack.back().get();
    // The layer below becomes current now, but the popped one stays on the stack until EndExit.
    if (mLayerStack.size() >= 2) {
        LayerMain* below = mLayerStack[mLayerStack.size() - 2].get();
        mCurrentLayer = below;
        // An opaque layer had hidden the one below, so that one is shown again; under a
        // translucent layer it had stayed visible and gets the lighter notice.
        if (popped->IsOpaque()) Notify(below, "OnShow", [&] { below->OnShow(); });
        else Notify(below, "OnTranslucentShow", [&] { below->OnTranslucentShow(); });
        SetBannerHeightInLocal(mBannerHeight);
        below->transform()->SetAsLastSibling();
        below->gameObject()->SetActive(true);
    } else {
        mCurrentLayer.reset();
    }
    // Moved last after the layer below was, so the leaving layer remains the later sibling during
    // its exit.
    popped->transform()->SetAsLastSibling();

    const std::string& anim = ExitAnimationOf(popped);
    bool started = animEnable && !anim.empty() && StartTransition(anim, popped, false, {});
    if (started) {
        Notify(popped, "OnExitAnimationStart", [&] { popped->OnExitAnimationStart(); });
    } else {
        mTransitionLayer = popped;
        mTransitionEnter = false;
        // Without an animation the layer still gets OnExitAnimationStart first and OnHide from
        // EndExit after it.
        Notify(popped, "OnExitAnimationStart", [&] { popped->OnExitAnimationStart(); });
        EndExit(true);
    }
    // For a layer with m_DestroyOnClose that left without animation, the object has already been
    // handed to Destroy at this point.
    return popped;
}

void LayerManager::EndExit(bool followUp) {
    if (!mLayerStack.empty()) {
        // The back of the stack is the leaving layer, as pushes are held back while the exit runs.
        eng::Ref<LayerMain> ref = mLayerStack.back();
        LayerMain* top = ref.get();
        if (top) {
            Notify(top, "OnHide", [&] { top->OnHide(); });
            top->gameObject()->SetActive(false);
        }
        mLayerStack.pop_back();
        if (top) {
            // A dialog scheduled for dismissal is done once it has left; a remaining entry would
            // hold up FollowUp.
            auto it = std::find_if(mDisappearingLayers.begin(), mDisappearingLayers.end(),
                                   [top](const Disappearing& d) { return d.layer.get() == top; });
            if (it != mDisappearingLayers.end()) mDisappearingLayers.erase(it);
            if (top->m_DestroyOnClose) {
                Unregister(top);
                eng::GameObject::Destroy(top->gameObject());
            }
        }
    }
    // Cleared before FollowUp, whose pop would be refused and whose push would be queued again
    // while the flag is set.
    mLayerAnimating = false;
    mTransitionLayer.reset();
    if (followUp) FollowUp();
}

LayerMain* LayerManager::PopToLayer(const std::string& name) {
    if (mLayerAnimating) return nullptr;
    if (LayerMain* cur = mCurrentLayer.get(); cur && cur->name() == name) return cur;
    // Checked before the stack is touched, so an unknown name changes nothing.
    if (!GetLayer(name)) throw std::runtime_error("Can not find layer " + name);
    PruneDead();
    int found = -1;
    // The top is left out of the search.
    for (size_t i = 0; i + 1 < mLayerStack.size(); i++) {
        if (LayerMain* l = mLayerStack[i].get(); l && l->name() == name) {
            found = int(i);
            break;
        }
    }
    if (found >= 0) {
        // The target is taken out and pushed again on top, and the layers that were above it form
        // the range to drop. For Map, Game, StoreDialog and target Map, the range is 0 to 2; after
        // the push the stack is Game, StoreDialog, Map, and EndEnter leaves Map.
        mLayerStack.erase(mLayerStack.begin() + found);
        mLayerToRemoveBegin = found;
    } else {
        // A registered target that is not on the stack replaces the top: Map, Game with target
        // LoadGame gives the range 1 to 2 and ends as Map, LoadGame.
        mLayerToRemoveBegin = std::max(0, int(mLayerStack.size()) - 1);
    }
    mLayerToRemoveEnd = int(mLayerStack.size());
    return PushLayer(name, true, std::nullopt);
}

void LayerManager::DissmissDialogs() {
    if (mLayerStack.empty()) return;
    LayerMain* top = mLayerStack.back().get();
    if (!top || !top->IsDialog()) return;
    // Schedules the unbroken run of dialogs from the top down and stops at the first other layer.
    // With dialogs A and B over Map, the schedule is B, A.
    for (size_t i = mLayerStack.size(); i-- > 0;) {
        LayerMain* l = mLayerStack[i].get();
        if (!l || !l->IsDialog()) break;
        bool scheduled = std::any_of(mDisappearingLayers.begin(), mDisappearingLayers.end(),
                                     [l](const Disappearing& d) { return d.layer.get() == l; });
        if (!scheduled) mDisappearingLayers.push_back({eng::Ref<LayerMain>(l), false});
    }
    // Pops the first one, and FollowUp handles the rest. If a transition is running this call is
    // refused, but the schedule stays and is taken up when that transition ends.
    PopLayer(false);
}

// ---- templates ----

LayerMain* LayerManager::AddLayer(const std::string& templatePath, bool anim) {
    // Without a container the layer is placed directly under the manager's own object.
    eng::GameObject* parent = m_Container ? m_Container.get() : gameObject();
    eng::GameObject* g = eng::SceneLoader::Instantiate(templatePath, parent);
    if (!g) return nullptr;
    std::string& n = g->name;
    const std::string suffix = kCloneSuffix;
    if (n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0) n.resize(n.size() - suffix.size());
    LayerMain* layer = g->GetComponent<LayerMain>();
    if (!layer) {
        eng::Log::Error("layer template {} carries no layer", templatePath);
        eng::GameObject::Destroy(g);
        return nullptr;
    }
    // A reference set in the template is kept; only an app root fills in a missing one.
    if (!layer->m_GameMain && IsAppRoot()) layer->m_GameMain = this;

    // A second copy of a template replaces the first: a push by name must find the new one.
    while (LayerMain* old = GetLayer(g->name)) DiscardLayer(old);

    eng::Transform* t = g->transform();
    // The placement stored in the template is overridden, so each added layer starts from the same
    // position, scale and size offsets.
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale({1, 1, 1});
    if (eng::RectTransform* rt = g->rectTransform()) {
        rt->sizeDelta = {0, 0};
        rt->anchoredPosition = {0, 0};
    }
    // Stays inactive until the push activates it, which may be later if the push is queued.
    g->SetActive(false);
    m_Layers.emplace_back(layer);
    PushLayer(g->name, anim, std::nullopt);
    // Returned even when the push was only queued, so the layer may not be on the stack yet.
    return layer;
}

void LayerManager::FinishTransitionNow() {
    // Raising the serial first makes the abandoned animation's callback ignore itself.
    ++mTransitionSerial;
    // False suppresses FollowUp, so no queued push or scheduled pop starts in the middle of a
    // discard.
    if (mTransitionEnter) EndEnter(false);
    else EndExit(false);
}

void LayerManager::DiscardLayer(LayerMain* old) {
    // A transition of this very layer is closed first, while the layer is still on the stack; one
    // of another layer goes on.
    if (mLayerAnimating && mTransitionLayer.get() == old) FinishTransitionNow();
    Unregister(old);
    ForgetDisappearing(old);
    for (size_t i = 0; i < mLayerStack.size(); i++) {
        if (mLayerStack[i].get() != old) continue;
        bool wasCurrent = mCurrentLayer.get() == old;
        mLayerStack.erase(mLayerStack.begin() + long(i));
        int idx = int(i);
        // Keeps the pending drop range on the same layers after the erase. With the range 1 to 3,
        // removing index 0 gives 0 to 2, and removing index 1 gives 1 to 2.
        if (idx < mLayerToRemoveBegin) {
            mLayerToRemoveBegin--;
            mLayerToRemoveEnd--;
        } else if (idx < mLayerToRemoveEnd) {
            mLayerToRemoveEnd--;
        }
        if (wasCurrent) {
            // As a pop without animation: the layer below comes back.
            LayerMain* below = idx > 0 ? mLayerStack[size_t(idx) - 1].get() : nullptr;
            mCurrentLayer = below;
            if (below) {
                if (old->IsOpaque()) Notify(below, "OnShow", [&] { below->OnShow(); });
                else Notify(below, "OnTranslucentShow", [&] { below->OnTranslucentShow(); });
                below->transform()->SetAsLastSibling();
                below->gameObject()->SetActive(true);
            }
        }
        break;
    }
    // Still active means it has not been hidden by a finished transition, so OnHide is sent only
    // where it is due.
    if (old->gameObject()->activeSelf()) {
        Notify(old, "OnHide", [&] { old->OnHide(); });
        old->gameObject()->SetActive(false);
    }
    eng::GameObject::Destroy(old->gameObject());
}

void LayerManager::Unregister(LayerMain* layer) {
    std::erase_if(m_Layers, [layer](const eng::Ref<LayerMain>& r) { return r.get() == layer; });
}

void LayerManager::ForgetDisappearing(LayerMain* layer) {
    std::erase_if(mDisappearingLayers, [layer](const Disappearing& d) { return d.layer.get() == layer; });
}

void LayerManager::PruneDead() {
    // During a transition the stack must keep its positions: the drop range is stored as indices,
    // and EndExit relies on the back element.
    if (mLayerAnimating) return;
    // For the stack, an object merely waiting for destruction counts as dead; the registry drops
    // only refs that are already empty.
    auto dead = [](const eng::Ref<LayerMain>& r) { return !r || r->gameObject()->pendingDestroy(); };
    std::erase_if(m_Layers, [](const eng::Ref<LayerMain>& r) { return !r; });
    std::erase_if(mLayerStack, dead);
    std::erase_if(mDisappearingLayers, [](const Disappearing& d) { return !d.layer; });
    // Falls back to the top of the pruned stack, or to none when it is empty. No show notice is
    // sent.
    if (!mCurrentLayer || mCurrentLayer->gameObject()->pendingDestroy())
        mCurrentLayer = mLayerStack.empty() ? nullptr : mLayerStack.back().get();
}

// ---- clicks, messages, order ----

bool LayerManager::CanClick(const LayerMain* layer) const {
    if (mLayerAnimating || !layer) return false;
    if (layer == mCurrentLayer.get()) return true;
    // The layer directly under a translucent top also takes clicks. In A, B, C with C translucent,
    // B and C do and A does not.
    size_t n = mLayerStack.size();
    if (n < 2 || mLayerStack[n - 2].get() != layer) return false;
    LayerMain* top = mLayerStack[n - 1].get();
    return top && !top->IsOpaque();
}

void LayerManager::DispatchMessage(const std::string& name, const Message& msg) {
    // A copy, since a handler may add or remove layers. The first layer of that name to accept the
    // message ends the search.
    auto layers = m_Layers;
    for (auto& r : layers)
        if (LayerMain* l = r.get(); l && l->name() == name && l->HandleMessage(msg)) return;
}

void LayerManager::SetLayerSortingOrder(LayerMain* layer, int order) {
    if (!layer) return;
    eng::GameObject* g = layer->gameObject();
    auto* canvas = g->GetComponent<eng::Canvas>();
    // The canvas and raycaster are created on first use, so a template need not carry them.
    if (!canvas) {
        canvas = g->AddComponent<eng::Canvas>();
        g->AddComponent<eng::GraphicRaycaster>();
    }
    canvas->overrideSorting = true;
    canvas->sortingOrder = order;
    // Kept on the layer because the next push derives its order from it.
    layer->sortingOrder = order;
    if (sApplySortingOrderInViewTree) sApplySortingOrderInViewTree(layer, order);
}

// ---- banner ----

void LayerManager::SetBannerHeightInLocal(int bannerHeight) {
    // The old height tells a real banner change, which may animate, from a repeated call for a
    // newly current layer, which is placed at once.
    int previous = mBannerHeight;
    mBannerHeight = bannerHeight;
    LayerMain* cur = mCurrentLayer.get();
    // The height is stored before this exit, so a layer that becomes current later still gets it.
    if (!cur || !cur->m_BannerLayoutEnable || cur->OnBannerChange(bannerHeight)) return;
    eng::RectTransform* rt = cur->gameObject()->rectTransform();
    if (!rt) return;
    float bottom = rt->offsetMin().y;
    if (bottom == float(bannerHeight)) return;
    if (bannerHeight != previous) {
        StartBannerTween(cur, bottom, float(bannerHeight));
        return;
    }
    // Same height, but this layer was not inset yet (just pushed or revealed).
    if (mBannerLayoutAnimation && mBannerLayoutAnimation->mLayer.get() == cur) mBannerLayoutAnimation->Stop();
    rt->SetOffsetMin({0, float(bannerHeight)});
    cur->OnBannerChange(bannerHeight);
}

void LayerManager::StartBannerTween(LayerMain* layer, float from, float to) {
    // One tween object is created on demand and reused, so at most one banner movement runs per
    // manager.
    if (!mBannerLayoutAnimation) {
        mBannerLayoutAnimation = std::make_shared<BannerLayoutAnimation>();
        mBannerLayoutAnimation->interpolator = kBannerInterpolator;
    }
    BannerLayoutAnimation& a = *mBannerLayoutAnimation;
    // Stopped before its values change, so a running tween cannot apply the new range to the old
    // layer.
    a.Stop();
    a.mStart = from;
    a.mEnd = to;
    a.mLayer = layer;
    if (to <= from) {
        // A fall is immediate; starting the tween with no duration would fix it in spring mode for good.
        a.DoAnimation(1);
        return;
    }
    // The duration grows with the distance: a rise from 0 to 200 takes 200 / 100 * 0.35 = 0.7
    // seconds.
    a.durationSeconds = (to - from) / 100.0f * kBannerSecondsPer100;
    a.Start(layer->gameObject());
}

void LayerManager::BannerLayoutAnimation::DoAnimation(float t) {
    LayerMain* layer = mLayer.get();
    eng::RectTransform* rt = layer ? layer->gameObject()->rectTransform() : nullptr;
    if (!rt) return;
    // At t of 1 or more the exact end value is used, which avoids rounding and overshoot at the
    // end; from 0 to 120, t = 0.5 gives 60.
    float value = t >= 1 ? mEnd : mStart + (mEnd - mStart) * t;
    rt->SetOffsetMin({0, value});
    // The layer is told the height in whole units, truncated: 59.7 arrives as 59.
    layer->OnBannerChange(int(value));
}

// ---- app pause, first push, log ----

void LayerManager::OnAppPause() {
    // Set before the notices, so IsAppPausing is already true inside the handlers. Hidden layers
    // are notified too, as the loop covers the registry and not the stack.
    mIsAppPausing = true;
    auto layers = m_Layers;
    for (auto& r : layers)
        if (LayerMain* l = r.get()) l->OnAppPause();
}

void LayerManager::OnAppResume(float pauseDuration) {
    // Cleared first, so handlers already see the app as running.
    mIsAppPausing = false;
    auto layers = m_Layers;
    for (auto& r : layers)
        if (LayerMain* l = r.get()) l->OnAppResume(pauseDuration);
}

void LayerManager::InitLayers() {
    // Layers are switched off directly, without OnHide, because none has been shown through the
    // stack yet.
    for (auto& r : m_Layers)
        if (LayerMain* l = r.get()) l->gameObject()->SetActive(false);
    // On an empty stack this push runs without an enter animation, and it throws if the chosen
    // layer is not registered.
    PushLayer(Prefs::Instance().ContainsKey(kTestLevelKey) ? LayerDef::LAYER_GAME : LayerDef::LAYER_MAP);
}

void LayerManager::LogStack(const std::string& info) const {
    // Names run from the bottom of the stack to the top, each followed by a separator, as in
    // "start | layers=Map, Game, ".
    std::string line = info + " | layers=";
    for (auto& r : mLayerStack)
        if (LayerMain* l = r.get()) line += l->name() + ", ";
    eng::Log::Debug("{}", line);
}
