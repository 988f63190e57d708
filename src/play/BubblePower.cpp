// The power shots at rest: each asks the board for its targets, marks and reports them, and plays its
// timed sequence of hits (bomb rings, the beam's line, the black hole's pull, the lightning's row, the
// dart's flight), ending with the board's stop flag.
#include "app/GameDataManager.h"
#include "core/MathHelper.h"
#include "core/RandomUtils.h"
#include "core/ResourceManager.h"
#include "core/SoundService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteAnimator.h"
#include "events/BossChallengeActivity.h"
#include "play/Bubble.h"
#include "play/DartEffectMovement.h"
#include "play/Emitter.h"
#include "play/GameView.h"
#include "play/MoveAndRotate.h"
#include "play/effects/DestroyDelay.h"
#include "play/obstacles/BossObstacle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace {
using Power = Bubble::SuperPower;
using Kind = BubbleModel::SpecialEffectType;
using HeldRings = std::vector<std::vector<eng::Ref<Bubble>>>;
using Held = std::vector<eng::Ref<Bubble>>;

constexpr const char* kLaser = "Effects/NewBubble/Laser";
constexpr const char* kBlackHoleDestroy = "Effects/NewBubble/BlackHoleDestroy";
// Keys passed to SkillGrade, which looks up the grade of the power in the game-wide data, so they
// must agree with the numbering that data uses.
constexpr int kLightningSkillType = 1;
constexpr int kBlackHoleSkillType = 2;
constexpr int kBombDepth = 3;
// Waits of the sequences, seconds.
constexpr float kBeamDelay = 0.2f;
// Applied after each ring of the pull, so a third ring starts 0.2 seconds after the first, whether
// or not the earlier bubbles have arrived.
constexpr float kBlackHoleRingDelay = 0.1f;
constexpr float kBlackHoleFinish = 0.95f;
constexpr float kBlackHoleDestroyDelay = 0.5f;
constexpr float kLightningDelay = 0.2f;
constexpr float kDartEndDelay = 0.2f;
// The pull of a swallowed bubble: speed drawn from [1, 2), whole degrees per frame from 3 to 9.
constexpr float kPullSpeedMin = 1, kPullSpeedMax = 2;
constexpr int kPullTurnMin = 3, kPullTurnMax = 9;

void PlayObstacleSound(const std::string& name) {
    SoundService::PlayObstacle(name);
}

// Without game-wide data the power still works, at grade 1. The result is not checked against a
// range here, so a caller that indexes with it must clamp it first, as BubbleArrive does.
int SkillGrade(int type) {
    if (GameDataManager* data = GameDataManager::instance.get()) return data->GetSkillBubbleGrade(type);
    eng::Log::Warn("Bubble: no game-wide data; skill {} plays grade 1", type);
    return 1;
}

bool IsBossLevel() {
    BossChallengeActivity* challenge = BossChallengeActivity::Instance();
    return challenge && challenge->IsBossLevel();
}

bool IsBoss(const Bubble* b) { return b->bubbleModel.HasObstacle(Kind::Boss); }

// Before a power's real search, so that it may take the boss once.
void ClearBossMark() {
    // Outside a boss level there is no mark to clear, and the boss instance is tested as well
    // because a boss level may have none alive.
    if (!IsBossLevel()) return;
    if (BossObstacle* boss = BossObstacle::Instance.get()) boss->NeedHit = false;
}

// A power reached the boss: it is hurt instead of taking a hit.
void HitBoss(GameView* view, const char* line) {
    eng::Log::Debug("{}", line);
    // The board's flag goes up before the boss is told, so it is already set while OnBossHit runs.
    // Either party may be absent and the other is still informed.
    if (view) view->SetBossHitFlag(true);
    if (BossObstacle* boss = BossObstacle::Instance.get()) boss->OnBossHit();
}

// Effects hang beside the bubbles container, under its parent, and not among the board's bubbles.
// Null when there is no board or no container, and Instantiate then gets no parent.
eng::GameObject* EffectParent(const GameView* view) {
    if (!view || !view->bubblesContainer()) return nullptr;
    return view->bubblesContainer()->parent();
}

eng::GameObject* Instantiate(const char* path, eng::GameObject* parent) {
    // A missing template costs only the picture: the warning is logged and null returned.
    // BeamStopped tests for that, while BubbleArrive ignores the result and goes on closing the
    // hole.
    ResourceManager::ResourcePtr prefab = ResourceManager::TryLoadPrefab(path);
    if (!prefab) {
        eng::Log::Warn("Bubble: no effect template {}", path);
        return nullptr;
    }
    return prefab->Instantiate(parent);
}

