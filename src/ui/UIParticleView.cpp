/*
 * Feeds the particle system on its own object to the canvas: stepping and drawing both go through
 * one cached lookup, and both do nothing while the object has no system.
 */
#include "ui/UIParticleView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

BUBBLES_COMPONENT(UIParticleView);

// A miss is not cached, so a system added later is still found.
eng::ParticleSystem* UIParticleView::system() {
    if (!system_) system_ = gameObject()->GetComponent<eng::ParticleSystem>();
    return system_;
}

void UIParticleView::Update() {
    // An enabled system steps itself.
    if (eng::ParticleSystem* ps = system(); ps && !ps->enabled()) ps->Simulate(eng::Time::deltaTime);
}

// The two alphas multiply: 0.5 from the canvas and 0.5 here give 0.25.
void UIParticleView::Draw(eng::DrawList& out, const eng::Matrix2D& toDevice, float alpha) {
    if (eng::ParticleSystem* ps = system()) ps->DrawParticles(out, toDevice, alpha * color.a);
}
