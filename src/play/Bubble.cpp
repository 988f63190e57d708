/*
 * Builds and repaints one bubble, from its model or from a power. A build puts the picture in
 * first, then adds obstacles or the power's effect as further children, and ends with the sorting
 * group. An obstacle whose render mode is Replace destroys the picture, and from then on the
 * colour changes reach the model alone. Colour changes write the model before painting, and the
 * picture is painted from the model, so the two stay in step. The model therefore has to be filled
 * before Build is called.
 */
#include "play/Bubble.h"

#include "core/ResourceManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteAnimator.h"
#include "play/BubbleRender.h"
#include "play/ColorBubble.h"
#include "play/ScorpionRender.h"
#include "play/SockRender.h"
#include "play/SpecialBubble.h"
#include "play/obstacles/BubbleObstacle.h"
#include "play/obstacles/ChainObstacle.h"
#include "play/obstacles/CloudObstacle.h"
#include "play/obstacles/CounterObstacle.h"
#include "play/obstacles/EyeObstacle.h"
#include "play/obstacles/FireObstacle.h"
#include "play/obstacles/IceRingObstacle.h"

#include <array>

BUBBLES_COMPONENT(Bubble);

// The model stores powers as plain numbers; they must be the entity's.
static_assert(BubbleModel::kPowerNone == int(Bubble::SuperPower::None));
static_assert(BubbleModel::kPowerBomb == int(Bubble::SuperPower::Bomb));
static_assert(BubbleModel::kPowerBeam == int(Bubble::SuperPower::Beam));
static_assert(BubbleModel::kPowerBlackHole == int(Bubble::SuperPower::BlackHole));
static_assert(BubbleModel::kPowerLightning == int(Bubble::SuperPower::Lightning));
static_assert(BubbleModel::kPowerFire == int(Bubble::SuperPower::Fire));
static_assert(BubbleModel::kPowerDart == int(Bubble::SuperPower::Dart));
// ValidPower accepts numbers below Bubble's count, so if the two counts differed, a power legal in
// the model could be refused here.
static_assert(BubbleModel::kPowerCount == Bubble::kPowerCount);

namespace {
using Kind = BubbleModel::SpecialEffectType;

constexpr const char* kSoleColorPrefab = "Bubbles/SoleColor";
constexpr const char* kDualColorPrefab = "Bubbles/DualColor";
constexpr const char* kSpecialPrefab = "Bubbles/SpecialBubble";
constexpr const char* kObstacleFolder = "Bubbles/";

// The template at `path` built under `parent`; null when there is none. Quiet lookups are for
// optional templates (an obstacle kind without one attaches nothing).
eng::GameObject* InstantiatePrefab(const std::string& path, eng::GameObject* parent, bool quiet = false) {
    ResourceManager::ResourcePtr prefab = ResourceManager::TryLoadPrefab(path);
    if (!prefab) {
        if (!quiet) eng::Log::Warn("Bubble: no template {}", path);
        return nullptr;
    }
    return prefab->Instantiate(parent);
}

// Takes an object out of the tree and destroys it, so that it neither draws nor counts as a child
// for the rest of the frame.
void DestroyNow(eng::GameObject* obj) {
    // Null is accepted, so callers can pass what an empty reference holds.
    if (!obj) return;
    obj->SetActive(false);
    obj->SetParent(nullptr, false);
    eng::GameObject::Destroy(obj);
}

// With a count of 7 this holds for 0 to 6; -1 and 7 fail.
bool ValidPower(int power) { return power >= 0 && power < Bubble::kPowerCount; }
}  // namespace

// Looked up once; it stays null when the object has no circle collider, which ResetParam tests
// for.
void Bubble::Awake() { collider_ = gameObject()->GetComponent<eng::CircleCollider2D>(); }

void Bubble::Serialize(eng::FieldVisitor& v) {
    v.Field("superPower", superPower);
    v.Field("scaleSpeed", scaleSpeed);
}

// The table is indexed by the enum's number, so its order must follow SpecialEffectType. Value 1
// gives "ChainObstacle"; 0, a negative number or 17 and above gives an empty string. The name is
// used twice: as the component's registered name and, after "Bubbles/", as the template's path.
std::string Bubble::ObstacleClassName(Kind type) {
    static const std::array<const char*, 17> names{"",
                                                   "ChainObstacle",
                                                   "SlimeObstacle",
                                                   "StoneObstacle",
                                                   "DiamondObstacle",
                                                   "WaterObstacle",
                                                   "IceRingObstacle",
                                                   "EyeObstacle",
                                                   "BombSlimeObstacle",
                                                   "WingsObstacle",
                                                   "CloudObstacle",
                                                   "ColorChangeObstacle",
                                                   "FireObstacle",
                                                   "CounterObstacle",
                                                   "SentryObstacle",
                                                   "BossObstacle",
                                                   "ColorfulObstacle"};
    const int i = int(type);
    return i > 0 && i < int(names.size()) ? names[size_t(i)] : "";
}