// The searches give raw pointers, but the hits are spread over several frames in which a bubble
// may go away. The sequences therefore keep refs, in the same ring order, and pass each through
// Live just before using it.
HeldRings Hold(const std::vector<std::vector<Bubble*>>& rings) {
    HeldRings out;
    for (const auto& r : rings) out.emplace_back(r.begin(), r.end());
    return out;
}

Held Hold(const std::vector<Bubble*>& list) { return {list.begin(), list.end()}; }

size_t Total(const std::vector<std::vector<Bubble*>>& rings) {
    size_t n = 0;
    for (const auto& r : rings) n += r.size();
    return n;
}

// A non-empty count goes out one higher and an empty one stays 0: four targets report 5, none
// report 0. CreateBlackHoleEffect subtracts the one again, so the two must change together.
int Reported(size_t n) { return n > 0 ? int(n) + 1 : 0; }

// Still there to be hit.
Bubble* Live(const eng::Ref<Bubble>& ref) {
    Bubble* b = ref.get();
    // Three ways to be gone: the ref is empty, the bubble is already marked destroyed, or its
    // object waits for removal. The last two matter because the pointer is still valid then and a
    // second hit would otherwise land.
    return b && !b->destroyFlag && !b->gameObject()->pendingDestroy() ? b : nullptr;
}

int BubblesLayerMask() {
    static const int layer = eng::Layers::NameToLayer("Bubbles");
    // An unknown layer name gives the empty mask, so the beam's cast finds nothing; shifting by a
    // negative number would be undefined. The lookup runs once and its result is kept, even a
    // failed one.
    return layer >= 0 ? int(1u << layer) : 0;
}
}  // namespace

// ---- bomb ----

void Bubble::BombStopped(bool stopEnd) {
    ResetParam();
    // Without a regular stop or a board no targets are searched, marked or reported. The empty
    // optional makes the routine play the blast alone, though it still tells an existing board to
    // stop.
    if (!stopEnd || !gameView) {
        if (stopEnd) eng::Log::Error("Bubble {}: a bomb without a board only blasts", gameObject()->name);
        StartCoroutine(CreateBombEffect(std::nullopt));
        return;
    }
    ClearBossMark();
    // The order matters: the boss mark is cleared before the search, the targets are marked and
    // reported before the routine starts, and hits come last. The reported number is thus the
    // count at search time, including targets that may be gone when their ring's turn comes.
    const auto rings = gameView->FindNewBubbleToBomb(this, kBombDepth);
    InitDestroyList(rings);
    if (onBubbleHit) onBubbleHit(Reported(Total(rings)), int(Power::Bomb));
    StartCoroutine(CreateBombEffect(Hold(rings)));
}

// The rings are taken by value because the caller returns at the first wait; a reference to its
// temporary would dangle when the routine resumes. effectEnd stays false from here until the board
// has been told of the stop.
eng::Routine Bubble::CreateBombEffect(std::optional<HeldRings> rings) {
    effectEnd = false;
    SelfBlast(int(Power::Bomb), false);
    if (gameView) gameView->PlayShakeAnim();
    // Only the picture goes dark. The object itself is still needed, as the source passed to every
    // TakeHit and to BubbleStop.
    if (eng::GameObject* picture = renderObject()) picture->SetActive(false);
    co_await eng::WaitForFixedUpdate();
    if (rings) {
        for (const auto& ring : *rings) {
            for (const auto& ref : ring) {
                Bubble* b = Live(ref);
                if (!b) continue;
                if (IsBoss(b)) {
                    HitBoss(gameView, "bomb boss");
                    continue;
                }
                b->RippleNeighbors();
                b->TakeHit(this, int(Power::Bomb));
            }
            // One physics step per ring makes the blast spread outward in the order of the rings.
            // The wait also runs for a ring with nobody left in it, so three rings take three
            // steps after the initial one.
            co_await eng::WaitForFixedUpdate();
        }
    }
    if (gameView) gameView->BubbleStop(this);
    effectEnd = true;
}

// ---- beam ----

