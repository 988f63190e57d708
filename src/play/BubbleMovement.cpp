/*
 * Flies a shot bubble across the board as a chain of straight tweened segments. ShootBubble casts
 * for the first contact and tweens to it; on arrival the shot stops, leaves at the bottom, or
 * bounces off a wall and casts the next segment. The aim line of a normal shot uses the same
 * NormalShootStep, so both follow the same rules. flying_ holds from launch until Stopped or
 * EndBottom, and trigger contacts count only in that time: a sentry watching the shot's colour
 * slows the current segment, a boss cuts it short. The fire-bubble and cell moves run their own
 * tweens and leave flying_ alone.
 */
#include "play/BubbleMovement.h"

#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "core/RandomUtils.h"
#include "core/ResourceManager.h"
#include "core/SoundService.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/tween/Tween.h"
#include "events/BossChallengeActivity.h"
#include "play/Bubble.h"
#include "play/ColorBubble.h"
#include "play/Emitter.h"
#include "play/GameView.h"
#include "play/Vector2Ex.h"
#include "play/obstacles/BossObstacle.h"
#include "play/obstacles/FireObstacle.h"
#include "play/obstacles/SentryObstacle.h"

#include <algorithm>
#include <random>

BUBBLES_COMPONENT(BubbleMovement);

// Indexed by grade - 1: a black hole of grade 2 grows to 1.5. BlackHoleGrade takes its upper limit
// from this array's size, so an added entry admits a further grade.
const std::array<eng::Vec3, 3> BubbleMovement::blackHoleScale{Emitter::big, eng::Vec3{1.5f, 1.5f, 1.5f},
                                                              eng::Vec3{2.0f, 2.0f, 2.0f}};

namespace {
constexpr float kUnlimited = eng::Physics2D::kUnlimited;
constexpr const char* kSentryTag = "SentryObstacle";
constexpr const char* kBossTag = "BossObstacle";
constexpr int kBlackHoleSkillType = 2;
// World units added to the casts' reach past the nearest wall, for bubbles larger than the shot.
constexpr float kReachSlack = 1.0f;
// About the play field's width, in world units.
constexpr float kNearWallReach = 12.0f;

int BubblesLayer() {
    static const int layer = eng::Layers::NameToLayer("Bubbles");
    return layer;
}
int BoundsLayer() {
    static const int layer = eng::Layers::NameToLayer("Bounds");
    return layer;
}
uint32_t BubblesMask() { return 1u << BubblesLayer(); }
uint32_t BoundsMask() { return 1u << BoundsLayer(); }

bool IsBubbleContact(const eng::RaycastHit2D& hit) { return hit.collider->gameObject()->layer == BubblesLayer(); }
bool IsNamed(const eng::RaycastHit2D& hit, const char* name) { return hit.collider->gameObject()->name == name; }

// The contact point lies on the surface met and the normal points back at the shot, so one radius
// along it is the centre of the touching circle: a wall at x = 5 with normal (-1, 0) and radius
// 0.5 gives x = 4.5.
eng::Vec2 StepEnd(const eng::RaycastHit2D& hit, float radius) { return hit.point + hit.normal.Normalized() * radius; }

int BlackHoleGrade() {
    int grade = MathHelper::skillBubbleGrade
                    ? MathHelper::skillBubbleGrade(kBlackHoleSkillType)
                    : Prefs::Instance().GetInt(PrefsKeyDef::WithId(PrefsKeyDef::SKILL_BUBBLE_GRADE_, kBlackHoleSkillType), 0);
    // The saved value defaults to 0, so a player without a stored grade lands here too. The result
    // has to stay in 1 to 3 because ShootBubble uses it minus 1 as an index.
    if (grade < 1 || grade > int(BubbleMovement::blackHoleScale.size())) {
        eng::Log::Warn("BubbleMovement: black-hole grade {} has no growth; grade 1 is used", grade);
        grade = 1;
    }
    return grade;
}
}  // namespace

void BubbleMovement::Awake() {
    bubble = gameObject()->GetComponent<Bubble>();
    if (!bubble) eng::Log::Error("BubbleMovement {}: no Bubble on the object", gameObject()->Path());
}

float BubbleMovement::ShotRadius() const {
    if (bubble && bubble->collider()) return bubble->collider()->worldRadius();
    if (auto* c = gameObject()->GetComponent<eng::CircleCollider2D>()) return c->worldRadius();
    return GameView::Current() ? GameView::Current()->bubbleRadius() : 0.468f;
}

