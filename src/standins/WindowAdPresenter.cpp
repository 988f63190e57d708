#include "standins/WindowAdPresenter.h"

#include "engine/bridge/DelayQueue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/render/Canvas.h"
#include "engine/render/GraphicRaycaster.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Text.h"
#include "engine/runner/Runner.h"
#include "engine/ui/Button.h"
#include "standins/AdMediation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace standins {
namespace {
constexpr int kCardOrder = 32000;    // above every canvas of the game
constexpr int kBannerOrder = 31000;  // above the game, below a full-screen card
constexpr double kSlack = 1e-3;      // frame-clock rounding when reading the time left

// A template as a root canvas on the topmost sorting layer that takes every touch on it.
eng::GameObject* Raise(const char* path, int order) {
    eng::GameObject* root = eng::SceneLoader::Instantiate(path);
    if (!root) return nullptr;
    eng::GameObject::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->sortingLayerName = eng::SortingLayers::Names().back();
    canvas->sortingOrder = order;
    root->AddComponent<eng::GraphicRaycaster>();
    return root;
}

template <typename T>
T* Part(eng::GameObject* root, const char* path) {
    eng::GameObject* g = root->Find(path);
    T* part = g ? g->GetComponent<T>() : nullptr;
    if (!part) eng::Log::Error("ads: {} has no {} with the expected component", WindowAdPresenter::kCardTemplate, path);
    return part;
}

// One full-screen ad on screen; shared by its timer and its buttons.
struct Showing {
    AdKind kind = AdKind::Interstitial;
    double endsAt = 0;
    bool ended = false, closed = false;
    AdPresenter::Result result{false, false};
    std::function<void(AdPresenter::Result)> onClosed;
    eng::Ref<eng::GameObject> root, skip;
    eng::Ref<eng::Text> countdown, body;
    eng::Ref<eng::Button> close;
};

void Close(const std::shared_ptr<Showing>& s, bool completed) {
    if (s->closed) return;
    s->closed = true;
    if (auto* root = s->root.get()) eng::GameObject::Destroy(root);
    AdPresenter::Result result = s->result;
    result.completed = completed;
    s->onClosed(result);
}

// Shows the seconds left, rounded up, and comes back when that number changes; at the end the
// ad may be closed. Keeps watching once a second after that, so a card torn down by someone
// else still reports its close.
void Tick(const std::shared_ptr<Showing>& s) {
    if (s->closed) return;
    if (!s->root) {
        eng::Log::Warn("ads: the {} card was removed before it was closed", AdKindName(s->kind));
        return Close(s, false);
    }
    double next = 1;
    const double left = s->endsAt - eng::Time::realtimeSinceStartup;
    if (left > kSlack) {
        const double shown = std::ceil(left - kSlack);
        if (auto* t = s->countdown.get()) t->SetText(fmt::format("Closes in {}", int(shown)));
        next = left - (shown - 1);
    } else if (!s->ended) {
        s->ended = true;
        if (auto* t = s->countdown.get())
            t->SetText(s->kind == AdKind::Rewarded ? "Reward earned. You may close the video." : "You may close the ad.");
        if (auto* b = s->close.get()) b->SetInteractable(true);
        if (auto* g = s->skip.get()) g->SetActive(false);
    }
    eng::DelayQueue::After(next, [s] { Tick(s); });
}

const bool gRegistered = [] {
    // After the stand-ins are reset for the run (-1000), before the game's own start-up.
    eng::Runner::AddStartup(
        [] {
            if (!eng::Runner::options().headless) AdMediation::Get().SetPresenter(std::make_unique<WindowAdPresenter>());
        },
        -900);
    return true;
}();

}  // namespace

WindowAdPresenter::~WindowAdPresenter() {
    if (auto* b = banner_.get()) eng::GameObject::Destroy(b);
}

void WindowAdPresenter::Show(const Request& request, std::function<void(Result)> onClosed) {
    eng::GameObject* root = Raise(kCardTemplate, kCardOrder);
    auto s = std::make_shared<Showing>();
    if (root) {
        s->root = root;
        s->countdown = Part<eng::Text>(root, "Panel/Countdown");
        s->body = Part<eng::Text>(root, "Panel/Body/Text");
        s->close = Part<eng::Button>(root, "Panel/Close");
        auto* title = Part<eng::Text>(root, "Panel/Title");
        auto* unit = Part<eng::Text>(root, "Panel/Unit");
        auto* bodyButton = Part<eng::Button>(root, "Panel/Body");
        auto* skip = Part<eng::Button>(root, "Panel/Skip");
        if (!s->countdown || !s->body || !s->close || !title || !unit || !bodyButton || !skip) {
            eng::GameObject::Destroy(root);
            root = nullptr;
        } else {
            s->skip = skip->gameObject();
            title->SetText(request.kind == AdKind::Rewarded ? "Rewarded video" : "Advertisement");
            unit->SetText("Ad unit: " + request.unit);
            // The listeners die with the card, so they may hold the state.
            bodyButton->onClick.AddListener([s] {
                if (s->closed || s->result.clicked) return;
                s->result.clicked = true;
                if (auto* t = s->body.get()) t->SetText("This would open the advertiser's page.");
            });
            skip->onClick.AddListener([s] { Close(s, false); });  // closed early: no reward
            s->close->onClick.AddListener([s] {
                if (s->ended) Close(s, true);
            });
            s->close->SetInteractable(false);
            if (request.kind != AdKind::Rewarded) {
                skip->gameObject()->SetActive(false);
                auto* rt = s->close->gameObject()->rectTransform();
                rt->anchoredPosition = {0, rt->anchoredPosition.y};
            }
        }
    }
    if (!root) {
        eng::Log::Error("ads: no ad card to show; the {} closes by itself after its duration", AdKindName(request.kind));
        return AdPresenter::Show(request, std::move(onClosed));
    }
    card_ = root;
    s->kind = request.kind;
    s->onClosed = std::move(onClosed);
    s->endsAt = eng::Time::realtimeSinceStartup + (std::isfinite(request.seconds) ? std::max(0.0, request.seconds) : 0.0);
    Tick(s);
}

void WindowAdPresenter::SetBanner(bool visible, float height) {
    if (!visible) {
        if (auto* b = banner_.get()) eng::GameObject::Destroy(b);
        banner_.reset();
        return;
    }
    eng::GameObject* b = banner_.get();
    if (!b) {
        b = Raise(kBannerTemplate, kBannerOrder);
        if (!b) return;  // logged by the loader; the banner's space stays free all the same
        banner_ = b;
    }
    eng::GameObject* strip = b->Find("Strip");
    if (!strip || !strip->rectTransform()) {
        eng::Log::Error("ads: {} has no Strip to size", kBannerTemplate);
        return;
    }
    strip->rectTransform()->sizeDelta.y = std::max(0.0f, height);
}

eng::GameObject* WindowAdPresenter::card() const { return card_.get(); }
eng::GameObject* WindowAdPresenter::banner() const { return banner_.get(); }

}  // namespace standins
