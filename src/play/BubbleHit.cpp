// Hit resolution of a bubble: what a shot at rest does by its power, the plain shot's landing with
// its ring-by-ring pops, and the hit protocol every removed bubble passes through.
#include "app/GameDataManager.h"
#include "core/ColorHelper.h"
#include "core/ResourceManager.h"
#include "core/SoundService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "events/ItemCollectActivity.h"
#include "events/SockCollectActivity.h"
#include "play/Bubble.h"
#include "play/BubbleMovement.h"
#include "play/GameView.h"
#include "play/RippleEffector.h"
#include "play/effects/DestroyDelay.h"
#include "play/obstacles/BossObstacle.h"
#include "play/obstacles/BubbleObstacle.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <utility>

namespace {
using Power = Bubble::SuperPower;
using ColRow = GameView::ColRow;

constexpr const char* kGeneralExplosion = "Effects/NewBubble/GeneralExplosion";
constexpr const char* kBombExplosion = "Effects/NewBubble/BombExplosion";
constexpr const char* kBigBombExplosion = "Effects/NewBubble/BigBombExplosion";
constexpr const char* kLaserExplosion = "Effects/NewBubble/LaserExplosion";
constexpr const char* kEnergyBallExplosion = "Effects/NewBubble/EnergyBallExplosion";
constexpr const char* kLightningExplosion = "Effects/NewBubble/LightningExplosion";
// The parts of an explosion that take the colour of the bubble that went.
constexpr const char* kTintedPart = "Tinted";
// Skill type of the lightning in the skill-grade table.
constexpr int kLightningSkillType = 1;

void PlaySound(const std::string& name) {
    SoundService::Play(name);
}

void PlayObstacleSound(const std::string& name) {
    SoundService::PlayObstacle(name);
}

// Where effects of board bubbles live: beside the bubbles' container, so they scroll with the board
// but are never taken for bubbles.
eng::GameObject* EffectParent(const GameView* view) {
    // Null, for a bubble without a board or container, makes Explode build the explosion as a root
    // object.
    if (!view || !view->bubblesContainer()) return nullptr;
    return view->bubblesContainer()->parent();
}

// An explosion at a world point that removes itself after its lifetime; null when the template is missing.
eng::GameObject* Explode(const char* path, eng::Vec3 at, eng::GameObject* parent, bool addSortingGroup) {
    ResourceManager::ResourcePtr prefab = ResourceManager::TryLoadPrefab(path);
    if (!prefab) {
        eng::Log::Warn("Bubble: no explosion template {}", path);
        return nullptr;
    }
    eng::GameObject* obj = prefab->Instantiate(parent);
    if (!obj) return nullptr;
    // Set in world space after parenting, so the parent's own offset does not displace the
    // explosion.
    obj->transform()->SetPosition(at);
    if (addSortingGroup) {
        auto* group = obj->GetComponent<eng::SortingGroup>();
        if (!group) group = obj->AddComponent<eng::SortingGroup>();
        group->sortingOrder = GameView::EFFECT_SORTING_ORDER;
    }
    // Added only when the template brings none, so a template's own DestroyDelay is kept.
    if (!obj->GetComponent<DestroyDelay>()) obj->AddComponent<DestroyDelay>();
    return obj;
}

void Tint(eng::GameObject* explosion, BubbleModel::Color color) {
    // A null explosion is accepted, so the result of Explode can be passed straight in. A template
    // without the tinted part keeps its colours.
    eng::GameObject* part = explosion ? explosion->Find(kTintedPart) : nullptr;
    if (!part) return;
    const eng::Color c = ColorHelper::ColorToScenaColor(color);
    for (auto* ps : part->GetComponentsInChildren<eng::ParticleSystem>(true)) ps->startColor = c;
}

// A hit bubble's explosion by the power that hit it, and whether it pops audibly.
std::pair<const char*, bool> HitExplosion(int hitByPower) {
    switch (Power(hitByPower)) {
        case Power::Bomb: return {kBombExplosion, false};
        case Power::Beam: return {kLaserExplosion, false};
        case Power::Fire: return {kEnergyBallExplosion, false};
        case Power::None: return {kGeneralExplosion, true};
        default: return {kGeneralExplosion, false};
    }
}

int LightningGrade() {
    // Without the game-wide data the fallback of 1 still leads SelfBlast to a part it can show,
    // child 0.
    if (GameDataManager* data = GameDataManager::instance.get()) return data->GetSkillBubbleGrade(kLightningSkillType);
    eng::Log::Warn("Bubble: no game-wide data; the lightning shows grade 1");
    return 1;
}

// The cell a plain shot settles in (see GameView::SettleCell).
ColRow LandingCell(const GameView& view, const Bubble& shot) {
    // The cell under the shot is used as it is when free; only an occupied one makes the board
    // choose another from the shot's world position.
    const ColRow located = view.LocateBubble(&shot);
    if (!view.GetBubbleAtCell(located.row, located.col)) return located;
    const ColRow best = view.SettleCell(shot.transform()->position().xy());
    eng::Log::Debug("shot {} rests over ({}, {}), settles in ({}, {})", shot.gameObject()->name, located.row, located.col,
                    best.row, best.col);
    return best;
}

// Raw pointers become references that read as null once their bubble is destroyed. The coroutines
// wait across frames, during which a raw pointer could be left dangling. Ring order and empty
// rings are kept.
std::vector<std::vector<eng::Ref<Bubble>>> Hold(const std::vector<std::vector<Bubble*>>& rings) {
    std::vector<std::vector<eng::Ref<Bubble>>> out;
    out.reserve(rings.size());
    for (const auto& ring : rings) out.emplace_back(ring.begin(), ring.end());
    return out;
}

std::vector<eng::Ref<Bubble>> Hold(const std::vector<Bubble*>& list) { return {list.begin(), list.end()}; }
}  // namespace

