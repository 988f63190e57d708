/*
 * Walks the boss along the board's path and turns hits into HP updates, animations and the final
 * win. OnGameStart begins a chain in which each finished tween calls StartMove for the next point,
 * until StopMove breaks it. OnBossHit either plays the hit reaction or leads through
 * OnBossLevelWin to OnBossDestroy. Start hooks up the game start event and the animator, and
 * OnDestroy unhooks both.
 */
#include "play/obstacles/BossObstacle.h"

#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "core/SoundService.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/tween/Tween.h"
#include "events/BossChallengeActivity.h"
#include "play/Bubble.h"
#include "play/GameScoreManager.h"
#include "play/GameView.h"

BUBBLES_COMPONENT(BossObstacle);

namespace {
constexpr const char* kHitState = "demonhit";
constexpr const char* kDeadState = "demondead";
}  // namespace

eng::Ref<BossObstacle> BossObstacle::Instance;

BossObstacle::BossObstacle() {
    RegisterMethod("OnBossDestroy", [this](const std::string&) { OnBossDestroy(); });
    RegisterMethod("MoveNextEnd", [this](const std::string&) { MoveNextEnd(); });
}

void BossObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("bossAnimator", bossAnimator);
}

void BossObstacle::Awake() {
    Instance = eng::Ref<BossObstacle>(this);
    offset = 1;
}

void BossObstacle::Start() {
    // Keeps the listeners from being added twice if Start runs again.
    if (listening_) return;
    listening_ = true;
    EventDispatcher::AddEventListener(EventDef::EVENT_GAME_START, EventDispatcher::Func(this, &BossObstacle::OnGameStart));
    if (auto* a = bossAnimator.get()) {
        animEvent = a->gameObject()->GetComponent<AnimationEvent>();
        // A death clip that ends without its event still ends the run.
        eng::Ref<BossObstacle> self(this);
        // The captured Ref reads empty once the boss is gone, so a clip ending late does nothing.
        a->onFinished = [self](const std::string& state) {
            if (state == kDeadState && self) self->OnBossDestroy();
        };
    }
    if (auto* relay = animEvent.get()) relay->AddOnEventTriggerHandler(AnimationEvent::Handler(this, &BossObstacle::OnBossDestroy));
}

void BossObstacle::OnDestroy() {
    // The tween may be running on the bubble's object rather than on this one, so it is stopped
    // explicitly.
    StopMove();
    if (listening_) {
        EventDispatcher::RemoveEventListener(EventDef::EVENT_GAME_START, EventDispatcher::Func(this, &BossObstacle::OnGameStart));
        if (auto* relay = animEvent.get())
            relay->RemoveOnEventTriggerHandler(AnimationEvent::Handler(this, &BossObstacle::OnBossDestroy));
        if (auto* a = bossAnimator.get()) a->onFinished = nullptr;
        listening_ = false;
    }
    // Cleared only if it still points here, since a newer boss may have taken the slot in its
    // Awake.
    if (Instance.get() == this) Instance.reset();
    BubbleObstacle::OnDestroy();
}

// The boss is never removed by hit resolution: only OnBossHit hurts it.
bool BossObstacle::Shielding(Bubble*) { return true; }

// Nothing happens here, and the inherited LateTakeHit does nothing either.
bool BossObstacle::EarlyTakeHit(Bubble*) { return false; }

eng::GameObject* BossObstacle::Mover() {
    if (Bubble* b = bubble.get()) return b->gameObject();
    return gameObject();
}

GameView* BossObstacle::View() {
    // The bubble's own board is preferred; the current one is the fallback.
    if (Bubble* b = bubble.get())
        if (b->gameView) return b->gameView;
    return GameView::Current();
}

void BossObstacle::StopMove() {
    if (eng::GameObject* go = Mover()) eng::Tween::Stop(go, kMoveTween);
    // Point 0 stands for no target.
    targetIndex = 0;
}

void BossObstacle::OnGameStart() {
    SetBubbleCollider(false);
    offset = 1;
    StartMove(2);
}

void BossObstacle::SetBubbleCollider(bool state) {
    if (Bubble* b = bubble.get())
        if (eng::CircleCollider2D* c = b->collider()) c->SetEnabled(state);
}

