/*
 * Places a pool of reusable markers over the bubbles of a power preview. ShowTip drops dead
 * markers, grows the pool to the number of bubbles, then positions or hides each one. Lookup and
 * creation of the single controller share a lock, and an object waiting for destruction counts as
 * gone.
 */
#include "play/BeamTipController.h"

#include "core/ResourceManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "play/Bubble.h"

BUBBLES_COMPONENT(BeamTipController);

BeamTipController* BeamTipController::Instance() {
    std::lock_guard<std::mutex> guard(lock_);
    if (BeamTipController* live = instance_.get(); live && !live->gameObject()->pendingDestroy()) return live;
    eng::GameObject* obj = eng::GameObject::Create("BeamTipController");
    eng::GameObject::DontDestroyOnLoad(obj);
    BeamTipController* controller = obj->AddComponent<BeamTipController>();
    instance_ = controller;
    return controller;
}

BeamTipController* BeamTipController::Current() {
    std::lock_guard<std::mutex> guard(lock_);
    BeamTipController* live = instance_.get();
    return live && !live->gameObject()->pendingDestroy() ? live : nullptr;
}

void BeamTipController::OnDestroy() {
    // A replacement may have been stored while this object was waiting for destruction; the check
    // keeps that newer reference.
    if (instance_.get() == this) instance_.reset();
}

bool BeamTipController::Grow(size_t count) {
    while (renderObjs.size() < count) {
        // Tested inside the loop, so a pool that is already large enough still succeeds after a
        // failed load.
        if (missingTemplate_) return false;
        ResourceManager::ResourcePtr prefab = ResourceManager::TryLoadPrefab(path);
        eng::GameObject* marker = prefab ? prefab->Instantiate(gameObject()) : nullptr;
        if (!marker) {
            // Said once: the aim line asks every frame.
            eng::Log::Error("BeamTipController: no marker template {}; power previews show no markers", path);
            missingTemplate_ = true;
            return false;
        }
        // Hidden until ShowTip has given it a position.
        marker->SetActive(false);
        renderObjs.emplace_back(marker);
    }
    return true;
}

void BeamTipController::ShowTip(const std::vector<Bubble*>& bubbles) {
    if (bubbles.empty()) {
        HideAll();
        return;
    }
    // Markers destroyed from outside are dropped and made again.
    std::erase_if(renderObjs, [](const eng::Ref<eng::GameObject>& r) { return !r; });
    // The result is not needed: if growth fails, the markers made so far are still used.
    Grow(bubbles.size());
    // Walks the pool, not the bubbles, so leftovers from a longer preview are hidden. With 5
    // markers and 3 bubbles, 0 to 2 are placed and 3 and 4 are hidden.
    for (size_t j = 0; j < renderObjs.size(); j++) {
        eng::GameObject* marker = renderObjs[j].get();
        Bubble* target = j < bubbles.size() ? bubbles[j] : nullptr;
        if (!target) {
            marker->SetActive(false);
            continue;
        }
        marker->transform()->SetPosition(target->transform()->position());
        marker->SetActive(true);
    }
}

void BeamTipController::HideAll() {
    // Dead references are possible here, because only ShowTip removes them.
    for (auto& r : renderObjs)
        if (eng::GameObject* marker = r.get(); marker && marker->activeSelf()) marker->SetActive(false);
}