void BubbleMovement::PlaySound(const char* name) const {
    SoundService::Play(name);
}

// ---- launch ----

void BubbleMovement::ShootBubble(eng::Vec2 dir) {
    if (!bubble) return;
    MoveParam param{dir, true};
    const int power = bubble->superPower;
    // A beam does not fly from here: it goes straight to BubbleStopped, without sound, segment or
    // flying_.
    if (power == int(Bubble::SuperPower::Beam)) {
        bubble->BubbleStopped(param);
        return;
    }
    // Set before the first segment, because MoveNormalSegment clears it again through EndBottom
    // when the cast meets nothing. The test after that call relies on this and keeps trail and
    // body off a shot that has left.
    flying_ = true;
    Invoke([this] { ChangeSort(); }, 0.1, "ChangeSort");
    PlaySound("shoot");
    MoveNormalSegment(param);
    if (!flying_) return;  // nothing was met: the shot has already left the board
    const bool plain = power == int(Bubble::SuperPower::None);
    if (plain) AddTrail();
    // OnTriggerEnter2D ignores sentries for shots with a power but lets a flying shot hit the boss
    // whatever its power, so powered shots get a body only on boss levels.
    if (plain || BossChallengeActivity::Instance()->IsBossLevel()) AddRigidbody();
    if (power == int(Bubble::SuperPower::BlackHole)) {
        const eng::Vec3 to = blackHoleScale[size_t(BlackHoleGrade() - 1)];
        eng::Ref<BubbleMovement> self(this);
        eng::Tween::ValueTo(
            gameObject(), Emitter::big, to,
            [self](eng::Vec3 s) {
                if (self) self->OnBlackHoleMove(s);
            },
            {.time = kBlackHoleGrowTime, .ease = eng::Ease::Linear});
    }
}

void BubbleMovement::OnBlackHoleMove(eng::Vec3 scale) {
    if (bubble) bubble->SetRenderScale(scale);
}

void BubbleMovement::ChangeSort() {
    auto* group = gameObject()->GetComponent<eng::SortingGroup>();
    if (!group) group = gameObject()->AddComponent<eng::SortingGroup>();
    group->sortingOrder = GameView::BUBBLE_SORTING_ORDER;
}

void BubbleMovement::AddRigidbody() {
    if (bubble && bubble->collider()) {
        bubble->collider()->SetEnabled(true);
        bubble->collider()->SetTrigger(true);
    }
    auto* body = gameObject()->GetComponent<eng::Rigidbody2D>();
    if (!body) body = gameObject()->AddComponent<eng::Rigidbody2D>();
    // Kinematic leaves the movement to the tweens while the trigger still reports contacts.
    // Continuous detection is for fast bodies, which could otherwise pass a thin collider between
    // two steps.
    body->SetBodyType(eng::RigidbodyType2D::Kinematic);
    body->SetCollisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
}

// ---- trail ----

void BubbleMovement::AddTrail() {
    if (_trail || !bubble) return;
    ResourceManager::ResourcePtr prefab = ResourceManager::TryLoadPrefab(kTrailPrefab);
    if (!prefab) {
        eng::Log::Warn("BubbleMovement: no trail template {}", kTrailPrefab);
        return;
    }
    eng::GameObject* trail = prefab->Instantiate(gameObject());
    if (!trail) return;
    trail->transform()->SetLocalPosition({0, 0, 0});
    for (BubbleModel::Color c : bubble->bubbleModel.colors)
        if (eng::GameObject* part = trail->Find(ColorBubble::ColorName(c))) part->SetActive(true);
    const auto& kinds = bubble->bubbleModel.specialEffectTypes;
    if (!kinds.empty() && kinds.front() == BubbleModel::SpecialEffectType::Fire)
        if (eng::GameObject* fire = trail->Find("Fire")) fire->SetActive(true);
    _trail = trail;
}

void BubbleMovement::DestroyTrailDelay() { StartCoroutine(DestroyTrail()); }

eng::Routine BubbleMovement::DestroyTrail() {
    co_await eng::WaitForSeconds(kTrailRemoveDelay);
    if (_trail) eng::GameObject::Destroy(_trail.get());
    _trail.reset();
}

// ---- casts ----