// None, Fire and numbers outside the enum reach the default; the empty path makes CreateEffect
// stop without an effect.
std::string Bubble::EffectTemplate(int power) {
    switch (SuperPower(power)) {
        case SuperPower::Bomb: return "Bubbles/Bomb";
        case SuperPower::Beam: return "Bubbles/LaserStand";
        case SuperPower::BlackHole: return "Bubbles/BlackHole";
        case SuperPower::Lightning: return "Bubbles/Lightning";
        case SuperPower::Dart: return "Bubbles/DartEffect";
        default: return {};
    }
}

// An unknown power is logged and turned into None, so the bubble is still built, from its model.
void Bubble::Build(int power) {
    if (!ValidPower(power)) {
        eng::Log::Warn("Bubble {}: unknown power {}, built from its model", gameObject()->name, power);
        power = int(SuperPower::None);
    }
    if (power != int(SuperPower::None))
        BuildBubble(power);
    else
        BuildBubble();
}

// Two colours choose the dual picture, any other count above zero the sole one, and no colour
// leaves the bubble without a picture. The picture must exist before the obstacles are added: a
// Replace obstacle removes the one it finds, and a picture added after it would stay visible.
void Bubble::BuildBubble() {
    const auto& colors = bubbleModel.colors;
    if (!colors.empty()) AddRenderObject(colors.size() == 2 ? kDualColorPrefab : kSoleColorPrefab);
    for (Kind k : bubbleModel.specialEffectTypes) {
        // A kind whose class is not registered is passed over before its template is looked for.
        const std::string cls = ObstacleClassName(k);
        if (!cls.empty() && eng::ComponentRegistry::Has(cls)) AddObstacle(k);
    }
    AddSortingGroup();
}

void Bubble::BuildBubble(int power) {
    // Tested here too, because this overload can be called without Build. Unlike Build, it leaves
    // the bubble as it was.
    if (!ValidPower(power)) {
        eng::Log::Warn("Bubble {}: unknown power {}", gameObject()->name, power);
        return;
    }
    if (eng::GameObject* picture = InstantiatePrefab(kSpecialPrefab, gameObject())) {
        if (auto* special = picture->GetComponent<SpecialBubble>()) special->SetSprite(power);
        picture->transform()->SetLocalPosition({0, 0, 0});
        picture->SetSiblingIndex(0);
        renderObject_ = picture;
    }
    // Reached even when the picture's template is missing, so the shot still resolves by its
    // power.
    CreateEffect(power);
    superPower = power;
    AddSortingGroup();
}

// Overwrites renderObject_ without removing an older picture, so a swap calls DestroyRenderObject
// first.
void Bubble::AddRenderObject(const std::string& prefabPath) {
    eng::GameObject* picture = InstantiatePrefab(prefabPath, gameObject());
    if (!picture) return;
    if (auto* painter = picture->GetComponent<ColorBubble>()) painter->SetColors(bubbleModel.colors);
    picture->transform()->SetLocalPosition({0, 0, 0});
    // First child: drawn beneath the obstacles and renders.
    picture->SetSiblingIndex(0);
    renderObject_ = picture;
}

// The reference is cleared at once, so tests of renderObject_ later in the same frame already see
// the picture gone.
void Bubble::DestroyRenderObject() {
    DestroyNow(renderObject_.get());
    renderObject_.reset();
}

// Both members are cleared before the path is tested, so a power without a template ends with no
// effect instead of a leftover one.
void Bubble::CreateEffect(int power) {
    effect.reset();
    blackHoleAnimator = nullptr;
    const std::string path = EffectTemplate(power);
    if (path.empty()) return;
    eng::GameObject* obj = InstantiatePrefab(path, gameObject());
    if (!obj) return;
    obj->transform()->SetLocalPosition({0, 0, 0});
    effect = obj;
    if (power == int(SuperPower::BlackHole)) {
        blackHoleAnimator = obj->GetComponentInChildren<eng::SpriteAnimator>(true);
        if (blackHoleAnimator)
            blackHoleAnimator->SetEnabled(false);
        else
            eng::Log::Warn("Bubble: black hole effect {} has no animator", path);
    }
}

// superPower is left alone; UpgradeBubble sets it. A picture without a SpecialBubble keeps its
// look, but the effect is replaced all the same. None is a valid power here and simply takes the
// effect away.
void Bubble::ChangeRenderObject(int power) {
    if (!ValidPower(power)) {
        eng::Log::Warn("Bubble {}: unknown power {}", gameObject()->name, power);
        return;
    }
    if (auto* picture = renderObject_.get())
        if (auto* special = picture->GetComponent<SpecialBubble>()) special->SetSprite(power);
    // Must come before CreateEffect, which drops the reference and would leave the old effect in
    // the tree.
    DestroyNow(effect.get());
    CreateEffect(power);
}

