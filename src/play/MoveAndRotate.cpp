/*
 * Moves a bubble along a shrinking spiral into a black hole and settles the board when it gets
 * there. InitParam supplies the target and motion, Update advances one frame, and BubbleArrive
 * collects, empties the cell, notifies the hole and destroys the object. If the object is
 * destroyed before that, OnDestroy just notifies the hole. The arrived_ flag, shared by both
 * endings, keeps the hole from being told twice.
 */
#include "play/MoveAndRotate.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "events/ItemCollectActivity.h"
#include "events/SockCollectActivity.h"
#include "play/Bubble.h"
#include "play/GameView.h"

#include <cmath>
#include <numbers>

BUBBLES_COMPONENT(MoveAndRotate);

void MoveAndRotate::InitParam(Bubble* blackHole, float speed, int degreesPerFrame, eng::Vec3 shrinkSpeed,
                              ColRowInt cell) {
    target = blackHole;
    moveSpeed = speed;
    degree = degreesPerFrame;
    scale = shrinkSpeed;
    colRow = cell;
}

void MoveAndRotate::Update() {
    if (arrived_) return;
    Bubble* hole = target.get();
    if (!hole) {
        // The hole went first (the board was cleared): nothing is waiting for this bubble any more.
        BubbleArrive();
        return;
    }
    eng::Transform* t = transform();
    const eng::Vec3 centre = hole->transform()->position();
    eng::Vec3 p = t->position();
    const eng::Vec2 toHole = centre.xy() - p.xy();
    const float distance = toHole.Length();
    // Guards the division below when the bubble already sits on the centre.
    if (distance > 0) {
        // Capped at the remaining distance so a long frame can't overshoot: at speed 10 and 0.05 s
        // the step would be 0.5, but with 0.3 left it is 0.3.
        const float step = std::min(distance, moveSpeed * eng::Time::deltaTime);
        const eng::Vec2 d = toHole / distance * step;
        p.x += d.x;
        p.y += d.y;
    }
    // Clockwise about the view axis around the hole.
    const float a = -float(degree) * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    // Both offsets are saved before p changes, since each new coordinate needs both old ones. With
    // degree 90, offset (1, 0) becomes (0, -1).
    const float rx = p.x - centre.x, ry = p.y - centre.y;
    p.x = centre.x + rx * c - ry * s;
    p.y = centre.y + rx * s + ry * c;
    t->SetPosition(p);
    eng::Vec3 e = t->localEulerAngles();
    // The turn is per frame and not scaled by time, unlike the move and the shrink, so the
    // spiral's shape depends on the frame rate.
    e.z -= float(degree);
    t->SetLocalEulerAngles(e);
    const float dt = eng::Time::deltaTime;
    const eng::Vec3 ls = t->localScale();
    t->SetLocalScale({ls.x - scale.x * dt, ls.y - scale.y * dt, ls.z - scale.z * dt});

    // Turning keeps the distance to the centre, so this measures the pull alone. The scale test
    // ends the flight even if the bubble never gets close.
    if ((centre.xy() - p.xy()).Length() <= kArriveDistance || t->localScale().x <= 0) BubbleArrive();
}

void MoveAndRotate::CheckBubbleFlag() {
    Bubble* bubble = gameObject()->GetComponent<Bubble>();
    if (!bubble) return;
    if (GameView* view = bubble->gameView ? bubble->gameView : GameView::Current()) view->BubbleRenderStart(bubble);
    // A bubble with both flags set is collected as a scorpion only.
    if (bubble->scorpionFlag) {
        if (ItemCollectActivity* items = ItemCollectActivity::Instance()) items->Collect(bubble);
    } else if (bubble->sockFlag) {
        if (SockCollectActivity* socks = SockCollectActivity::Instance()) socks->Collect(bubble);
    }
}

void MoveAndRotate::BubbleArrive() {
    if (arrived_) return;
    // Set before the work below, so the OnDestroy that follows Destroy finds it true and doesn't
    // notify the hole again.
    arrived_ = true;
    // Runs while the bubble is still in its cell and its object still exists.
    CheckBubbleFlag();
    Bubble* bubble = gameObject()->GetComponent<Bubble>();
    GameView* view = bubble && bubble->gameView ? bubble->gameView : GameView::Current();
    // The cell is cleared only if it still holds this bubble, so another one placed there
    // meanwhile survives. The row is y and the column x.
    if (view && view->GetBubbleAtCell(colRow.y, colRow.x) == bubble)
        view->SetBubbleAtCell(colRow.y, colRow.x, nullptr, false, true, false);
    if (Bubble* hole = target.get()) hole->BubbleArrive();
    eng::GameObject::Destroy(gameObject());
}

void MoveAndRotate::OnDestroy() {
    // Taken by something else on the way (a drop, a board clear): the hole must not wait for it.
    if (arrived_) return;
    arrived_ = true;
    // A hole that is itself being destroyed is not notified.
    if (Bubble* hole = target.get(); hole && !hole->gameObject()->pendingDestroy()) hole->BubbleArrive();
}
