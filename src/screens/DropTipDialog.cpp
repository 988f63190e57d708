/*
 * Shows a short message over the game through one shared object that is kept between uses.
 * Instance finds or builds it, and Show picks the picture and text, reveals the children and sets
 * a timer that hides them again. The flag currentShow spans that time: it turns away further
 * requests and tells the registry whether a toast is up. The object itself is not switched off,
 * just its children.
 */
#include "screens/DropTipDialog.h"

#include "core/LanguageKey.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "ui/Dialog.h"
#include "ui/DialogRegistry.h"

#include <string>

BUBBLES_COMPONENT(DropTipDialog);

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    // Registered during static initialisation, but the callback looks for the toast only when
    // asked. It uses Showing, so a query does not create one.
    DialogRegistry::AddOutsideStack("DropTipDialog", []() -> eng::GameObject* {
        DropTipDialog* tip = DropTipDialog::Showing();
        return tip ? tip->gameObject() : nullptr;
    });
    return true;
}();
}  // namespace

namespace {
constexpr const char* kCanvasName = "Canvas";
constexpr const char* kLayersName = "Layers";
constexpr const char* kHideTag = "drop_tip_hide";
}  // namespace

void DropTipDialog::Serialize(eng::FieldVisitor& v) {
    v.Field("tipText", tipText);
    v.Field("tipImgs", tipImgs);
}

eng::GameObject* DropTipDialog::Parent() {
    for (eng::GameObject* root : eng::Engine::Get().Roots()) {
        if (root->pendingDestroy()) continue;
        eng::GameObject* canvas = root->name == kCanvasName ? root : root->FindDeep(kCanvasName);
        // A canvas without the layers child does not end the search; the next root is tried.
        if (eng::GameObject* layers = canvas ? canvas->Find(kLayersName) : nullptr) return layers;
    }
    return nullptr;
}

DropTipDialog* DropTipDialog::Showing() {
    DropTipDialog* live = instance.get();
    return live && !live->gameObject()->pendingDestroy() && live->currentShow ? live : nullptr;
}

DropTipDialog* DropTipDialog::Instance() {
    // Held through the whole creation, so two callers cannot each build a toast. The mutex is not
    // recursive: nothing run by the instantiation, such as Awake, may call Instance again.
    std::lock_guard<std::mutex> guard(lock);
    // An object already marked for destruction counts as gone and is replaced by a new one.
    if (DropTipDialog* live = instance.get(); live && !live->gameObject()->pendingDestroy()) return live;
    eng::GameObject* parent = Parent();
    if (!parent) eng::Log::Warn("drop tip: no {}/{} in the scene; the toast stands on its own", kCanvasName, kLayersName);
    eng::GameObject* g = eng::SceneLoader::Instantiate(PATH, parent);
    DropTipDialog* tip = g ? g->GetComponent<DropTipDialog>() : nullptr;
    if (!tip) {
        eng::Log::Error("drop tip: template {} is missing or carries no toast", PATH);
        // An object without the component is removed again, since no reference to it is kept and
        // nothing could hide it later.
        if (g) eng::GameObject::Destroy(g);
        return nullptr;
    }
    auto* canvas = g->GetComponent<eng::Canvas>();
    if (!canvas) canvas = g->AddComponent<eng::Canvas>();
    // It sorts by the template's own order, above the layers.
    canvas->overrideSorting = true;
    instance = tip;
    return tip;
}

void DropTipDialog::Awake() {
    childs.clear();
    for (auto& child : gameObject()->children()) childs.emplace_back(child.get());
    SetChildren(false);
}

void DropTipDialog::SetChildren(bool on) {
    for (auto& child : childs)
        if (child) child->SetActive(on);
}

void DropTipDialog::Show(int type, int count) {
    // The warning picture gets its language sprite on each call, before the busy test, so even a
    // dropped request refreshes it.
    if (kMovesWarning < int(tipImgs.size()) && tipImgs[kMovesWarning]) {
        if (auto* image = tipImgs[kMovesWarning]->GetComponentInChildren<eng::Image>(true)) Dialog::SetLanguageSpriteText(image, LanguageKey::DROPTIP_TIPS);
    }
    if (currentShow) return;
    if (type < 0 || type >= int(tipImgs.size())) {
        eng::Log::Warn("drop tip: no tip of type {}", type);
        return;
    }
    // Set only after the type has passed its test. A rejected type starts no timer, so setting the
    // flag earlier would block later toasts.
    currentShow = true;
    if (tipText) {
        std::string text;
        // Type 1 with count 12 reads "+12"; the warning clears the text, so no number from an
        // earlier toast remains.
        if (type != kMovesWarning) {
            text = "+";
            text += std::to_string(count);
        }
        tipText->SetText(text);
    }
    // Chooses the one picture of this type. SetChildren reaches direct children alone, so both
    // steps are needed to make it visible.
    for (size_t i = 0; i < tipImgs.size(); i++)
        if (tipImgs[i]) tipImgs[i]->SetActive(int(i) == type);
    SetChildren(true);
    Invoke(
        [this] {
            SetChildren(false);
            currentShow = false;
        },
        kShowSeconds, kHideTag);
}
