/*
 * Plays keyframe animations described by a JSON tree, where a node moves, turns, scales or fades
 * one transform and its children act below it. Load parses the tree and then Init builds the
 * tracks and binds them to transforms. Reset puts the clock at the start delay, and Animate
 * advances it and applies the values, parent before children. Track values are offsets or factors
 * on the starting state held by the object's UIAnimationInitState, which animations on the same
 * object share. A node that passes its endTime reports to its listeners and may start a following
 * animation.
 */
#include "ui/KeyFrameAnimation.h"

#include "engine/core/Log.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "ui/InterpolatorFactory.h"
#include "ui/UIAnimationInitState.h"
#include "ui/UIAnimationListener.h"
#include "ui/UIAnimationManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using nlohmann::json;

namespace {
std::string Trim(std::string s) {
    // The parameter is unsigned char because isspace is undefined for negative char values.
    auto ws = [](unsigned char c) { return std::isspace(c); };
    while (!s.empty() && ws(s.front())) s.erase(s.begin());
    while (!s.empty() && ws(s.back())) s.pop_back();
    return s;
}
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // Text left over after the number makes it invalid, so "12x" fails.
    return end && *end == '\0';
}
// A whole frame number from a frame value: beyond int's range clamped, NaN ("nan" is a decimal text) 0.
int WholeFrames(double frames) {
    // Converting NaN or an out-of-range value to int is undefined, and clamp does not remove NaN.
    if (std::isnan(frames)) return 0;
    return int(std::clamp(frames, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}
constexpr float kDeg = std::numbers::pi_v<float> / 180;
// Turns counter-clockwise: (1, 0) by 90 degrees becomes (0, 1).
eng::Vec2 RotateBy(eng::Vec2 p, float degrees) {
    float c = std::cos(degrees * kDeg), s = std::sin(degrees * kDeg);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}
}  // namespace

// A frame value: a number, "S-F" (S seconds and F frames at 24 fps), "N%" (N hundredths) or a decimal text.
float KeyFrameAnimation::FrameTime(const json& v, const std::string& where) {
    if (v.is_number()) return v.get<float>();
    if (!v.is_string()) throw ParseError{where + ": not a number or time text"};
    std::string s = Trim(v.get<std::string>());
    if (s.empty()) return 0;
    // The search starts at the second character so that a leading minus stays a sign: "-5" is -5,
    // while "1-12" is 1 * 24 + 12 = 36.
    auto dash = s.find(TIME_SPLITOR, 1);
    float a, b;
    if (dash != std::string::npos) {
        if (ParseFloat(Trim(s.substr(0, dash)), a) && ParseFloat(Trim(s.substr(dash + 1)), b)) return a * 24 + b;
    } else if (s.back() == '%') {
        // "50%" gives 0.5.
        if (ParseFloat(Trim(s.substr(0, s.size() - 1)), a)) return a * 0.01f;
    } else if (ParseFloat(s, a)) {
        return a;
    }
    // A branch whose number fails to parse falls through to here.
    throw ParseError{where + ": bad time text \"" + s + "\""};
}

// Fills this node from its JSON and recurses into its children. A malformed part throws ParseError
// with its path, which Load catches, so one bad child rejects the whole animation.
void KeyFrameAnimation::Parse(const json& node, const json* firstSibling, const std::string& source, const std::string& path) {
    if (!node.is_object()) throw ParseError{path + ": a node must be an object"};
    bool spawn = false;
    if (node.contains("spawn") && node.at("spawn").is_number()) spawn = node.at("spawn").get<double>() != 0;
    auto find = [&](const char* key) -> const json* {
        if (auto it = node.find(key); it != node.end()) return &*it;
        // A node with a nonzero "spawn" takes the keys it lacks from its first sibling's JSON.
        // With a sibling fps of 12 and none of its own, it reads 12; its own keys still win.
        if (spawn && firstSibling)
            if (auto it = firstSibling->find(key); it != firstSibling->end()) return &*it;
        return nullptr;
    };
    auto number = [&](const char* key, float def) {
        const json* j = find(key);
        if (!j) return def;
        if (!j->is_number()) throw ParseError{path + "." + key + ": expected a number"};
        return j->get<float>();
    };
    auto text = [&](const char* key) {
        const json* j = find(key);
        // Unlike a number, a text of the wrong type is not an error; it reads as empty, which for
        // an interpolator means the default curve.
        return j && j->is_string() ? j->get<std::string>() : std::string{};
    };
    auto frames = [&](const char* key) {
        std::vector<float> out;
        const json* j = find(key);
        if (!j) return out;
        if (!j->is_array()) throw ParseError{path + "." + key + ": expected a list"};
        for (size_t i = 0; i < j->size(); i++) out.push_back(FrameTime((*j)[i], path + "." + key + "[" + std::to_string(i) + "]"));
        return out;
    };
    name = text("name");
    animationName = text("anim_name");
    fps = number("fps", 0);
    startDelay = number("start_delay", 0);
    // Without the key endTime keeps its initial value. Fractions are cut off, so 47.9 becomes 47.
    if (const json* e = find("end_time")) endTime = WholeFrames(FrameTime(*e, path + ".end_time"));
    if (const json* r = find("restore_on_end"); r && r->is_boolean()) restore_on_end = r->get<bool>();
    rotate_px = number("rotate_px", rotate_px);
    rotate_py = number("rotate_py", rotate_py);
    scale_px = number("scale_px", scale_px);
    scale_py = number("scale_py", scale_py);
    nextAnimation = text("next_anim");
    translate_frames = frames("translate_frames");
    rotate_frames = frames("rotate_frames");
    scale_frames = frames("scale_frames");
    scale_xy_frames = frames("scale_xy_frames");
    alpha_frames = frames("alpha_frames");
    translateInterpolator = InterpolatorFactory::Get(text("translate_interpolator"));
    rotateInterpolator = InterpolatorFactory::Get(text("rotate_interpolator"));
    scaleInterpolator = InterpolatorFactory::Get(text("scale_interpolator"));
    scaleXYInterpolator = InterpolatorFactory::Get(text("scale_xy_interpolator"));
    alphaInterpolator = InterpolatorFactory::Get(text("alpha_interpolator"));
    // Children are looked up in the node itself, so spawning does not copy a sibling's subtree.
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) throw ParseError{path + ".children: expected a list"};
        const json* first = nullptr;
        for (size_t i = 0; i < it->size(); i++) {
            auto child = std::make_shared<KeyFrameAnimation>();
            child->Parse((*it)[i], first, source, path + ".children[" + std::to_string(i) + "]");
            // Set after the first child is parsed, so that child has nothing to inherit from; the
            // later ones all refer to it.
            if (i == 0) first = &(*it)[0];
            children.push_back(child);
        }
    }
}

