// Layer and dialog transitions play key-frame animation files through the UI animation engine.
#include "ui/KeyFrameAnimation.h"
#include "ui/LayerManager.h"
#include "ui/UIAnimationManager.h"

namespace {

bool StartKeyFrameTransition(const std::string& animation, eng::Transform* target, std::function<void()> onEnd,
                             const std::string& next) {
    auto anim = KeyFrameAnimation::Load(animation, target);
    if (!anim) return false;
    // An endless (or absurdly long) file would keep the stack in transition and refuse every click.
    anim->EndAsATransition();
    anim->endListener = [onEnd](UIAnimation*) { onEnd(); };
    anim->nextAnimation = next;
    UIAnimationManager::StartAnimation(anim);
    return true;
}

const bool kInstalled = [] {
    if (!LayerManager::sAnimationStarter) LayerManager::sAnimationStarter = StartKeyFrameTransition;
    return true;
}();

}  // namespace