// ---- stop and dispatch ----

void Bubble::BubbleStopped(const MoveParam& param) {
    switch (Power(superPower)) {
        case Power::None:
        case Power::Fire: ColorNewMatched(param.stopEnd); break;
        case Power::Bomb: BombStopped(param.stopEnd); break;
        case Power::Beam: {
            // The beam's cast must meet the boss's own bubble while it resolves.
            eng::Ref<BossObstacle> boss = BossObstacle::Instance;
            if (boss) boss->SetBubbleCollider(true);
            BeamStopped(param.moveDir);
            if (boss) boss->SetBubbleCollider(false);
            break;
        }
        case Power::BlackHole: BlackHoleStopped(param.stopEnd); break;
        case Power::Lightning: LightningStopped(param.stopEnd); break;
        case Power::Dart: DartStopped(param.stopEnd); break;
        default:
            eng::Log::Warn("Bubble {}: unknown power {}; it lands as a plain shot", gameObject()->name, superPower);
            ColorNewMatched(param.stopEnd);
            break;
    }
    // Cleared after the switch, not before, because ColorNewMatched reports through it. From here
    // on this shot can report nothing more.
    onBubbleHit = nullptr;
    auto* group = gameObject()->GetComponent<eng::SortingGroup>();
    if (!group) group = gameObject()->AddComponent<eng::SortingGroup>();
    group->sortingOrder = kSortingOrder;
}

void Bubble::ResetParam() {
    if (collider_) {
        // The trigger mode goes off first, so a disabled collider comes back as a solid one
        // straight away.
        collider_->SetTrigger(false);
        collider_->SetEnabled(true);
    }
    if (auto* body = gameObject()->GetComponent<eng::Rigidbody2D>()) {
        // Out of the world now; the component itself goes at the end of the frame.
        body->SetEnabled(false);
        eng::GameObject::Destroy(body);
    }
}

void Bubble::BubbleEndBottom() {
    if (onBubbleHit) onBubbleHit(0, int(Power::None));
    onBubbleHit = nullptr;
    // The board is taken before the bubble goes. Destruction is deferred, so the pointer handed to
    // BubbleStop still refers to a live object.
    GameView* view = gameView;
    DestroySelf();
    if (view) view->BubbleStop(this);
}

void Bubble::DestroyTrail() {
    // A shot without a movement component or a trail needs nothing. The trail object itself stays;
    // only its particle systems are stopped.
    auto* movement = gameObject()->GetComponent<BubbleMovement>();
    eng::GameObject* trail = movement ? movement->_trail.get() : nullptr;
    if (!trail) return;
    for (auto* ps : trail->GetComponentsInChildren<eng::ParticleSystem>(true)) ps->Stop();
}

// ---- the plain shot ----