std::shared_ptr<KeyFrameAnimation> KeyFrameAnimation::Load(const std::string& path, eng::Transform* root) {
    auto doc = eng::Resources::LoadJson(kFolder + path);
    if (!doc) {
        eng::Log::Warn("animation {}{} is missing or malformed: skipped", kFolder, path);
        return nullptr;
    }
    auto a = Load(*doc, root, path);
    // The path is known only in this overload; it names the animation in later warnings.
    if (a) a->resPath = path;
    return a;
}

std::shared_ptr<KeyFrameAnimation> KeyFrameAnimation::Load(const json& doc, eng::Transform* root, const std::string& source) {
    auto a = std::make_shared<KeyFrameAnimation>();
    try {
        a->Parse(doc, nullptr, source, "$");
    } catch (const ParseError& e) {
        eng::Log::Warn("animation {}: {}: skipped", source, e.what);
        return nullptr;
    }
    // The root's own end time becomes the limit for the whole tree.
    a->Init(UIAnimation::DEFAULT_FPS, root, a->endTime);
    return a;
}

void KeyFrameAnimation::Init(float parentFps, eng::Transform* parent, int timeLimit) {
    // A node without a positive rate takes its parent's, so this must come before the children are
    // initialised.
    if (fps <= 0) fps = parentFps;
    endTime = timeLimit;
    auto track = [](const char* type, int comp, const std::vector<float>& f, std::shared_ptr<const Interpolator> i) {
        // An empty list makes no track, and Animate then leaves that rotation, scale or alpha
        // alone.
        return f.empty() ? nullptr : std::make_unique<UIAnimationFrame>(type, comp, f, std::move(i));
    };
    translateFrame = track("translate", 3, translate_frames, translateInterpolator);
    rotateFrame = track("rotate", 2, rotate_frames, rotateInterpolator);
    scaleFrame = track("scale", 2, scale_frames, scaleInterpolator);
    scaleXYFrame = track("scale", 3, scale_xy_frames, scaleXYInterpolator);
    alphaFrame = track("alpha", 2, alpha_frames, alphaInterpolator);

    tr = nullptr;
    // An unnamed node acts on the parent's transform itself. If the name is not found tr stays
    // null, the children get no parent either, and Animate returns at once for them.
    if (parent) tr = name.empty() ? parent : parent->Find(name);
    if (tr) {
        eng::GameObject* g = tr->gameObject();
        trObject = g;
        go = g;
        if (this->name.empty()) this->name = g->name;
        if (alphaFrame) {
            eng::Graphic* gr = nullptr;
            eng::CanvasGroup* cg = nullptr;
            GetAlphaComponent(tr, gr, cg);
            graphic = gr;
            canvasGroup = cg;
        }
        auto* st = g->GetComponent<UIAnimationInitState>();
        // An existing state is reused, so a second animation on the object keeps the same base
        // values instead of taking a half-animated pose as its start.
        if (!st) {
            st = g->AddComponent<UIAnimationInitState>();
            st->Init(rotate_px, rotate_py, scale_px, scale_py, false);
        }
        initState = st;
        st->animating = true;
        uiAnimationListener = g->GetComponent<UIAnimationListener>();
        // The listener hears of the start before an inactive object is switched on.
        if (uiAnimationListener) uiAnimationListener->OnAnimationStart(this);
        if (!g->activeSelf()) g->SetActive(true);
    }
    // Passing tr makes child names resolve below this node.
    for (auto& c : children) c->Init(fps, tr, timeLimit);
}

