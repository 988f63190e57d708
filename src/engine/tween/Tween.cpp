/*
 * Builds tweens out of closures and hands them to TweenManager, which calls them frame by frame.
 * Each track has three parts: begin reads the start values and returns the distance used when a
 * speed is given, apply writes the step for an eased fraction, and finish writes the end. What
 * begin finds out reaches the other parts through a shared_ptr, so begin has to run first. Tweens
 * are launched through Start, which checks the object and the numbers; stopping and counting go
 * through Existing, so they do not create a manager.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/PathCurve.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenTrack.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

namespace eng {
namespace {

bool Usable(const GameObject* g) { return g && !g->IsDestroyed() && !g->pendingDestroy(); }

// Bad numbers get a warning and a safe value rather than a tween that never ends.
float Sanitize(float v, const char* field, const char* kind) {
    if (std::isfinite(v) && v >= 0) return v;
    Log::Warn("Tween.{}: {} {} is not a usable value; using 0", kind, field, v);
    return 0;
}

TweenId Start(const char* kind, GameObject* target, TweenTrack track, TweenArgs args) {
    if (!Usable(target)) {
        Log::Warn("Tween.{}{}: the object is {}; no tween started", kind,
                  args.name.empty() ? std::string() : " \"" + args.name + "\"",
                  target ? "destroyed" : "missing");
        return {};
    }
    // Zero has a meaning for each of these: a time of 0 completes on the first step after the
    // delay, a speed of 0 leaves the duration to time, a delay of 0 means no wait. So a speed of
    // -5 is logged and the tween runs for its time instead.
    args.time = Sanitize(args.time, "time", kind);
    args.speed = Sanitize(args.speed, "speed", kind);
    args.delay = Sanitize(args.delay, "delay", kind);
    track.kind = kind;
    return TweenManager::Instance()->Add(target, std::move(track), std::move(args));
}

Vec3 ReadPos(const Ref<GameObject>& ref, bool local) {
    GameObject* g = ref.get();
    if (!g) return {};
    return local ? g->transform()->localPosition() : g->transform()->position();
}

void WritePos(const Ref<GameObject>& ref, bool local, Vec3 p) {
    GameObject* g = ref.get();
    if (!g) return;
    if (local)
        g->transform()->SetLocalPosition(p);
    else
        g->transform()->SetPosition(p);
}

// A move by an offset in the parent's space that keeps what others add to the position meanwhile.
// Drift is measured against what the transform read back after our own write, so rounding inside a
// rect transform is no drift and an undisturbed move ends exactly on base + delta.
struct Relative {
    Vec3 base, delta, seen;
    // With base 0 and delta 10, e = 0.2 writes 2. If something else then adds 3, the transform
    // reads 5 against a seen of 2, base becomes 3 and e = 0.5 writes 8; the move ends at 13,
    // keeping the outside 3. Reading seen back has to follow the write.
    void Set(GameObject* g, float e) {
        Transform* tr = g->transform();
        Vec3 drift = tr->localPosition() - seen;
        if (!(drift == Vec3{})) base += drift;
        tr->SetLocalPosition(base + delta * e);
        seen = tr->localPosition();
    }
};

enum class Axes { Own, World, Parent };

// Serves MoveBy and MoveAdd, which differ in the axes they pass. The offset becomes a delta in the
// parent's space once, in begin, so turning the object during the move does not change its
// direction.
TweenId StartRelative(const char* kind, GameObject* target, Vec3 offset, Axes axes, TweenArgs args) {
    auto s = std::make_shared<Relative>();
    Ref<GameObject> ref(target);
    TweenTrack tr;
    tr.begin = [s, ref, offset, axes] {
        GameObject* g = ref.get();
        if (!g) return 0.f;
        Transform* t = g->transform();
        s->base = s->seen = t->localPosition();
        if (axes == Axes::Parent) {
            s->delta = offset;
        } else {
            Vec3 world = offset;
            if (axes == Axes::Own) {
                // rotationZ is in degrees; at 90 an offset of (10, 0) becomes (0, 10).
                float r = t->rotationZ() * std::numbers::pi_v<float> / 180;
                world = {offset.x * std::cos(r) - offset.y * std::sin(r), offset.x * std::sin(r) + offset.y * std::cos(r), offset.z};
            }
            Transform* p = t->parent();
            Vec3 at = t->position();
            // Subtracting two converted points cancels the parent's position and leaves its
            // rotation and scale: under an unrotated parent scaled by 2, a world offset of 10
            // becomes a delta of 5. Without a parent, local and world space are the same.
            s->delta = p ? p->InverseTransformPoint(at + world) - p->InverseTransformPoint(at) : world;
        }
        // Measured before the conversion, so a speed counts in the units the offset was given in.
        return offset.Length();
    };
    tr.apply = [s, ref](float e) {
        if (auto* g = ref.get()) s->Set(g, e);
    };
    tr.finish = [s, ref] {
        if (auto* g = ref.get()) s->Set(g, 1);
    };
    return Start(kind, target, std::move(tr), std::move(args));
}

float Distance(float a, float b) { return std::fabs(b - a); }
float Distance(Vec2 a, Vec2 b) { return (b - a).Length(); }
float Distance(Vec3 a, Vec3 b) { return (b - a).Length(); }
// Treats the four channels, alpha included, as coordinates: a change of 1 in red alone is a
// distance of 1, so a speed of 0.5 takes 2 seconds.
float Distance(Color a, Color b) {
    float r = b.r - a.r, g = b.g - a.g, bl = b.b - a.b, al = b.a - a.a;
    return std::sqrt(r * r + g * g + bl * bl + al * al);
}
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return Vec3::Lerp(a, b, t); }
Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

// The callback sits behind a shared_ptr so that apply and finish call the same function object,
// and state it holds carries over to the last call. An empty callback is skipped, but the tween
// still runs and completes.
template <typename T>
TweenId StartValue(GameObject* owner, T from, T to, std::function<void(T)> onValue, TweenArgs args) {
    auto cb = std::make_shared<std::function<void(T)>>(std::move(onValue));
    TweenTrack tr;
    tr.begin = [from, to] { return Distance(from, to); };
    tr.apply = [cb, from, to](float e) {
        if (*cb) (*cb)(Lerp(from, to, e));
    };
    tr.finish = [cb, to] {
        if (*cb) (*cb)(to);
    };
    return Start("ValueTo", owner, std::move(tr), std::move(args));
}

}  // namespace

TweenId Tween::MoveTo(GameObject* target, Vec3 position, TweenArgs args) {
    auto from = std::make_shared<Vec3>();
    Ref<GameObject> ref(target);
    bool local = args.local;
    TweenTrack tr;
    tr.begin = [from, ref, local, position] {
        *from = ReadPos(ref, local);
        return (position - *from).Length();
    };
    tr.apply = [from, ref, local, position](float e) { WritePos(ref, local, Vec3::Lerp(*from, position, e)); };
    // Writes the target itself, not an interpolation at 1, so no rounding is left in the end
    // value.
    tr.finish = [ref, local, position] { WritePos(ref, local, position); };
    return Start("MoveTo", target, std::move(tr), std::move(args));
}

TweenId Tween::MoveBy(GameObject* target, Vec3 offset, TweenArgs args) {
    Axes axes = args.local ? Axes::Parent : Axes::Own;
    return StartRelative("MoveBy", target, offset, axes, std::move(args));
}

TweenId Tween::MoveAdd(GameObject* target, Vec3 offset, TweenArgs args) {
    Axes axes = args.local ? Axes::Parent : Axes::World;
    return StartRelative("MoveAdd", target, offset, axes, std::move(args));
}

TweenId Tween::MovePath(GameObject* target, std::vector<Vec3> points, TweenArgs args) {
    if (points.empty()) {
        Log::Warn("Tween.MovePath{}: the path has no points; no tween started",
                  args.name.empty() ? std::string() : " \"" + args.name + "\"");
        return {};
    }
    struct PathState {
        std::vector<Vec3> points;
        std::optional<PathCurve> curve;
    };
    auto s = std::make_shared<PathState>();
    s->points = std::move(points);
    Ref<GameObject> ref(target);
    // Copied out here because args is moved away when the tween is started.
    bool local = args.local, fromHere = args.moveToPath;
    TweenTrack tr;
    tr.begin = [s, ref, local, fromHere] {
        // Works on a copy: finish still needs the list as given, and the position put in front is
        // known only now, after the delay. If the object already stands on the first point,
        // PathCurve merges the two.
        std::vector<Vec3> pts = s->points;
        if (fromHere) pts.insert(pts.begin(), ReadPos(ref, local));
        s->curve.emplace(std::move(pts));
        return s->curve->length();
    };
    tr.apply = [s, ref, local](float e) { WritePos(ref, local, s->curve->PointAt(e)); };
    tr.finish = [s, ref, local] { WritePos(ref, local, s->points.back()); };
    return Start("MovePath", target, std::move(tr), std::move(args));
}

TweenId Tween::MovePath(GameObject* target, std::string_view pathName, TweenArgs args) {
    TweenPath* path = TweenPath::Find(pathName);
    if (!path) {
        Log::Warn("Tween.MovePath: no active path named \"{}\"; no tween started", pathName);
        return {};
    }
    args.local = false;  // node positions are world positions
    // The points are collected at this call, so nodes moved later do not change the tween. A path
    // without nodes gets the warning of the other overload.
    return MovePath(target, path->Points(), std::move(args));
}

TweenId Tween::ScaleTo(GameObject* target, Vec3 scale, TweenArgs args) {
    auto from = std::make_shared<Vec3>();
    Ref<GameObject> ref(target);
    TweenTrack tr;
    tr.begin = [from, ref, scale] {
        if (auto* g = ref.get()) *from = g->transform()->localScale();
        // From (1, 1, 1) to (2, 2, 2) this is about 1.73, not 1, so a speed of 1 takes about 1.73
        // seconds.
        return (scale - *from).Length();
    };
    tr.apply = [from, ref, scale](float e) {
        if (auto* g = ref.get()) g->transform()->SetLocalScale(Vec3::Lerp(*from, scale, e));
    };
    tr.finish = [ref, scale] {
        if (auto* g = ref.get()) g->transform()->SetLocalScale(scale);
    };
    return Start("ScaleTo", target, std::move(tr), std::move(args));
}

TweenId Tween::ValueTo(GameObject* owner, float from, float to, std::function<void(float)> onValue, TweenArgs args) {
    return StartValue(owner, from, to, std::move(onValue), std::move(args));
}
TweenId Tween::ValueTo(GameObject* owner, Vec2 from, Vec2 to, std::function<void(Vec2)> onValue, TweenArgs args) {
    return StartValue(owner, from, to, std::move(onValue), std::move(args));
}
TweenId Tween::ValueTo(GameObject* owner, Vec3 from, Vec3 to, std::function<void(Vec3)> onValue, TweenArgs args) {
    return StartValue(owner, from, to, std::move(onValue), std::move(args));
}
TweenId Tween::ValueTo(GameObject* owner, Color from, Color to, std::function<void(Color)> onValue, TweenArgs args) {
    return StartValue(owner, from, to, std::move(onValue), std::move(args));
}

int Tween::Stop(GameObject* target) {
    auto* m = TweenManager::Existing();
    if (!m || !target) return 0;
    return m->Stop([target](GameObject* g, const TweenArgs&, TweenId) { return g == target; });
}

// An empty name matches the object's unnamed tweens.
int Tween::Stop(GameObject* target, std::string_view name) {
    auto* m = TweenManager::Existing();
    if (!m || !target) return 0;
    return m->Stop([target, name](GameObject* g, const TweenArgs& a, TweenId) { return g == target && a.name == name; });
}

int Tween::StopByName(std::string_view name) {
    auto* m = TweenManager::Existing();
    if (!m) return 0;
    return m->Stop([name](GameObject*, const TweenArgs& a, TweenId) { return a.name == name; });
}

// Ids are unique, so at most one tween matches; an empty id is turned down before the search.
bool Tween::Stop(TweenId id) {
    auto* m = TweenManager::Existing();
    if (!m || !id) return false;
    return m->Stop([id](GameObject*, const TweenArgs&, TweenId t) { return t == id; }) > 0;
}

int Tween::StopAll() {
    auto* m = TweenManager::Existing();
    return m ? m->Stop([](GameObject*, const TweenArgs&, TweenId) { return true; }) : 0;
}

int Tween::Count(const GameObject* target) {
    auto* m = TweenManager::Existing();
    return m ? m->Count(target) : 0;
}

bool Tween::IsRunning(TweenId id) {
    auto* m = TweenManager::Existing();
    return m && m->IsRunning(id);
}

}  // namespace eng
