/*
 * Hides the effect's pictures and children in Awake, then shows them after a random delay through
 * a ShowDelay call scheduled by name. Two lists record what was hidden, so parts that were already
 * off stay off.
 */
#include "play/effects/EffectDelay.h"

#include "core/RandomUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <random>

BUBBLES_COMPONENT(EffectDelay);

EffectDelay::EffectDelay() {
    // The name must match the one Awake passes to Invoke.
    RegisterMethod("ShowDelay", [this](const std::string&) { ShowDelay(); });
}

void EffectDelay::Awake() {
    eng::GameObject* self = gameObject();
    for (auto* r : self->GetComponents<eng::Renderer>())
        if (r->enabled()) {
            r->SetEnabled(false);
            hiddenRenderers_.push_back(r);
        }
    for (const auto& child : self->children())
        if (child->activeSelf()) {
            child->SetActive(false);
            hiddenChildren_.push_back(child.get());
        }
    shown_ = false;
    delay_ = std::uniform_real_distribution<float>(0.0f, kMaxDelay)(RandomUtils::Generator());
    Invoke("ShowDelay", delay_);
}

void EffectDelay::ShowDelay() {
    // A repeated call does nothing, nor does one before Awake, because shown_ starts out true.
    if (shown_) return;
    shown_ = true;
    eng::GameObject* self = gameObject();
    // The stored pointers are only compared, not dereferenced, as a renderer may have been removed
    // during the delay.
    for (auto* r : self->GetComponents<eng::Renderer>())
        if (std::find(hiddenRenderers_.begin(), hiddenRenderers_.end(), r) != hiddenRenderers_.end()) r->SetEnabled(true);
    // Children destroyed meanwhile are no longer among the object's children.
    for (const auto& child : self->children())
        if (std::find(hiddenChildren_.begin(), hiddenChildren_.end(), child.get()) != hiddenChildren_.end())
            child->SetActive(true);
    hiddenRenderers_.clear();
    hiddenChildren_.clear();
}