void KeyFrameAnimation::Reset() {
    // The delay is counted in frames: a delay of 12 at 24 fps takes half a second to reach frame
    // 0. Parse and Init do not set frameTime, so a run with a delay needs this call first.
    frameTime = -startDelay;
    for (auto& c : children) c->Reset();
}

float KeyFrameAnimation::LastKeyFrame() const {
    float last = 0;
    for (auto* f : {translateFrame.get(), rotateFrame.get(), scaleFrame.get(), scaleXYFrame.get(), alphaFrame.get()})
        if (f) last = std::max(last, f->lastFrame);
    // Key frames are converted to this node's rate: a child's last key at frame 24 with 12 fps
    // counts as 48 at 24 fps. The lower bound keeps the divisor above zero.
    for (auto& c : children) last = std::max(last, c->startDelay + c->LastKeyFrame() * fps / std::max(c->fps, 1e-3f));
    return last;
}

void KeyFrameAnimation::EndAtLastKeyFrame() {
    if (endTime > 0) return;
    // At least 1, because Animate treats an endTime of 0 as having no end.
    endTime = std::max(1, WholeFrames(std::ceil(LastKeyFrame())));
    eng::Log::Warn("animation {} has no end_time; as a transition it ends after frame {}", resPath.empty() ? name : resPath, endTime);
}

// Makes sure a transition finishes: first it gets an end if it has none, then that end is limited
// to kMaxTransitionSeconds.
void KeyFrameAnimation::EndAsATransition() {
    EndAtLastKeyFrame();
    // The cap is in frames of this node's rate, with rates below 1 counted as 1, so each allowed
    // second is worth 24 frames at 24 fps.
    const int cap = WholeFrames(std::ceil(double(kMaxTransitionSeconds) * std::max(fps, 1.0f)));
    if (endTime <= cap) return;
    eng::Log::Warn("animation {} lasts {} frames; as a transition it is cut to {} ({} s)", resPath.empty() ? name : resPath, endTime, cap,
                   kMaxTransitionSeconds);
    endTime = cap;
}

