/*
 * Carries a bubble with wings from its fall to a free cell of the board. InitParam binds the three
 * objects and subscribes to the wings' animation events for the flying sound; it has to succeed
 * before Start, which otherwise launches nothing. Fly then waits, takes the bubble out of physics,
 * picks the cell and tweens it there, and MoveEnd hands it to the board. The board gets EndFly
 * after a landing or when no cell is free.
 */
#include "play/FlyController.h"

#include "core/SoundService.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/tween/Tween.h"
#include "play/Bubble.h"
#include "play/GameView.h"
#include "play/obstacles/WingsObstacle.h"
#include "ui/AnimationEvent.h"

#include <vector>

BUBBLES_COMPONENT(FlyController);

namespace {
// The event relay sits on the animator's object. A null at any link gives null, which InitParam
// accepts by going without the sound.
AnimationEvent* WingsRelay(const WingsObstacle* wings) {
    eng::SpriteAnimator* a = wings ? wings->beetleAnimator.get() : nullptr;
    return a ? a->gameObject()->GetComponent<AnimationEvent>() : nullptr;
}
}  // namespace

bool FlyController::InitParam(GameView* gameView, Bubble* bubble, BubbleObstacle* obstacle) {
    mGameView = gameView;
    mBubble = bubble;
    auto* wings = dynamic_cast<WingsObstacle*>(obstacle);
    if (!wings) {
        eng::Log::Error("FlyController: bubble {} was bound to an obstacle that is no wings; it falls",
                        bubble ? bubble->gameObject()->name : std::string("?"));
        return false;
    }
    wingsObstacle = wings;
    if (AnimationEvent* relay = WingsRelay(wings)) {
        relay->AddOnEventTriggerHandler(AnimationEvent::Handler(this, &FlyController::OnBubbleFly));
        subscribed_ = true;
    }
    return true;
}

// Called from both MoveEnd and OnDestroy, so subscribed_ lets the second call pass without effect.
void FlyController::Unsubscribe() {
    if (!subscribed_) return;
    if (AnimationEvent* relay = WingsRelay(wingsObstacle.get()))
        relay->RemoveOnEventTriggerHandler(AnimationEvent::Handler(this, &FlyController::OnBubbleFly));
    subscribed_ = false;
}

void FlyController::OnDestroy() { Unsubscribe(); }

void FlyController::OnBubbleFly() {
    if (mGameView) mGameView->PlayClampSound("wings_fly");
}

void FlyController::Start() {
    if (!wingsObstacle || !mGameView || !mBubble) return;
    StartCoroutine(Fly());
}

eng::Routine FlyController::Fly() {
    co_await eng::WaitForSeconds(kWaitTime);
    if (WingsObstacle* wings = wingsObstacle.get()) wings->PlayAnim(0);
    co_await eng::WaitForSeconds(kTakeOffTime);
    Bubble* bubble = mBubble.get();
    GameView* board = mGameView;
    // The bubble may have been destroyed during the two waits, so it is fetched and tested only
    // now.
    if (!bubble || !board) co_return;
    if (board->wingsEndList.empty()) {
        eng::Log::Error("FlyController: no free cell for bubble {}; it falls on", bubble->gameObject()->name);
        eng::GameObject::Destroy(bubble->gameObject(), kFallLifetime);
        board->EndFly();
        co_return;
    }
    eng::GameObject* obj = bubble->gameObject();
    // Without its body the bubble is moved by the tween alone, not by gravity as well.
    if (auto* body = obj->GetComponent<eng::Rigidbody2D>()) eng::GameObject::Destroy(body);
    if (WingsObstacle* wings = wingsObstacle.get()) wings->PlayAnim(1);
    endPosRowCol = board->GetRandomEndPos();
    endPos = board->GetCellCenterWorldPosition(endPosRowCol.row, endPosRowCol.col);
    // The callback captures a checked reference because the component may be gone when the tween
    // completes.
    eng::Ref<FlyController> self(this);
    eng::Tween::MoveTo(obj, {endPos.x, endPos.y, 0}, {.time = kFlyTime, .ease = eng::Ease::OutQuad, .onComplete = [self] {
                           if (self) self->MoveEnd();
                       }});
}

void FlyController::MoveEnd() {
    if (landed_) return;
    landed_ = true;
    Bubble* bubble = mBubble.get();
    GameView* board = mGameView;
    if (!bubble || !board) return;
    if (WingsObstacle* wings = wingsObstacle.get()) wings->PlayAnim(2);
    SoundService::PlayObstacle("wings_change");
    // The loop erases from the bubble's own list, so it walks a copy; only obstacles whose
    // EarlyTakeHit returns true are removed.
    std::vector<eng::Ref<BubbleObstacle>> asked(bubble->obstacles().begin(), bubble->obstacles().end());
    for (const auto& ref : asked)
        if (BubbleObstacle* o = ref.get(); o && o->EarlyTakeHit(nullptr)) std::erase(bubble->obstacles(), o);
    Unsubscribe();
    board->SetBubbleAtCell(endPosRowCol.row, endPosRowCol.col, bubble, true, true, false);
    if (auto* collider = bubble->collider()) collider->SetEnabled(true);
    board->EndFly();
}