void BossObstacle::StartMove(int index) {
    GameView* view = View();
    if (!view || view->bossMovePoints.empty()) {
        eng::Log::Warn("BossObstacle: no path to walk");
        return;
    }
    const auto& points = view->bossMovePoints;
    if (!points.count(index)) {
        // Past an end of the numbering (or a gap): turn back to the last point reached.
        const int old = offset;
        // With points 1 to 3, arriving at 3 asks for 4, which is missing: offset becomes -1 and
        // index goes back to 3, and the next step leads to 2. At the low end, 0 likewise becomes 1
        // with offset 1.
        offset = -offset;
        index -= old;
        if (!points.count(index)) {
            eng::Log::Warn("BossObstacle: path has no point {}", index);
            return;
        }
    }
    eng::GameObject* go = Mover();
    // Ends an earlier walk first, so that one move tween at a time drives the object.
    eng::Tween::Stop(go, kMoveTween);
    targetIndex = index;
    eng::Ref<BossObstacle> self(this);
    eng::Tween::MoveTo(go, points.at(index).pos,
                       {.name = kMoveTween, .speed = kWalkSpeed, .ease = eng::Ease::Linear, .local = true,
                        .onComplete = [self, index] {
                            // The offset is read on arrival, so a turn made in the meantime
                            // counts.
                            if (self) self->StartMove(index + self->offset);
                        }});
}

void BossObstacle::OnBossHit() {
    // Nothing in this method starts the walk again; the boss stays where it was hit.
    StopMove();
    // Raised before the HP bar and the win check are called, so both run with this hit counted.
    hitCount++;
    BossChallengeActivity* run = BossChallengeActivity::Instance();
    if (GameScoreManager* bar = GameScoreManager::Instance()) bar->UpdateHP();
    // The winning hit plays the death in place of the hit reaction.
    if (run->BossWin()) {
        OnBossLevelWin();
        return;
    }
    SoundService::PlayObstacle("boss_hit");
    if (auto* a = bossAnimator.get()) a->Play(kHitState);
}

void BossObstacle::OnBossLevelWin() {
    SoundService::PlayObstacle("boss_dead");
    eng::SpriteAnimator* a = bossAnimator.get();
    if (!a || !a->HasState(kDeadState)) {
        // Without a death clip no event would ever come: the boss dies now.
        eng::Log::Warn("BossObstacle: no \"{}\" animation; the boss dies at once", kDeadState);
        OnBossDestroy();
        return;
    }
    a->Play(kDeadState);
    // If the clip did not start, or ended within the call, no later event can be relied on, so the
    // death is completed here.
    if (!a->isPlaying() || a->currentState() != kDeadState) OnBossDestroy();
}

void BossObstacle::OnBossDestroy() {
    // The animation event, the clip's end and the direct calls can all arrive for the same death;
    // the first one wins.
    if (dead_) return;
    dead_ = true;
    BossChallengeActivity::Instance()->bossLevelWin = true;
    // Emptied at once rather than in OnDestroy, so lookups no longer find the dead boss.
    if (Instance.get() == this) Instance.reset();
    if (Bubble* b = bubble.get()) eng::GameObject::Destroy(b->gameObject());
    else eng::GameObject::Destroy(gameObject());
}

void BossObstacle::StartMoveToNextLevel(eng::Vec2 bossStartPos) {
    StopMove();
    // Reset before the walk, so an earlier arrival isn't taken for this one.
    moveEnd = false;
    eng::Log::Debug("targetPos {} {}", bossStartPos.x, bossStartPos.y);
    eng::Ref<BossObstacle> self(this);
    // The path chain is not resumed on arrival; targetIndex stays 0 and only moveEnd changes.
    eng::Tween::MoveTo(Mover(), {bossStartPos.x, bossStartPos.y, 0},
                       {.name = kMoveTween, .speed = kNextStageSpeed, .ease = eng::Ease::Linear, .local = true,
                        .onComplete = [self] {
                            if (self) self->MoveNextEnd();
                        }});
}

void BossObstacle::MoveNextEnd() { moveEnd = true; }
