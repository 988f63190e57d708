#pragma once
#include "engine/render/Graphic.h"

namespace eng {
class ParticleSystem;
}

// Shows the particle system on its object inside a UI canvas, in the canvas's order and space. The
// system itself is disabled on the template (a renderer is drawn through the world camera, outside the
// canvas), so this view also advances it each frame.
class UIParticleView : public eng::Graphic {
public:
    eng::ParticleSystem* system();

    void Update() override;
    void Draw(eng::DrawList& out, const eng::Matrix2D& toDevice, float alpha) override;
    bool IsRaycastHit(eng::Vec2) const override { return false; }

private:
    eng::ParticleSystem* system_ = nullptr;
};