bool KeyFrameAnimation::Animate(float dt) {
    UIAnimationInitState* st = initState.get();
    // False is also the answer when there is no object to animate, so it does not prove that the
    // run is still going.
    if (!st || !trObject) return false;
    // Set when an earlier run ended without restoring. Init runs again before the base values are
    // read below.
    if (st->dirty) {
        st->Init(rotate_px, rotate_py, scale_px, scale_py, true);
        st->dirty = false;
    }
    st->isClickAnimation = isClickAnimation;
    frameTime += fps * dt;

    // The position is rebuilt from the base on each call, so offsets do not add up from frame to
    // frame.
    eng::Vec2 pos{st->x0, st->y0};
    if (translateFrame) {
        const float* v = translateFrame->Interpolate(frameTime);
        pos += {v[0], v[1]};
    }
    float rotation = st->r0;
    if (rotateFrame) {
        float theta = rotateFrame->Interpolate(frameTime)[0];
        eng::Vec3 e = tr->localEulerAngles();
        tr->SetLocalEulerAngles({e.x, e.y, st->r0 + theta});
        rotation = st->r0 + theta;
        if (st->offsetRotate) {
            eng::Vec2 c = st->rotateCenter;
            // Finds how far turning would carry the centre. A centre of (10, 0) turned by 90
            // degrees goes to (0, 10), so d is (10, -10); the starting scale and rotation then
            // bring it into the parent's space.
            eng::Vec2 d = c - RotateBy(c, theta);
            d = {d.x * st->sx0, d.y * st->sy0};
            pos += RotateBy(d, st->r0);
        }
    }
    auto scaleOffset = [&](float fx, float fy) {
        if (!st->offsetScale) return;
        eng::Vec2 c = st->scaleCenter;
        // Growing by 1.5 around a centre at x = 10 with a start scale of 1 shifts x by -5. The
        // shift is turned by the current rotation, so the rotate track must be handled first.
        eng::Vec2 d{(1 - fx) * c.x * st->sx0, (1 - fy) * c.y * st->sy0};
        pos += RotateBy(d, rotation);
    };
    if (scaleFrame) {
        float s = scaleFrame->Interpolate(frameTime)[0];
        tr->SetLocalScale({st->sx0 * s, st->sy0 * s, tr->localScale().z});
        scaleOffset(s, s);
    }
    if (scaleXYFrame) {
        const float* v = scaleXYFrame->Interpolate(frameTime);
        float fx = v[0], fy = v[1];
        tr->SetLocalScale({st->sx0 * fx, st->sy0 * fy, tr->localScale().z});
        scaleOffset(fx, fy);
    }
    // Written after all tracks have added their shifts to pos; z is set to 0.
    tr->SetLocalPosition({pos.x, pos.y, 0});
    // The track is a factor on the starting alpha: 0.8 at a track value of 0.5 gives 0.4.
    if (alphaFrame) ApplyAlphaToComponent(graphic.get(), canvasGroup.get(), st->a0 * alphaFrame->Interpolate(frameTime)[0]);
    // Children advance by the same dt at their own rates. Their results are dropped, since the
    // return value reports this node's end alone.
    for (auto& c : children) c->Animate(dt);
    if (uiAnimationListener) uiAnimationListener->OnAnimation(this);
    if (animationListener) animationListener(this);

    // The frame past the end has already been applied. With an endTime of 24 the run ends on the
    // first call beyond frame 24, not on it.
    if (endTime > 0 && frameTime > endTime) {
        st->animating = false;
        // Without restoring, the next Animate on this object calls Init again and so renews the
        // base.
        st->dirty = !restore_on_end;
        if (uiAnimationListener) uiAnimationListener->OnAnimationEnd(this);
        if (endListener) endListener(this);
        // The object is tested again because the listeners above may have destroyed it, which
        // would leave tr dangling.
        if (!nextAnimation.empty() && trObject) {
            UIAnimationManager::StartAnimation(nextAnimation, tr);
        }
        return true;
    }
    return false;
}
