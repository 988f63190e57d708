/*
 * Keeps the list of running animations on one persistent object, created on first use, and steps
 * them every frame. StartAnimation rewinds an animation and lists it; Update drops it once it is
 * done, stopped or has lost its target. The IsAnimating queries read flags from the object's
 * UIAnimationInitState instead of searching the list.
 */
#include "ui/UIAnimationManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "ui/KeyFrameAnimation.h"
#include "ui/UIAnimation.h"
#include "ui/UIAnimationInitState.h"

BUBBLES_COMPONENT(UIAnimationManager);

UIAnimationManager* UIAnimationManager::Get() {
    eng::GameObject* main = eng::GameObject::FindGlobal(std::string("/") + MAIN);
    if (!main) {
        main = eng::GameObject::Create(MAIN);
        eng::GameObject::DontDestroyOnLoad(main);
    }
    auto* m = main->GetComponent<UIAnimationManager>();
    if (!m) m = main->AddComponent<UIAnimationManager>();
    return m;
}

void UIAnimationManager::StartAnimation(std::shared_ptr<UIAnimation> anim) {
    if (!anim) return;
    UIAnimationManager* m = Get();
    // A restart of a running animation rewinds it in place: listing it twice would step it twice a frame.
    bool listed = false;
    for (auto& a : m->mAnimations)
        if (a == anim) listed = true;
    if (!listed) m->mAnimations.push_back(anim);
    anim->stopped = false;
    anim->Reset();
    // A zero step applies the starting pose at once instead of waiting for the next Update, unless
    // a start delay holds it back.
    anim->Animate(0);
}

void UIAnimationManager::Update() {
    if (mAnimations.empty()) return;
    float dt = eng::Time::deltaTime;
    // Callbacks may start animations during the loop; those are appended past n and get their
    // first timed step next frame.
    size_t n = mAnimations.size();
    for (size_t i = 0; i < n; i++) {
        // Hold a reference: a callback may drop the last other owner.
        std::shared_ptr<UIAnimation> a = mAnimations[i];
        if (!a) continue;
        // The target and stop checks come first, so neither case steps the animation again.
        // Emptying the slot rather than erasing it keeps the indices valid.
        if (!a->IsTargetEnabled() || a->stopped || a->Animate(dt)) mAnimations[i].reset();
    }
    // Going backwards, an erase shifts only entries already checked or added during the loop.
    for (size_t i = n; i-- > 0;)
        if (!mAnimations[i]) mAnimations.erase(mAnimations.begin() + i);
}

std::shared_ptr<KeyFrameAnimation> UIAnimationManager::StartAnimation(const std::string& resPath, eng::Transform* root) {
    auto a = KeyFrameAnimation::Load(resPath, root);
    if (a) StartAnimation(a);
    return a;
}

bool UIAnimationManager::IsAnimating(eng::Transform* root) {
    auto* st = root ? root->gameObject()->GetComponent<UIAnimationInitState>() : nullptr;
    return st && st->animating;
}

bool UIAnimationManager::IsAnimatingClick(eng::Transform* root) {
    auto* st = root ? root->gameObject()->GetComponent<UIAnimationInitState>() : nullptr;
    return st && st->animating && st->isClickAnimation;
}

size_t UIAnimationManager::runningCount() const {
    size_t n = 0;
    // Slots emptied during an Update still occupy the list until its end, so they are not counted.
    for (auto& a : mAnimations)
        if (a) n++;
    return n;
}