// An existing group is reused, so building again does not add a second one.
void Bubble::AddSortingGroup() {
    auto* group = gameObject()->GetComponent<eng::SortingGroup>();
    if (!group) group = gameObject()->AddComponent<eng::SortingGroup>();
    group->sortingOrder = kSortingOrder;
}

// The steps depend on their order: the new obstacle is asked its priority while still a root, gets
// its owner and its parameters, then joins the tree and the list, and the picture goes last.
bool Bubble::AddObstacle(Kind obstacleType) {
    const std::string cls = ObstacleClassName(obstacleType);
    if (cls.empty()) return false;
    // Built as a root first: a refused obstacle never joins the bubble.
    eng::GameObject* obj = InstantiatePrefab(kObstacleFolder + cls, nullptr, true);
    if (!obj) return false;
    // Set once a template is found, even if the obstacle is then refused, so the flag can be true
    // while the list is empty.
    hasObstacleList_ = true;
    auto* obstacle = obj->GetComponent<BubbleObstacle>();
    if (!obstacle) {
        eng::Log::Warn("Bubble: template {}{} has no obstacle component", kObstacleFolder, cls);
        DestroyNow(obj);
        return false;
    }
    // The priority identifies the obstacle: a second one with the same priority is destroyed and
    // the first stays unchanged.
    if (FindObstacle(obstacle->priority())) {
        eng::Log::Debug("重复");
        DestroyNow(obj);
        return false;
    }
    // The owner is set before the calls below, so the obstacle can reach its bubble from within
    // them.
    obstacle->bubble = this;
    if (auto* chain = dynamic_cast<ChainObstacle*>(obstacle)) {
        chain->InitParam(bubbleModel.chainCount);
    } else if (auto* eye = dynamic_cast<EyeObstacle*>(obstacle)) {
        eye->InitParam(bubbleModel.eyeState);
    } else if (auto* cloud = dynamic_cast<CloudObstacle*>(obstacle)) {
        // Without a board the cloud is attached but not registered, so gameView has to be set
        // before the build.
        if (gameView) cloud->Register(gameView);
    } else if (auto* ice = dynamic_cast<IceRingObstacle*>(obstacle)) {
        ice->InitParam(1);
    } else if (dynamic_cast<FireObstacle*>(obstacle)) {
        // A fire obstacle gives the bubble its power. BubbleStopped then lands it like a plain
        // shot, while SelfBlast picks the energy ball explosion.
        superPower = int(SuperPower::Fire);
    } else if (auto* counter = dynamic_cast<CounterObstacle*>(obstacle)) {
        counter->InitParam(bubbleModel.counterNum);
    }
    obj->SetParent(gameObject(), false);
    // The list does not hold the new obstacle yet, hence the + 1: the first sits at -0.1, and with
    // two attached the third gets -0.1 * 3 = -0.3.
    obj->transform()->SetLocalPosition({0, 0, kObstacleZStep * float(obstacles_.size() + 1)});
    obstacles_.push_back(obstacle);
    // Done last, so a refused obstacle cannot cost the bubble its picture.
    if (obstacle->renderMode() == BubbleObstacle::RenderMode::Replace) DestroyRenderObject();
    return true;
}

// AddObstacle uses this as its duplicate test; null means that the priority is free.
BubbleObstacle* Bubble::FindObstacle(int priority) const {
    for (BubbleObstacle* o : obstacles_)
        if (o->priority() == priority) return o;
    return nullptr;
}

// The list must be empty before AddObstacle runs, or a diamond already attached would make it
// refuse the new one. Each entry is popped before its object is destroyed, so the list holds no
// pointer to an obstacle on its way out.
void Bubble::ChangeToDiamond() {
    bubbleModel.ChangeToDiamond();
    while (!obstacles_.empty()) {
        BubbleObstacle* last = obstacles_.back();
        obstacles_.pop_back();
        // Destruction is deferred, so the link is cut now and the leftover obstacle can no longer
        // reach this bubble.
        last->bubble.reset();
        DestroyNow(last->gameObject());
    }
    AddObstacle(Kind::Diamond);
}

// Without a picture, or with one that has no ColorBubble (a power picture), nothing is painted.
void Bubble::ChangeColors() {
    if (auto* picture = renderObject_.get())
        if (auto* painter = picture->GetComponent<ColorBubble>()) painter->SetColors(bubbleModel.colors);
}