void Bubble::ColorNewMatched(bool stopEnd) {
    // Done on both paths, so the shot is solid and without its flight body whether it lands or is
    // cut short.
    ResetParam();
    eng::Log::Debug("stopEnd {}", stopEnd);
    if (!stopEnd || !gameView) {
        if (!gameView) eng::Log::Error("Bubble {}: a shot without a board stops where it is", gameObject()->name);
        // No rings at all (nullopt) marks a stop cut short. An empty ring list means something
        // else: the shot landed and matched nothing.
        StartCoroutine(CreateMatchEffect(std::nullopt, {}, {}, {}, {}));
        return;
    }

    const ColRow cell = LandingCell(*gameView, *this);
    DestroyTrail();
    // The board gets the shot's cell before the searches below, so they see the grid with the shot
    // in it.
    gameView->SetBubbleAtCell(cell.row, cell.col, this, true, true, false);

    std::vector<std::vector<Bubble*>> rings = gameView->FindNewColorMatchedBubbles(this, cell.row, cell.col);
    // Fire targets leave the rings (they burn instead of popping); the two-circle sets are what the
    // bomb slimes and colourful bubbles reach if their hits get through.
    std::vector<Bubble*> fireSources = gameView->FindFireBubble(this);
    // The order of these calls counts: both two-circle searches are handed the fire list and the
    // rings as this call leaves them.
    gameView->FindBubbleToFire(fireSources, rings, this);
    std::vector<Bubble*> bombSlimes = gameView->FindBombSlimes(this);
    gameView->FindTwoCircleBubble(bombSlimes, fireSources, rings, this, 1);
    std::vector<Bubble*> colorful = gameView->FindColorfulBubble(this);
    gameView->FindTwoCircleBubble(colorful, fireSources, rings, this, 2);
    std::vector<Bubble*> clouds = gameView->FindClouds(this);

    // total adds up the ring sizes and goes into the report; distinct serves the log alone.
    size_t total = 0;
    std::set<const Bubble*> distinct;
    for (const auto& ring : rings) {
        total += ring.size();
        distinct.insert(ring.begin(), ring.end());
    }
    eng::Log::Debug("hashSet count {}", distinct.size());
    eng::Log::Debug("count {}", total);

    // The extra one is the shot itself, counted only when something else goes. Rings of 2 and 3
    // with one fire target give 6, reported as 7; no target at all reports 0, not 1.
    const int n = int(total + fireSources.size());
    if (onBubbleHit) onBubbleHit(n > 0 ? n + 1 : 0, int(Power::None));

    if (!rings.empty()) {
        // Targets are marked before the coroutine starts its hits, because a hit can take
        // obstacles off and so change what IsShielded answers.
        InitDestroyList(rings);
        gameView->BubbleColorMatch();
    } else if (auto* movement = gameObject()->GetComponent<BubbleMovement>()) {
        movement->DestroyTrailDelay();
    }
    // The coroutine keeps its by-value parameters in its own frame, so the lists outlast this
    // call; moving them avoids copies.
    StartCoroutine(CreateMatchEffect(std::move(rings), std::move(bombSlimes), std::move(colorful), std::move(clouds),
                                     std::move(fireSources)));
}

