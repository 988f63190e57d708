#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/tween/TweenArgs.h"
#include "engine/tween/TweenId.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

// The tweening library: starts, stops and counts tweens of game objects. Every start returns the new
// tween's id, or an empty id (with one warning) when the object is missing or already destroyed.
// A tween reads its start values when it starts (after its delay) and sets its end values exactly
// when it ends; it takes `args.time` seconds, or distance / `args.speed` when a speed is given.
// Tweens run on scaled time in the update phase (see TweenManager). A tween whose object is destroyed
// ends silently: no update or completion call.
class Tween {
public:
    /// Moves to a world position (args.local: a position in the parent's space).
    static TweenId MoveTo(GameObject* target, Vec3 position, TweenArgs args = {});
    /// Moves by an offset along the object's own axes (args.local: along the parent's axes).
    /// Relative moves add onto whatever else moves the object meanwhile (a moving parent, another tween).
    static TweenId MoveBy(GameObject* target, Vec3 offset, TweenArgs args = {});
    /// Moves by an offset along the world axes (args.local: along the parent's axes); relative like MoveBy.
    static TweenId MoveAdd(GameObject* target, Vec3 offset, TweenArgs args = {});
    /// Moves along a smooth curve through the points (world, or the parent's space with args.local),
    /// from where the object stands when args.moveToPath; a linear ease gives a constant speed.
    static TweenId MovePath(GameObject* target, std::vector<Vec3> points, TweenArgs args = {});
    /// Moves along the named TweenPath of the loaded scenes (world positions of its nodes).
    static TweenId MovePath(GameObject* target, std::string_view pathName, TweenArgs args = {});
    static TweenId MovePath(GameObject* target, const char* pathName, TweenArgs args = {}) {
        return MovePath(target, std::string_view(pathName ? pathName : ""), std::move(args));
    }
    /// Scales (local scale) to `scale`.
    static TweenId ScaleTo(GameObject* target, Vec3 scale, TweenArgs args = {});

    /// Tweens a value from `from` to `to`, handing each step's value to `onValue` (the last one is `to`).
    /// The tween belongs to `owner`: it stops, counts and ends with that object.
    static TweenId ValueTo(GameObject* owner, float from, float to, std::function<void(float)> onValue, TweenArgs args = {});
    static TweenId ValueTo(GameObject* owner, Vec2 from, Vec2 to, std::function<void(Vec2)> onValue, TweenArgs args = {});
    static TweenId ValueTo(GameObject* owner, Vec3 from, Vec3 to, std::function<void(Vec3)> onValue, TweenArgs args = {});
    static TweenId ValueTo(GameObject* owner, Color from, Color to, std::function<void(Color)> onValue, TweenArgs args = {});

    /// Ends every tween of the object without completing it; returns how many ended.
    static int Stop(GameObject* target);
    /// Ends the object's tweens of that name.
    static int Stop(GameObject* target, std::string_view name);
    /// Ends the tweens of that name on every object.
    static int StopByName(std::string_view name);
    /// Ends one tween; false when it had already ended.
    static bool Stop(TweenId id);
    /// Ends every tween.
    static int StopAll();

    /// Tweens not yet ended on the object, waiting ones included.
    static int Count(const GameObject* target);
    static bool IsTweening(const GameObject* target) { return Count(target) > 0; }
    /// Whether that tween has neither completed nor been stopped or dropped.
    static bool IsRunning(TweenId id);
};

}  // namespace eng
