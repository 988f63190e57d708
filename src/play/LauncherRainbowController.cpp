/*
 * Drives a row of counter balls and the animator on their parent object. Awake collects the balls
 * from the animator's children and hides them, so ShowBall, HideBalls and litBalls have nothing to
 * work on until it has run. The lit count is not stored but read back from the balls' active
 * flags.
 */
#include "play/LauncherRainbowController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteAnimator.h"

BUBBLES_COMPONENT(LauncherRainbowController);

void LauncherRainbowController::Awake() {
    tipBalls.clear();
    eng::SpriteAnimator* anim = allRainbowAnimator.get();
    if (!anim) {
        eng::Log::Error("LauncherRainbowController {}: no animator; the counter shows no balls", gameObject()->Path());
        return;
    }
    eng::Transform* parent = anim->transform();
    // Child order sets the ball index, so reordering the children changes which ball ShowBall(0)
    // lights.
    for (int i = 0; i < parent->childCount(); i++) tipBalls.emplace_back(parent->GetChild(i)->gameObject());
    eng::Log::Info("tipBalls {}", tipBalls.size());
    HideBalls();
}

void LauncherRainbowController::Serialize(eng::FieldVisitor& v) { v.Field("allRainbowAnimator", allRainbowAnimator); }

void LauncherRainbowController::HideBalls() {
    if (tipBalls.empty()) return;
    if (eng::SpriteAnimator* anim = allRainbowAnimator.get()) {
        anim->Stop();
        // PlayFullAnim enables the animator again before it plays.
        anim->SetEnabled(false);
    }
    for (auto& ball : tipBalls)
        if (ball) ball->SetActive(false);
}

void LauncherRainbowController::ShowBall(int i) {
    // The signed test comes first, so a negative index never reaches the size_t cast.
    if (i < 0 || i >= int(tipBalls.size()) || !tipBalls[size_t(i)]) {
        eng::Log::Warn("LauncherRainbowController: no ball {} of {}", i, tipBalls.size());
        return;
    }
    tipBalls[size_t(i)]->SetActive(true);
}

void LauncherRainbowController::PlayFullAnim() {
    eng::SpriteAnimator* anim = allRainbowAnimator.get();
    if (!anim) return;
    anim->SetEnabled(true);
    anim->Play(kAllRainbowState, 0);
}

int LauncherRainbowController::litBalls() const {
    int n = 0;
    // A ball that no longer exists counts as unlit.
    for (const auto& ball : tipBalls) n += ball && ball->activeSelf();
    return n;
}