eng::RaycastHit2D BubbleMovement::NormalShootStep(eng::Vec2 pos, eng::Vec2 velocity, eng::Vec2& stepEnd) {
    const float r = ShotRadius();
    // Most walls lie within a field's width: a short cast that meets one gives the nearest contact just
    // as an unlimited one, without sweeping the whole board; only a miss casts again without limit.
    eng::RaycastHit2D wallHit = eng::Physics2D::CircleCast(pos, r, velocity, kNearWallReach, BoundsMask());
    if (!wallHit) wallHit = eng::Physics2D::CircleCast(pos, r, velocity, kUnlimited, BoundsMask());
    // A bubble whose thin contact lies more than its and the shot's full size past the nearest wall is
    // met by the full circle only after that wall, so it cannot change the result; casting no further
    // keeps the query off the rest of the board and gives what unlimited casts give.
    const float reach = wallHit ? wallHit.distance + 2 * r + kReachSlack : kUnlimited;
    // The thin circle finds the bubble straight ahead; the full one is asked only when that finds
    // none, so a bubble at the edge of the path does not win over one in the middle. With a wall
    // at distance 6 and radius 0.5, reach is 6 + 1 + 1 = 8.
    eng::RaycastHit2D bubbleHit =
        eng::Physics2D::CircleCast(pos, Bubble::radiusBeforeShoot, velocity, reach, BubblesMask());
    if (!bubbleHit) bubbleHit = eng::Physics2D::CircleCast(pos, r, velocity, reach, BubblesMask());

    eng::RaycastHit2D result = wallHit;
    if (bubbleHit) {
        // The full-size circle may graze bubbles before the chosen one; only a wall or that bubble counts.
        for (const eng::RaycastHit2D& h :
             eng::Physics2D::CircleCastAll(pos, r, velocity, reach, BubblesMask() | BoundsMask())) {
            // Hits are taken nearest first. The bubble chosen by the thin circle is looked up
            // again with the full circle because stepEnd needs the full-size contact, and a wall
            // that comes before it wins.
            if (h.collider->gameObject()->layer == BoundsLayer() || h.collider == bubbleHit.collider) {
                result = h;
                break;
            }
        }
    }
    // stepEnd is written only on a hit, so callers must test the result before they use it.
    if (result) stepEnd = StepEnd(result, r);
    return result;
}

eng::RaycastHit2D BubbleMovement::BeamShootStep(eng::Vec2 pos, eng::Vec2 velocity, eng::Vec2& stepEnd) {
    const float r = ShotRadius();
    auto hits = eng::Physics2D::CircleCastAll(pos, r, velocity, kUnlimited, BubblesMask() | BoundsMask());
    if (hits.empty()) return {};
    // A beam passes through bubbles and does not bounce: it ends at the last hit, the farthest one
    // in the nearest-first order that NormalShootStep also relies on.
    const eng::RaycastHit2D& last = hits.back();
    stepEnd = StepEnd(last, r);
    return last;
}

// ---- aim line ----

std::vector<eng::Vec3> BubbleMovement::PredictPath(eng::Vec2 velocity) {
    if (bubble && bubble->superPower == int(Bubble::SuperPower::Beam)) return PredictBeamPath(velocity);
    return PredictNormalPath(velocity);
}

std::vector<eng::Vec3> BubbleMovement::PredictNormalPath(eng::Vec2 dir) {
    std::vector<eng::Vec3> points;
    const eng::Vec3 start = transform()->position();
    points.push_back(start);
    eng::Vec2 pos = start.xy();
    for (int bounce = 0;; bounce++) {
        eng::Vec2 end;
        eng::RaycastHit2D hit = NormalShootStep(pos, dir, end);
        if (!hit) break;
        points.push_back({end.x, end.y, 0});
        if (IsBubbleContact(hit) || IsNamed(hit, kTopBorder) || IsNamed(hit, kBottomBorder)) break;
        // A level direction such as (1, 0) between two side walls would bounce for ever; the count
        // ends the loop.
        if (bounce == kMaxPredictedBounces) {
            eng::Log::Warn("BubbleMovement: aim line along ({}, {}) still bouncing after {} walls; cut there", dir.x,
                           dir.y, kMaxPredictedBounces);
            break;
        }
        dir = Vector2Ex::FullyBounce(dir, hit.normal);
        pos = end;
    }
    return points;
}