std::vector<Bubble*> Bubble::GetHits(eng::Vec2 dir) const {
    std::vector<Bubble*> out;
    // A cast needs a direction; with none the beam has no targets and BeamStopped reports 0.
    if (dir.x == 0 && dir.y == 0) return out;
    // The beam is as wide as the bubble: its own collider's radius first, then the board's, then a
    // fixed fallback when neither exists.
    const float radius = collider_ ? collider_->worldRadius() : (gameView ? gameView->bubbleRadius() : 0.468f);
    const auto contacts = eng::Physics2D::CircleCastAll(transform()->position().xy(), radius, dir,
                                                        eng::Physics2D::kUnlimited, uint32_t(BubblesLayerMask()));
    const Emitter* emitter = gameView ? gameView->emitter() : nullptr;
    for (const auto& hit : contacts) {
        if (!hit.collider) continue;
        Bubble* b = hit.collider->gameObject()->GetComponentInParent<Bubble>();
        // The collider may sit on a child, so several contacts can lead to the same bubble. Each
        // is kept once, at its first contact, since a duplicate would raise the reported count and
        // bring a second hit. The shot itself lies inside the cast and is left out.
        if (!b || b == this || std::find(out.begin(), out.end(), b) != out.end()) continue;
        // The launcher's own queue is not on the line of fire.
        if (emitter) {
            const auto& queue = emitter->bubbleList();
            if (std::any_of(queue.begin(), queue.end(), [b](const eng::Ref<Bubble>& q) { return q.get() == b; }))
                continue;
        }
        out.push_back(b);
    }
    return out;
}

void Bubble::BeamStopped(eng::Vec2 dir) {
    // The targets come from a physics cast and not from a board search, so this works without a
    // board too: the laser then has no parent, and shake and stop are skipped.
    const std::vector<Bubble*> hits = GetHits(dir);
    InitDestroyList(hits);
    if (eng::GameObject* laser = Instantiate(kLaser, EffectParent(gameView))) {
        laser->transform()->SetPosition(transform()->position());
        // The laser picture points up when unrotated, hence the 90 degrees taken off: a shot
        // straight up (0, 1) gives 90 - 90 = 0, one to the right (1, 0) gives 0 - 90 = -90. With a
        // zero direction the template's rotation stays.
        if (dir.x != 0 || dir.y != 0)
            laser->transform()->SetRotationZ(std::atan2(dir.y, dir.x) * 180.0f / std::numbers::pi_v<float> - 90.0f);
        // The laser is not kept anywhere, so it has to remove itself; the component is added
        // unless the template already brings one.
        if (!laser->GetComponent<DestroyDelay>()) laser->AddComponent<DestroyDelay>();
    }
    if (onBubbleHit) onBubbleHit(Reported(hits.size()), int(Power::Beam));
    RippleNeighbors();
    StartCoroutine(CreateEffectDelay(Hold(hits)));
}

eng::Routine Bubble::CreateEffectDelay(Held hits) {
    effectEnd = false;
    SelfBlast(int(Power::Beam), false);
    if (eng::GameObject* picture = renderObject()) picture->SetActive(false);
    co_await eng::WaitForSeconds(kBeamDelay);
    // The shake waits for the delay so that it falls together with the hits, while the blast and
    // the hidden picture come at once.
    if (gameView) gameView->PlayShakeAnim();
    for (const auto& ref : hits) {
        Bubble* b = Live(ref);
        if (!b) continue;
        if (IsBoss(b)) {
            HitBoss(gameView, "beam boss");
            continue;
        }
        b->RippleNeighbors();
        b->TakeHit(this, int(Power::Beam));
    }
    if (gameView) gameView->BubbleStop(this);
    effectEnd = true;
}

// ---- black hole ----

void Bubble::BlackHoleStopped(bool stopEnd) {
    ResetParam();
    if (!stopEnd || !gameView) {
        if (stopEnd) eng::Log::Error("Bubble {}: a black hole without a board closes at once", gameObject()->name);
        StartCoroutine(CreateBlackHoleEffect({}, 0));
        return;
    }
    ClearBossMark();
    const auto rings = gameView->FindBubbleToRemove(this, SkillGrade(kBlackHoleSkillType));
    // The same number is reported and handed to the routine, which derives from it how many
    // arrivals to wait for. It must therefore match the rings exactly: a miscount would close the
    // hole early or leave it open.
    const int m = Reported(Total(rings));
    if (onBubbleHit) onBubbleHit(m, int(Power::BlackHole));
    StartCoroutine(CreateBlackHoleEffect(Hold(rings), m));
}