eng::Routine Bubble::CreateMatchEffect(std::optional<std::vector<std::vector<Bubble*>>> rings,
                                       std::vector<Bubble*> bombSlimes, std::vector<Bubble*> colorful,
                                       std::vector<Bubble*> clouds, std::vector<Bubble*> fireSources) {
    // Must be reset before SelfBlast, which starts DestroySelfDelay: a true left from earlier
    // would let the shot go before its rings have popped.
    effectEnd = false;
    // A stop cut short blasts, reports the stop and only then sets effectEnd, which frees the
    // waiting DestroySelfDelay.
    if (!rings) {
        SelfBlast(int(Power::None), false);
        if (gameView) gameView->BubbleStop(this);
        effectEnd = true;
        co_return;
    }
    // Targets may go by other means while the rings wait their turn.
    const auto held = Hold(*rings);
    const auto heldFire = Hold(fireSources);
    const auto heldSlimes = Hold(bombSlimes);
    const auto heldColorful = Hold(colorful);
    const auto heldClouds = Hold(clouds);

    // The neighbours are pushed before any hit can take them out of their cells.
    RippleNeighbors();
    // With rings or fire targets the shot blasts and only its picture is hidden, as this coroutine
    // still has work to do. With neither, it stays on the board as an ordinary bubble and just
    // makes the collision sound.
    if (!held.empty() || !heldFire.empty()) {
        SelfBlast(int(Power::None), false);
        if (eng::GameObject* picture = renderObject()) picture->SetActive(false);
    } else {
        PlaySound("collision");
    }

    // Fire targets burn before the first wait, ahead of every ring.
    for (const auto& fire : heldFire)
        if (Bubble* b = fire.get()) b->TakeHit(this, int(Power::Fire));
    if (heldSlimes.empty() && gameView) gameView->EndSlimeBomb();
    // destroyFlag is not tested here: TakeHit tests it before blasting, so a bubble that is
    // already popped does not explode twice, while its obstacles can still answer.
    for (const auto* list : {&heldSlimes, &heldColorful, &heldClouds})
        for (const auto& ref : *list)
            if (Bubble* b = ref.get()) b->TakeHit(this, int(Power::None));

    // The first ring waits too. With three rings the pops come about 0.05, 0.10 and 0.15 seconds
    // after this point and the stop is reported at about 0.20; without rings it is reported after
    // 0.05.
    co_await eng::WaitForSeconds(kPopRingInterval);
    for (const auto& ring : held) {
        for (const auto& ref : ring) {
            Bubble* b = ref.get();
            // A bubble already blasted by a fire hit, an obstacle or an earlier ring is passed
            // over, so it neither ripples nor is hit again.
            if (!b || b->destroyFlag) continue;
            // Comes before the hit, which may take the bubble off the board and out of its
            // neighbours' reach.
            b->RippleNeighbors();
            b->TakeHit(this, int(Power::None));
        }
        co_await eng::WaitForSeconds(kPopRingInterval);
    }
    // Reported after the last ring, so the board ends the turn with the pops done. effectEnd
    // follows and releases the shot.
    if (gameView) gameView->BubbleStop(this);
    effectEnd = true;
}

// ---- the hit protocol ----

void Bubble::TakeHit(Bubble* source, int hitByPower) {
    // A diamond keeps its collectible. This comes before the shield test, so Collect is called for
    // a shielded bubble as well. With both flags set, only the scorpion one is collected.
    if (!bubbleModel.HasObstacle(BubbleModel::SpecialEffectType::Diamond)) {
        if (scorpionFlag) ItemCollectActivity::Instance()->Collect(this);
        else if (sockFlag) SockCollectActivity::Instance()->Collect(this);
    }
    // The loops run over a copy made of references, because an answer can shorten obstacles_ or
    // destroy an obstacle, which would break a loop over the list itself.
    std::vector<eng::Ref<BubbleObstacle>> asked(obstacles_.begin(), obstacles_.end());
    // Removes the list entry only; the obstacle's object is not destroyed here.
    auto takeOff = [this](BubbleObstacle* o) { std::erase(obstacles_, o); };
    // A shielded bubble gets neither the early answers nor the blast, only the late answers below.
    // A shield that gives way there has still stopped this hit, and the bubble is open to the next
    // one.
    if (!IsShielded(source)) {
        for (const auto& ref : asked)
            if (BubbleObstacle* o = ref.get(); o && o->EarlyTakeHit(source)) takeOff(o);
        // An obstacle that takes its bubble away itself (a stone, a bomb slime's delayed end) has
        // already blasted it; so has an earlier hit of the same shot.
        if (!destroyFlag) SelfBlast(hitByPower, true);
    }
    // Obstacles taken off by their early answer are no longer in the list and are not asked twice;
    // destroyed ones read as null. The blast only schedules the bubble's destruction, so
    // obstacles_ is still usable here.
    for (const auto& ref : asked) {
        BubbleObstacle* o = ref.get();
        if (!o || std::find(obstacles_.begin(), obstacles_.end(), o) == obstacles_.end()) continue;
        if (o->LateTakeHit(source)) takeOff(o);
    }
}

// One shielding obstacle is enough, and a bubble without obstacles has no shield. InitDestroyList
// marks targets by the same test that TakeHit applies later.
bool Bubble::IsShielded(Bubble* source) const {
    for (BubbleObstacle* o : obstacles_)
        if (o->Shielding(source)) return true;
    return false;
}

