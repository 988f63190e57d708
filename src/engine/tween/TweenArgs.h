#pragma once
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <string>

namespace eng {

class GameObject;

// How a tween runs, written as data: Tween::MoveTo(go, to, {.time = 1.5f, .local = true, .onComplete = fn}).
struct TweenArgs {
    std::string name{};                  ///< for Stop(go, name) and StopByName; "" leaves it unnamed
    float time = 1.0f;                   ///< seconds from start to end
    float speed = 0;                     ///< units (or value units) per second; > 0 replaces time by distance / speed
    float delay = 0;                     ///< seconds before it starts; start values are read when the delay ends
    Ease ease = Ease::Linear;            ///< a kind or a name ("easeOutQuad", "easeoutquad", "out-quad")
    bool local = false;                  ///< positions and offsets in the parent's space instead of world space
    bool moveToPath = true;              ///< paths: start from where the object stands, then run through the points
    std::function<void()> onUpdate{};    ///< after every step that changed something, the last one included
    std::function<void()> onComplete{};  ///< once, after the end values are set; never for a stopped tween
    std::string onCompleteMethod{};      ///< also at the end: this registered method, called by name...
    std::string onCompleteParam{};       ///< ...with this argument...
    Ref<GameObject> onCompleteTarget{};  ///< ...on this object's components (default: the tweened object)
};

}  // namespace eng