eng::Routine Bubble::CreateBlackHoleEffect(HeldRings rings, int removeCount) {
    // Back to the plain number of targets: five targets come in as 6 and give 5, so the fifth
    // arrival closes the hole. Both counters must be set before the first BubbleArrive. With
    // removeCount 0 this is -1, which BubbleArrive raises to 1.
    totalRemoveCount = removeCount - 1;
    blackHoleRemoveCount = 0;
    PlayObstacleSound("blackhole");
    if (removeCount == 0) {
        BubbleArrive();
        co_return;
    }
    co_await eng::WaitForFixedUpdate();
    std::uniform_real_distribution<float> speed(kPullSpeedMin, kPullSpeedMax);
    // Each entry must account for one arrival. Those that are gone or are the boss get no pull and
    // are counted here at once; the others are counted when their pull ends. This routine does not
    // close the hole itself, the last arrival does.
    for (const auto& ring : rings) {
        for (const auto& ref : ring) {
            Bubble* b = Live(ref);
            if (!b) {
                // Gone meanwhile: nothing will arrive for it.
                BubbleArrive();
                continue;
            }
            if (IsBoss(b)) {
                HitBoss(gameView, "BlackHole boss");
                BubbleArrive();
                continue;
            }
            // The cell is looked up before the pull is set going, while the bubble is still in its
            // place on the board.
            const GameView::ColRow cell = gameView ? gameView->LocateBubble(b) : GameView::ColRow{};
            auto* pull = b->gameObject()->AddComponent<MoveAndRotate>();
            // The upper bound of the whole-number draw is exclusive, so the added one lets the
            // largest turn, 9, come up.
            pull->InitParam(this, speed(RandomUtils::Generator()), MathHelper::RandomRange(kPullTurnMin, kPullTurnMax + 1),
                            scaleSpeed, {cell.col, cell.row});
            // A pulled bubble draws one step above its order. One without a group first gets the
            // common kSortingOrder and then the same step, so it ends at kSortingOrder + 1.
            auto* group = b->gameObject()->GetComponent<eng::SortingGroup>();
            if (!group) {
                group = b->gameObject()->AddComponent<eng::SortingGroup>();
                group->sortingOrder = kSortingOrder;
            }
            group->sortingOrder += 1;
        }
        co_await eng::WaitForSeconds(kBlackHoleRingDelay);
    }
}

void Bubble::BubbleArrive() {
    blackHoleRemoveCount++;
    // Exactly once: with nothing to swallow the first call closes the hole.
    if (blackHoleRemoveCount != std::max(totalRemoveCount, 1)) return;
    Instantiate(kBlackHoleDestroy, gameObject());
    // The grade picks the closing animation and is clamped because it indexes the table: grade 1
    // takes entry 0, and a grade beyond the table takes the last entry.
    const int grade = std::clamp(SkillGrade(kBlackHoleSkillType), 1, int(blackHoleAnim.size()));
    if (blackHoleAnimator) {
        blackHoleAnimator->SetEnabled(true);
        blackHoleAnimator->Play(blackHoleAnim[size_t(grade - 1)]);
    }
    StartCoroutine(DestroyEffectDelay(kBlackHoleFinish));
}

// Runs in two stages after the last arrival: at 0.95 seconds the effect is hidden and the board
// hears of blast and stop, and 0.5 seconds later the object goes. The board can continue at the
// first stage without waiting for the removal.
eng::Routine Bubble::DestroyEffectDelay(float delay) {
    co_await eng::WaitForSeconds(delay);
    if (eng::GameObject* e = effect.get()) e->SetActive(false);
    if (gameView) {
        gameView->BubbleBlast(this);
        gameView->BubbleStop(this);
    }
    // Closed: the drop and the strays rule pass the hole by while its picture fades.
    destroyFlag = true;
    co_await eng::WaitForSeconds(kBlackHoleDestroyDelay);
    DestroySelf();
}

// ---- lightning ----

void Bubble::LightningStopped(bool stopEnd) {
    ResetParam();
    if (!stopEnd || !gameView) {
        if (stopEnd) eng::Log::Error("Bubble {}: a lightning without a board only blasts", gameObject()->name);
        StartCoroutine(CreateLightningEffect(std::nullopt, {}));
        return;
    }
    ClearBossMark();
    const std::vector<Bubble*> targets = gameView->FindBubbleToLightning(this, SkillGrade(kLightningSkillType));
    // Clouds are a separate list and do not enter the report: six targets and two clouds report 7.
    // They are still hit by the same routine.
    const std::vector<Bubble*> clouds = gameView->FindClouds(this);
    if (onBubbleHit) onBubbleHit(Reported(targets.size()), int(Power::Lightning));
    StartCoroutine(CreateLightningEffect(Hold(targets), Hold(clouds)));
}