void Bubble::SelfBlast(int hitByPower, bool isTakeHit) {
    const eng::Vec3 at = transform()->position();
    eng::GameObject* parent = EffectParent(gameView);
    if (isTakeHit) {
        // A bubble without colours is settled by its obstacles.
        if (bubbleModel.colors.empty()) return;
        const auto [path, pops] = HitExplosion(hitByPower);
        // Two colours give two explosions at the same point, each in its own tint, and two pop
        // sounds when the hit was a plain one.
        for (BubbleModel::Color c : bubbleModel.colors) {
            Tint(Explode(path, at, parent, true), c);
            if (pops) PlaySound("pop");
        }
        // Set before DestroySelf, which calls into the board, so code reached from there can
        // already tell that the bubble is blasted.
        destroyFlag = true;
        DestroySelf();
        return;
    }

    // Random stands for "no colour of its own": the explosion then keeps the colours of its
    // template.
    const BubbleModel::Color own = bubbleModel.colors.empty() ? BubbleModel::Color::Random : bubbleModel.colors[0];
    switch (Power(superPower)) {
        case Power::Bomb:
            Explode(kBigBombExplosion, at, parent, true);
            PlaySound("boom");
            break;
        case Power::Beam:
            Explode(kLaserExplosion, at, parent, false);
            PlaySound("shoot_beam");
            break;
        case Power::Lightning:
            if (eng::GameObject* e = Explode(kLightningExplosion, at, parent, false)) {
                const int grade = LightningGrade();
                // Grades count from 1 and children from 0, so grade 3 switches on child 2. A
                // missing part is logged and the blast goes on.
                if (eng::GameObject* child = e->GetChild(grade - 1))
                    child->SetActive(true);
                else
                    eng::Log::Warn("Bubble: {} has no part for lightning grade {}", kLightningExplosion, grade);
            }
            PlayObstacleSound("lightning_blast");
            break;
        case Power::Fire: Explode(kEnergyBallExplosion, at, parent, false); break;
        // A dart shot shows no explosion of its own, yet it is flagged and removed like the others
        // below.
        case Power::Dart: break;
        default:
            if (eng::GameObject* e = Explode(kGeneralExplosion, at, parent, true)) {
                if (own != BubbleModel::Color::Random) Tint(e, own);
            }
            PlaySound("pop");
            break;
    }
    // Popped: no later hit blasts it again, and no drop or stray test counts it.
    destroyFlag = true;
    // The shot cannot go at once: its effect coroutine, such as CreateMatchEffect, still uses it,
    // so its removal waits for effectEnd.
    StartCoroutine(DestroySelfDelay());
}

eng::Routine Bubble::DestroySelfDelay() {
    // The predicate is a local, so it lives in the coroutine's frame for as long as the wait asks
    // it. Each effect that blasts the shot has to set effectEnd at its end, or the shot is never
    // removed by this path.
    auto ended = [this] { return effectEnd; };
    co_await eng::WaitUntil(ended);
    DestroySelf();
}

void Bubble::DestroySelf() {
    // Once is enough: a popped shot goes when its stop is reported, before its own delayed end.
    if (gameObject()->pendingDestroy()) return;
    // The cell is cleared last, so the two calls before it reach the board while the bubble still
    // holds its place. Without a board the object is just destroyed.
    if (gameView) {
        gameView->BubbleRenderStart(this);
        gameView->BubbleBlast(this);
        gameView->RemoveBubbleFromCell(this);
    }
    eng::GameObject::Destroy(gameObject());
}

void Bubble::RippleNeighbors() {
    if (!gameView) return;
    const eng::Vec2 from = transform()->position().xy();
    // The force runs from this centre to the neighbour's, so it points outward and is as long as
    // the distance: from (1, 2) to (2, 2) it is (1, 0). Neighbours without a RippleEffector are
    // left alone.
    for (Bubble* n : gameView->FindNeighbors(this))
        if (auto* ripple = n->gameObject()->GetComponent<RippleEffector>())
            ripple->AddForce(n->transform()->position().xy() - from);
}

void Bubble::InitDestroyList(const std::vector<std::vector<Bubble*>>& hits) {
    // This only sets marks and removes nothing. Null entries are skipped, and a shielded bubble
    // stays unmarked because the hit will not blast it.
    for (const auto& list : hits)
        for (Bubble* b : list)
            if (b && !b->IsShielded(this)) b->clearFlag = true;
    // The shot is marked even when the lists are empty or every target is shielded.
    clearFlag = true;
}

// A flat list is passed on as a single ring, so both overloads mark by the same rule.
void Bubble::InitDestroyList(const std::vector<Bubble*>& hits) { InitDestroyList(std::vector<std::vector<Bubble*>>{hits}); }
