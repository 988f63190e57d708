/*
 * Runs a countdown driven by board events and an animation. InitParam sets the count, the end of a
 * board set-up arms it through InitState, and each EVENT_ROUND_END lowers it in CounterMinus. The
 * animation relay then calls SetNumText and OnNumZero; when no animation can run, CounterMinus
 * calls them itself. A hit that gets through ends the obstacle at any count.
 */
#include "play/obstacles/CounterObstacle.h"

#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "play/Bubble.h"
#include "play/GameView.h"

#include <algorithm>

BUBBLES_COMPONENT(CounterObstacle);

void CounterObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("animator", animator);
    v.Field("animationEvent", animationEvent);
    v.Field("totalNum", totalNum);
    v.Field("counterStart", counterStart);
    v.Field("nums", nums);
    v.Field("render", render);
}

void CounterObstacle::Awake() {
    EventDispatcher::AddEventListener(EventDef::EVENT_ROUND_END, EventDispatcher::Func(this, &CounterObstacle::CounterMinus));
    EventDispatcher::AddEventListener(EventDef::EVENT_SET_BOARD_END, EventDispatcher::Func(this, &CounterObstacle::InitState));
    if (AnimationEvent* relay = animationEvent.get()) {
        relay->AddOnEventTriggerHandler(AnimationEvent::Handler(this, &CounterObstacle::SetNumText));
        relay->AddOnEventTriggerHandler1(AnimationEvent::Handler(this, &CounterObstacle::OnNumZero));
    }
    listening_ = true;
}

void CounterObstacle::OnDestroy() {
    // Handlers are removed only if Awake added them.
    if (listening_) {
        EventDispatcher::RemoveEventListener(EventDef::EVENT_ROUND_END,
                                             EventDispatcher::Func(this, &CounterObstacle::CounterMinus));
        EventDispatcher::RemoveEventListener(EventDef::EVENT_SET_BOARD_END,
                                             EventDispatcher::Func(this, &CounterObstacle::InitState));
        if (AnimationEvent* relay = animationEvent.get()) {
            relay->RemoveOnEventTriggerHandler(AnimationEvent::Handler(this, &CounterObstacle::SetNumText));
            relay->RemoveOnEventTriggerHandler1(AnimationEvent::Handler(this, &CounterObstacle::OnNumZero));
        }
    }
    listening_ = false;
    BubbleObstacle::OnDestroy();
}

void CounterObstacle::InitParam(int counterNum) {
    totalNum = counterNum;
    // A new count waits for the next EVENT_SET_BOARD_END before it runs.
    counterStart = false;
    SetNumText();
}

bool CounterObstacle::Shielding(Bubble*) { return false; }

bool CounterObstacle::EarlyTakeHit(Bubble*) {
    SelfDestroy();
    return true;
}

void CounterObstacle::InitState() {
    if (counterStart) return;
    GameView* view = board();
    // Once true, the flag stays until InitParam clears it; a bubble out of view is tried again at
    // the next set-up end.
    counterStart = view && bubble && view->IsBubbleInViewportNew(bubble.get());
}

void CounterObstacle::CounterMinus() {
    if (!counterStart) return;
    // A counter at zero (or set up below it) stays at zero: it only has its turn to a diamond left.
    if (totalNum > 0) totalNum--;
    // From 2 the count goes to 1 and plays Shield3; from 1 it goes to 0 and plays Shield2. At 0 it
    // plays Shield2 again on later turns.
    const bool zero = totalNum <= 0;
    if (eng::SpriteAnimator* a = animator.get(); a && a->isActiveAndEnabled()) {
        a->Play(zero ? "Shield2" : "Shield3");
        return;
    }
    // Without the animation its two events happen at once.
    SetNumText();
    if (zero) OnNumZero();
}

void CounterObstacle::SetNumText() {
    auto* r = render.get();
    if (!r || nums.empty()) return;
    const int shown = std::max(totalNum, 0);
    if (shown >= int(nums.size())) {
        // With ten sprites a count of 12 shows nums[9]; totalNum itself stays 12, and the digit is
        // right again from 9 down.
        eng::Log::Warn("CounterObstacle: no digit sprite for {}, showing {}", shown, int(nums.size()) - 1);
        r->sprite = nums.back();
        return;
    }
    r->sprite = nums[size_t(shown)];
}

void CounterObstacle::OnNumZero() {
    Bubble* b = bubble.get();
    // A relay event at a count above zero changes nothing.
    if (!b || totalNum > 0) return;
    // The bubble's colours leave the board's counts with it.
    if (GameView* view = b->gameView) {
        const GameView::ColRow cell = view->LocateBubble(b);
        // Taken off before ChangeToDiamond, while the model still has the counted colours; a
        // bubble that isn't found in its cell is left out of the sum.
        if (view->GetBubbleAtCell(cell.row, cell.col) == b) view->DecreaseStagingColors(b->bubbleModel.colors);
    }
    b->ChangeToDiamond();
}
