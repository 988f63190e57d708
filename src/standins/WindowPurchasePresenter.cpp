#include "standins/WindowPurchasePresenter.h"

#include "engine/bridge/DelayQueue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Canvas.h"
#include "engine/render/GraphicRaycaster.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Text.h"
#include "engine/runner/Runner.h"
#include "engine/ui/Button.h"
#include "standins/InAppStore.h"

#include <memory>

namespace standins {
namespace {
constexpr int kCardOrder = 32000;  // above every canvas of the game

WindowPurchasePresenter::PriceText& Prices() {
    static WindowPurchasePresenter::PriceText fn;
    return fn;
}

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
    if (!part) eng::Log::Error("IAP: {} has no {} with the expected component", WindowPurchasePresenter::kCardTemplate, path);
    return part;
}

// One confirmation on screen; shared by its two buttons.
struct Asking {
    bool answered = false;
    std::function<void(bool)> answer;
    eng::Ref<eng::GameObject> root;
};

void Answer(const std::shared_ptr<Asking>& a, bool approved) {
    if (a->answered) return;
    a->answered = true;
    if (auto* root = a->root.get()) eng::GameObject::Destroy(root);
    a->answer(approved);
}

// A card torn down by someone else counts as cancelled, so the store is never left waiting.
void Watch(const std::shared_ptr<Asking>& a) {
    if (a->answered) return;
    if (!a->root) {
        eng::Log::Warn("IAP: the confirmation card was removed before it was answered; taken as cancelled");
        return Answer(a, false);
    }
    eng::DelayQueue::After(1, [a] { Watch(a); });
}

const bool gRegistered = [] {
    // After the stand-ins are reset for the run (-1000), before the game's own start-up.
    eng::Runner::AddStartup(
        [] {
            if (!eng::Runner::options().headless) InAppStore::Get().SetPresenter(std::make_unique<WindowPurchasePresenter>());
        },
        -900);
    return true;
}();

}  // namespace

void WindowPurchasePresenter::SetPriceText(PriceText fn) { Prices() = std::move(fn); }

void WindowPurchasePresenter::Confirm(const Request& request, std::function<void(bool approved)> answer) {
    eng::GameObject* root = Raise(kCardTemplate, kCardOrder);
    auto* product = root ? Part<eng::Text>(root, "Panel/Product") : nullptr;
    auto* price = root ? Part<eng::Text>(root, "Panel/Price") : nullptr;
    auto* buy = root ? Part<eng::Button>(root, "Panel/Buy") : nullptr;
    auto* cancel = root ? Part<eng::Button>(root, "Panel/Cancel") : nullptr;
    if (!product || !price || !buy || !cancel) {
        if (root) eng::GameObject::Destroy(root);
        eng::Log::Error("IAP: no confirmation card to show; {} is answered with the configured outcome", request.productId);
        return PurchasePresenter::Confirm(request, std::move(answer));
    }
    product->SetText(request.productId);
    std::string priceText = Prices() ? Prices()(request.productId) : std::string();
    price->SetText(priceText);
    price->gameObject()->SetActive(!priceText.empty());

    auto a = std::make_shared<Asking>();
    a->answer = std::move(answer);
    a->root = root;
    // The listeners die with the card, so they may hold the state.
    buy->onClick.AddListener([a] { Answer(a, true); });
    cancel->onClick.AddListener([a] { Answer(a, false); });
    card_ = root;
    Watch(a);
}

eng::GameObject* WindowPurchasePresenter::card() const { return card_.get(); }

}  // namespace standins
