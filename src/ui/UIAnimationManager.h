#pragma once
#include "engine/core/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

class UIAnimation;
class KeyFrameAnimation;
namespace eng {
class Transform;
}

// The single driver of every running UI animation, on the object "Main"; steps them each frame in the
// order they were started.
class UIAnimationManager : public eng::Behaviour {
public:
    static constexpr const char* MAIN = "Main";

    /// Registers, rewinds and applies the first frame of an animation at once.
    static void StartAnimation(std::shared_ptr<UIAnimation> anim);
    /// Loads "Layers/Animation/" + resPath, binds it below root and starts it; null (logged) when unusable.
    static std::shared_ptr<KeyFrameAnimation> StartAnimation(const std::string& resPath, eng::Transform* root);
    /// Whether a key-frame animation bound to this object runs (click animations only with IsAnimatingClick).
    static bool IsAnimating(eng::Transform* root);
    static bool IsAnimatingClick(eng::Transform* root);
    /// The driver, made on first use.
    static UIAnimationManager* Get();
    void Update() override;
    size_t runningCount() const;
    const std::vector<std::shared_ptr<UIAnimation>>& animations() const { return mAnimations; }

private:
    std::vector<std::shared_ptr<UIAnimation>> mAnimations;
};