// A second colour is kept: {a, b} with c becomes {c, b}. An empty list gets its first entry.
void Bubble::ChangeColors(BubbleModel::Color color) {
    if (bubbleModel.colors.empty())
        bubbleModel.colors.push_back(color);
    else
        bubbleModel.colors[0] = color;
    ChangeColors();
}

// Colours past the second are ignored. A shorter model grows to two, but the picture's template is
// not switched here; OneChangeToTwoColor does that.
void Bubble::ChangeColors(const BubbleModel::Colors& colors) {
    if (colors.size() < 2) {
        eng::Log::Warn("Bubble {}: two colours asked, {} given", gameObject()->name, colors.size());
        return;
    }
    if (bubbleModel.colors.size() < 2) bubbleModel.colors.resize(2);
    bubbleModel.colors[0] = colors[0];
    bubbleModel.colors[1] = colors[1];
    ChangeColors();
}

// An equal count (1 to 1, 2 to 2) repaints the picture in place; 1 to 2 and 2 to 1 need another
// template and so rebuild it.
void Bubble::ChangeToColors(const BubbleModel::Colors& randomColors) {
    const size_t now = bubbleModel.colors.size(), next = randomColors.size();
    if (now == 1 && next == 1)
        ChangeColors(randomColors[0]);
    else if (now == 1 && next == 2)
        OneChangeToTwoColor(randomColors);
    else if (now == 2 && next == 1)
        TwoChangeToOneColor(randomColors[0]);
    else if (now == 2 && next == 2)
        ChangeColors(randomColors);
}

void Bubble::TwoChangeToOneColor(BubbleModel::Color color) {
    // Written before the picture is rebuilt, because AddRenderObject paints from the model.
    bubbleModel.colors = {color};
    // A picture another obstacle replaced stays away.
    if (!renderObject_) return;
    DestroyRenderObject();
    AddRenderObject(kSoleColorPrefab);
}

void Bubble::OneChangeToTwoColor(const BubbleModel::Colors& colors) {
    if (colors.size() < 2) {
        eng::Log::Warn("Bubble {}: two colours asked, {} given", gameObject()->name, colors.size());
        return;
    }
    // Updated even when there is no picture, since SelfBlast makes one explosion per colour of the
    // model.
    bubbleModel.colors = {colors[0], colors[1]};
    if (!renderObject_) return;
    DestroyRenderObject();
    AddRenderObject(kDualColorPrefab);
}

// The child is recorded in no member, so colour and obstacle changes do not touch it.
eng::GameObject* Bubble::AddRenderChild(const std::string& path) {
    eng::GameObject* obj = InstantiatePrefab(path, gameObject());
    if (obj) obj->transform()->SetLocalPosition({0, 0, 0});
    return obj;
}

// Null has two meanings: there was no template, or the template lacks a BubbleRender. In the
// second case the child is on the bubble all the same.
BubbleRender* Bubble::AddNormalRender(const std::string& path) {
    eng::GameObject* obj = AddRenderChild("Bubbles/" + path);
    if (!obj) return nullptr;
    auto* render = obj->GetComponent<BubbleRender>();
    if (!render) eng::Log::Warn("Bubble: template Bubbles/{} has no render component", path);
    return render;
}

ScorpionRender* Bubble::AddScorpionRender() {
    eng::GameObject* obj = AddRenderChild("Bubbles/ScorpionRender");
    if (!obj) return nullptr;
    // Set as soon as the child exists, whether or not it has the component; TakeHit goes by this
    // flag to collect.
    scorpionFlag = true;
    auto* render = obj->GetComponent<ScorpionRender>();
    if (render) render->parent = this;
    return render;
}

SockRender* Bubble::AddSockRender() {
    eng::GameObject* obj = AddRenderChild("Bubbles/SockRender");
    if (!obj) return nullptr;
    sockFlag = true;
    auto* render = obj->GetComponent<SockRender>();
    if (render) render->parent = this;
    return render;
}

// Scales are set, not multiplied: two calls with 0.5 leave 0.5. The particle systems are gathered
// on the first call only, so one added later is not in the list. The effect object is read anew
// each time and so follows ChangeRenderObject.
void Bubble::SetRenderScale(eng::Vec3 scale) {
    if (auto* picture = renderObject_.get()) picture->transform()->SetLocalScale(scale);
    if (!effectsGathered_) {
        effectsGathered_ = true;
        for (auto* ps : gameObject()->GetComponentsInChildren<eng::ParticleSystem>(true)) effects.emplace_back(ps);
    }
    // The list holds references, so a system destroyed since the gathering is skipped.
    for (auto& ps : effects)
        if (ps) ps->transform()->SetLocalScale(scale);
    if (auto* e = effect.get()) e->transform()->SetLocalScale(scale);
}
