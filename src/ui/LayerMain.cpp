/*
 * Supplies the default behaviour of a layer and forwards its navigation requests to the manager.
 * Awake routes the buttons of the layer's tree to the virtual OnClick, so a subclass handles
 * clicks by overriding that one method. The push and pop helpers hold no state of their own: they
 * resolve the manager on each call and log a warning when there is none.
 */
#include "ui/LayerMain.h"

#include "core/SoundService.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "ui/LayerManager.h"
#include "ui/SceneUtil.h"

#include <functional>

BUBBLES_COMPONENT(LayerMain);

void LayerMain::Serialize(eng::FieldVisitor& v) {
    v.Field("m_GameMain", m_GameMain);
    v.Field("m_EnterAnimation", m_EnterAnimation);
    v.Field("m_ExitAnimation", m_ExitAnimation);
    v.Field("m_NormalAnimation", m_NormalAnimation);
    v.Field("m_DestroyOnClose", m_DestroyOnClose);
    v.Field("m_BannerLayoutEnable", m_BannerLayoutEnable);
    v.Field("m_OffsetYOnBanner", m_OffsetYOnBanner);
}

void LayerMain::Awake() {
    // A nameless layer returns before any button is bound, so its clicks never reach OnClick
    // through here.
    if (name().empty()) return;
    SceneUtil::RemoveEditorOnlyObjects(gameObject());
    // The handler holds a Ref, not a raw this, so a click that arrives after the layer is gone
    // does nothing.
    eng::Ref<LayerMain> self(this);
    SceneUtil::AttachNguiButtonsInViewTree(transform(), [self](eng::GameObject* g) {
        if (self) self->OnClick(g);
    });
    canEscape = false;
}

LayerManager* LayerMain::manager() const { return m_GameMain.get(); }

bool LayerMain::CanClick() {
    LayerManager* m = manager();
    return m && m->CanClick(this);
}

void LayerMain::OnClick(eng::GameObject*) {
    SoundService::Play("button");
}

bool LayerMain::HandleMessage(const Message&) { return false; }

void LayerMain::OnBackPressed() {
    // Pops whatever is on top of the stack, which need not be this layer.
    if (LayerManager* m = manager()) m->PopLayer(true);
}

bool LayerMain::OnBannerChange(int bannerHeight) {
    // False tells the manager to inset the layer itself.
    if (m_OffsetYOnBanner == 0) return false;
    eng::Vec3 p = transform()->localPosition();
    // With an offset of 90, a banner of any positive height gives y = 90, and height 0 gives y =
    // 0.
    p.y = bannerHeight > 0 ? float(m_OffsetYOnBanner) : 0.0f;
    transform()->SetLocalPosition(p);
    return true;
}

LayerMain* LayerMain::PushLayer(const std::string& name) {
    LayerManager* m = manager();
    if (!m) {
        eng::Log::Warn("layer {}: no app root to push {}", this->name(), name);
        return nullptr;
    }
    // Null also comes back when a running transition makes the manager queue the push.
    return m->PushLayer(name, true, std::nullopt);
}

LayerMain* LayerMain::PopLayer() {
    LayerManager* m = manager();
    if (!m) {
        eng::Log::Warn("layer {}: no app root to pop", name());
        return nullptr;
    }
    return m->PopLayer(true);
}

LayerMain* LayerMain::PopToLayer(const std::string& name) {
    LayerManager* m = manager();
    if (!m) {
        eng::Log::Warn("layer {}: no app root to pop to {}", this->name(), name);
        return nullptr;
    }
    return m->PopToLayer(name);
}

bool LayerMain::IsAppPausing() const {
    LayerManager* m = manager();
    return m && m->IsAppPausing();
}

bool LayerMain::IsVisible() const { return gameObject()->activeSelf(); }