std::vector<eng::Vec3> BubbleMovement::PredictBeamPath(eng::Vec2 dir) {
    std::vector<eng::Vec3> points;
    const eng::Vec3 start = transform()->position();
    points.push_back(start);
    eng::Vec2 end;
    if (BeamShootStep(start.xy(), dir, end)) points.push_back({end.x, end.y, 0});
    return points;
}

// ---- segments ----

void BubbleMovement::StartSegment(eng::Vec3 destination, float speed, std::function<void()> onComplete) {
    // The callback is copied here before it is moved into the tween, because SlowDown has to start
    // the same segment again with it.
    segmentArgs = {destination, speed, onComplete};
    segmentTween_ = eng::Tween::MoveTo(gameObject(), destination,
                                       {.speed = speed, .ease = eng::Ease::Linear, .onComplete = std::move(onComplete)});
}

void BubbleMovement::MoveNormalSegment(MoveParam param) {
    const eng::Vec3 from = transform()->position();
    eng::Vec2 end;
    eng::RaycastHit2D hit = NormalShootStep(from.xy(), param.moveDir, end);
    if (!hit) {
        eng::Log::Warn("BubbleMovement {}: the shot along ({}, {}) meets nothing; it leaves the board",
                       gameObject()->name, param.moveDir.x, param.moveDir.y);
        // A miss ends like a fall through the bottom border, so the bubble still gets
        // BubbleEndBottom and flying_ is cleared.
        EndBottom();
        return;
    }
    eng::Ref<BubbleMovement> self(this);
    std::function<void()> arrive;
    if (IsBubbleContact(hit) || IsNamed(hit, kTopBorder)) {
        arrive = [self, param] {
            if (self) self->Stopped(param);
        };
    } else if (IsNamed(hit, kBottomBorder)) {
        arrive = [self] {
            if (self) self->EndBottom();
        };
    } else {
        // Any other wall turns the shot: the reflected direction goes into a copy that the
        // callback holds until the segment ends. The next cast is made only on arrival, against
        // the board as it is then.
        MoveParam next = param;
        next.moveDir = Vector2Ex::FullyBounce(param.moveDir, hit.normal);
        arrive = [self, next] {
            if (self) self->MoveNormalSegmentSecond(next);
        };
    }
    StartSegment({end.x, end.y, from.z}, SHOOTING_VELOCITY, std::move(arrive));
}

void BubbleMovement::MoveNormalSegmentSecond(MoveParam param) {
    PlaySound("rebound");
    eng::CircleCollider2D* own = bubble ? bubble->collider() : nullptr;
    // The next cast starts at the shot's own centre, so its collider is off meanwhile, or the cast
    // could report the shot itself. It must come back on afterwards, or the coming segment would
    // have no trigger contacts.
    if (own) own->SetEnabled(false);
    MoveNormalSegment(param);
    if (own) own->SetEnabled(true);
}

void BubbleMovement::Stopped(MoveParam param) {
    flying_ = false;
    if (bubble) bubble->BubbleStopped(param);
}

void BubbleMovement::EndBottom() {
    flying_ = false;
    if (bubble) bubble->BubbleEndBottom();
}

void BubbleMovement::SlowDown() {
    if (!eng::Tween::IsRunning(segmentTween_)) return;
    eng::Tween::Stop(segmentTween_);
    // Same destination and callback from where the shot now is, so only the rest of this segment
    // is slow; a bounce starts the next one at SHOOTING_VELOCITY again. StartSegment takes its
    // arguments by value, so it can overwrite segmentArgs.
    StartSegment(segmentArgs.destination, SLOW_VELOCITY, segmentArgs.onComplete);
}

// ---- trigger contacts in flight ----

void BubbleMovement::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!flying_ || !other || !bubble) return;
    if (other->CompareTag(kSentryTag)) {
        const bool powerless = bubble->superPower == int(Bubble::SuperPower::None) &&
                               bubble->bubbleModel.superPower == BubbleModel::kPowerNone;
        if (!powerless) return;
        Bubble* sentry = other->gameObject()->GetComponentInParent<Bubble>();
        if (!sentry) {
            eng::Log::Warn("BubbleMovement: sentry trigger {} belongs to no bubble", other->gameObject()->Path());
            return;
        }
        // A sentry watching colour 3 gives the mask 4; a shot of colours 1 and 3 has mask 5, and 5
        // & 4 is not 0, so it is seen. A sentry colour of Random gives 0 and matches no shot.
        const int watched = BubbleModel::GetColorMask({sentry->bubbleModel.sentryColor});
        if ((bubble->bubbleModel.colorMask() & watched) == 0) return;
        SlowDown();
        if (auto* watcher = other->gameObject()->GetComponent<SentryObstacle>()) watcher->CheckedTarget(bubble);
    } else if (other->CompareTag(kBossTag)) {
        // Without the stop the shot would travel on to its old destination, and the arrival there
        // would call Stopped a second time.
        eng::Tween::Stop(segmentTween_);
        if (BossObstacle* boss = BossObstacle::Instance.get()) boss->OnBossHit();
        if (GameView* view = bubble->gameView ? bubble->gameView : GameView::Current()) view->SetBossHitFlag(true);
        eng::Log::Info("BossObstacle");
        Stopped(MoveParam{{0, 0}, false});
    }
}

