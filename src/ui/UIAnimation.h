#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

class UIAnimationListener;
namespace eng {
class Graphic;
class CanvasGroup;
class Transform;
}  // namespace eng

// Base of every UI animation: stepped once per frame by UIAnimationManager until it reports done.
class UIAnimation {
public:
    using OnAnimationStartDelegate = std::function<void(UIAnimation*)>;
    using OnAnimationEndDelegate = std::function<void(UIAnimation*)>;
    using OnAnimationDelegate = std::function<void(UIAnimation*)>;
    static constexpr int DEFAULT_FPS = 24;

    virtual ~UIAnimation() = default;
    /// Advances by dt seconds and applies; true when done.
    virtual bool Animate(float dt);
    /// Whether the animated object still exists.
    virtual bool IsTargetEnabled();
    /// Rewinds to the start.
    virtual void Reset() {}

    /// Marks the animation stopped; the driver drops it at its next step without an end callback.
    void Stop() { stopped = true; }

    // Alpha helpers shared with the key-frame animations.
    /// The graphic (a leaf object's image) and the group-alpha component of an object; adds a group when it has neither.
    static void GetAlphaComponent(eng::Transform* transform, eng::Graphic*& graphic, eng::CanvasGroup*& canvasGroup);
    static float GetAlphaFromComponent(eng::Transform* transform);
    static void ApplyAlphaToComponent(eng::Graphic* graphic, eng::CanvasGroup* canvasGroup, float a);

    OnAnimationStartDelegate startListener;
    OnAnimationEndDelegate endListener;
    OnAnimationDelegate animationListener;
    bool isClickAnimation = false;
    bool stopped = false;
    std::string name;
    eng::Ref<eng::GameObject> go;
    eng::Ref<UIAnimationListener> uiAnimationListener;
};