eng::Routine Bubble::CreateLightningEffect(std::optional<Held> targets, Held clouds) {
    effectEnd = false;
    SelfBlast(int(Power::Lightning), false);
    co_await eng::WaitForSeconds(kLightningDelay);
    if (gameView) gameView->PlayShakeAnim();
    if (targets) {
        // Clouds are hit first and with no power, so they are not treated as struck by lightning.
        // Without a target list this step is skipped along with the row.
        for (const auto& ref : clouds)
            if (Bubble* b = Live(ref)) b->TakeHit(this, int(Power::None));
        for (const auto& ref : *targets) {
            Bubble* b = Live(ref);
            if (!b) continue;
            if (IsBoss(b)) {
                HitBoss(gameView, "Lightning boss");
                continue;
            }
            b->RippleNeighbors();
            b->TakeHit(this, int(Power::Lightning));
        }
    }
    if (gameView) gameView->BubbleStop(this);
    effectEnd = true;
}

// ---- dart ----

void Bubble::DartStopped(bool stopEnd) {
    ResetParam();
    if (!stopEnd || !gameView) {
        if (stopEnd) eng::Log::Error("Bubble {}: a dart without a board only flies its darts", gameObject()->name);
        StartCoroutine(CreateDartEffect(std::nullopt));
        return;
    }
    ClearBossMark();
    const std::vector<Bubble*> list = gameView->FindBubbleToDart(this);
    // The list may hold empty entries whose places count, since the hits run in pairs from both
    // ends. Marking and reporting use this copy without gaps, while the routine gets the full
    // list; handing it the shortened one would shift the pairs.
    std::vector<Bubble*> present;
    for (size_t i = 0; i < list.size(); i++) {
        if (!list[i]) continue;
        present.push_back(list[i]);
        eng::Log::Debug("dartList {} {}", i, list[i]->gameObject()->name);
    }
    InitDestroyList(present);
    if (onBubbleHit) onBubbleHit(Reported(present.size()), int(Power::Dart));
    StartCoroutine(CreateDartEffect(Hold(list)));
}

void Bubble::ShowEffectCollider(bool state, Bubble* bubble) {
    for (DartEffectMovement* dart : effectMoves) {
        if (!dart) continue;
        // The parent is passed on before the collider is switched, so a dart whose collider comes
        // on already has it. A null bubble leaves the earlier parent in place.
        if (bubble) dart->SetParent(bubble);
        dart->ShowCollider(state);
    }
}

eng::Routine Bubble::CreateDartEffect(std::optional<Held> list) {
    effectEnd = false;
    SelfBlast(int(Power::Dart), false);
    PlayObstacleSound("Shuriken");
    if (eng::GameObject* picture = renderObject()) picture->SetActive(false);
    if (eng::GameObject* e = effect.get()) {
        // The effect's children are used by position: the first is the resting picture, the second
        // the flying darts. Reordering them in the template would swap the two.
        if (eng::GameObject* rest = e->GetChild(0)) rest->SetActive(false);
        if (eng::GameObject* flying = e->GetChild(1)) flying->SetActive(true);
        // The flying darts get their colliders only when there is a target list; otherwise they
        // are mere decoration. effectMoves has to be filled first because ShowEffectCollider walks
        // it.
        if (list) {
            effectMoves = e->GetComponentsInChildren<DartEffectMovement>(true);
            eng::Log::Debug("effectMoves {}", effectMoves.size());
            ShowEffectCollider(true, this);
        }
    }
    const Emitter* emitter = gameView ? gameView->emitter() : nullptr;
    const float startTime = emitter ? emitter->shurikenBombStartTime : 0.3f;
    const float delayTime = emitter ? emitter->shurikenBombDelayTime : 0.1f;
    co_await eng::WaitForSeconds(startTime);

    auto hit = [this](const eng::Ref<Bubble>& ref) {
        Bubble* b = Live(ref);
        // The boss is hit by the flying darts' touch, not through the board.
        if (!b || IsBoss(b)) return;
        b->RippleNeighbors();
        b->TakeHit(this, int(Power::Dart));
    };
    if (list) {
        const auto& entries = *list;
        const int last = int(entries.size()) - 1;
        // Works from both ends toward the middle. Five entries hit 0 and 4, then 1 and 3, then 2
        // alone, where the break prevents a second hit on it and skips the wait. Four entries give
        // two pairs. An empty list makes last -1 and the loop does not run.
        for (int i = 0; i <= last - i; i++) {
            const int j = last - i;
            hit(entries[size_t(i)]);
            if (i == j) break;
            hit(entries[size_t(j)]);
            co_await eng::WaitForSeconds(delayTime);
        }
    }
    co_await eng::WaitForSeconds(kDartEndDelay);
    if (gameView) gameView->BubbleStop(this);
    effectEnd = true;
}