// ---- scripted moves ----

void BubbleMovement::MoveToBubble(Bubble* target) {
    if (!target) {
        eng::Log::Warn("BubbleMovement {}: fire bubble has no bubble to replace", gameObject()->name);
        return;
    }
    AddTrail();
    eng::Ref<BubbleMovement> self(this);
    eng::Ref<Bubble> aim(target);
    // The target's local position is used as a local goal, which is the right spot only when both
    // bubbles have the same parent.
    eng::Tween::MoveTo(gameObject(), target->transform()->localPosition(),
                       {.time = kFireMoveTime,
                        .ease = eng::Ease::Linear,
                        .local = true,
                        .onComplete = [self, aim] {
                            if (self) self->OnFireBubbleArrive(aim.get());
                        }});
}

void BubbleMovement::OnFireBubbleArrive(Bubble* target) {
    GameView* view = bubble && bubble->gameView ? bubble->gameView : GameView::Current();
    if (!view || !bubble) {
        eng::Log::Warn("BubbleMovement {}: fire bubble arrived without a board", gameObject()->name);
        return;
    }
    // A target that went meanwhile leaves its cell to the fire bubble where it stands.
    const GameView::ColRow cell = target ? view->LocateBubble(target) : view->LocateBubble(bubble);
    // The fire bubble takes the cell over before the target is destroyed, since the cell is found
    // through the target.
    view->SetBubbleAtCell(cell.row, cell.col, bubble, true, true, false);
    ChangeSort();
    for (BubbleObstacle* o : bubble->obstacles())
        if (auto* fire = dynamic_cast<FireObstacle*>(o)) fire->ShowMoveEndEffect(Bubble::kSortingOrder);
    DestroyTrailDelay();
    if (target) eng::GameObject::Destroy(target->gameObject());
}

void BubbleMovement::MoveToCellPos(eng::Vec3 centerPoint) {
    eng::Vec3 local = centerPoint;
    // The centre comes in world space but the tween runs in the parent's, so it is converted
    // first; without a parent the two are the same.
    if (eng::Transform* parent = transform()->parent()) local = parent->InverseTransformPoint(centerPoint);
    local.z = 0;
    // Each bubble draws its own time between 0.2 and 0.7 seconds, so bubbles sent off together
    // arrive at different moments.
    const float time = std::uniform_real_distribution<float>(0.2f, 0.7f)(RandomUtils::Generator());
    eng::Ref<Bubble> self(bubble);
    eng::Tween::MoveTo(gameObject(), local, {.time = time, .ease = eng::Ease::Linear, .local = true, .onComplete = [self] {
        Bubble* b = self.get();
        if (GameView* view = b ? (b->gameView ? b->gameView : GameView::Current()) : nullptr) view->OnSetBubblePosEnd();
    }});
}

void BubbleMovement::MoveBeam(eng::Vec2 dir) {
    eng::Vec2 end;
    const eng::Vec3 from = transform()->position();
    if (!BeamShootStep(from.xy(), dir, end)) {
        eng::Log::Warn("BubbleMovement {}: beam along ({}, {}) meets nothing", gameObject()->name, dir.x, dir.y);
        return;
    }
    const MoveParam param{dir * SHOOTING_VELOCITY, true};
    eng::Ref<BubbleMovement> self(this);
    // Set only after the cast has met something, so a beam that meets nothing returns with flying_
    // unchanged.
    flying_ = true;
    // Bubble::BeamUpdate(dir * 30) on every step, with the flying beam's hits, will be called here.
    StartSegment({end.x, end.y, from.z}, SHOOTING_VELOCITY, [self, param] {
        if (self) self->Stopped(param);
    });
}
