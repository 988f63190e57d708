/*
 * Scrolls the board vertically and shakes it sideways. A target height is worked out in world
 * space, converted to the parent's space and handed to ScrollBy, which replaces any running scroll
 * with one named tween. Finishing clears the moving flag and sends the board-end event. The shake
 * changes only local x, so it can run alongside a scroll.
 */
#include "play/BoardMovement.h"

#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "play/Emitter.h"
#include "play/GameView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

BUBBLES_COMPONENT(BoardMovement);

void BoardMovement::Awake() {
    // Callable by name with a text argument, which is why ShakeTo parses a string.
    RegisterMethod("ShakeTo", [this](const std::string& arg) { ShakeTo(arg); });
}

void BoardMovement::Serialize(eng::FieldVisitor& v) { v.Field("distance", distance); }

float BoardMovement::TargetHeight() const {
    const eng::Transform* self = transform();
    if (!gameView) return self->position().y;
    int row = gameView->lastBusyRow();
    // With no busy row there is nothing to measure from, so the board goes to the top limit.
    if (row < 0) return gameView->viewportTop;
    Emitter* emitter = gameView->emitter();
    if (!emitter) {
        eng::Log::Warn("BoardMovement {}: the board has no launcher; it keeps its height", gameObject()->Path());
        return self->position().y;
    }
    float a = gameView->GetCellCenterWorldPosition(row, 0).y;
    float b = emitter->transform()->position().y;
    // Moves the board until the row sits `distance` above the launcher, but not below viewportTop.
    // At height 2 with distance 6, row at 1 and launcher at -4, the gap is 5 and the target 2 + 6
    // - 5 = 3; a viewportTop of 4 would win instead.
    return std::max(self->position().y + distance - (a - b), gameView->viewportTop);
}

void BoardMovement::AdjustBoardPosition(float speed) {
    if (!gameView) {
        eng::Log::Warn("BoardMovement {}: not bound to a board; no scroll", gameObject()->Path());
        return;
    }
    // Written as a negation so that NaN is caught as well as zero and negative speeds.
    if (!(speed > 0)) {
        eng::Log::Warn("BoardMovement: scroll speed {} is not positive; using {}", speed, kInitMoveSpeed);
        speed = kInitMoveSpeed;
    }
    // The step is taken in local space because the tween moves the local position.
    ScrollBy(WorldToLocalHeight(TargetHeight()) - transform()->localPosition().y, speed);
}

void BoardMovement::SetInitPosition(bool bossLevel, bool needMove) {
    if (!gameView) {
        eng::Log::Warn("BoardMovement {}: not bound to a board; it keeps its height", gameObject()->Path());
        return;
    }
    float h = bossLevel ? gameView->viewportTop : gameView->viewportBottom;
    if (needMove) {
        ScrollBy(WorldToLocalHeight(h) - transform()->localPosition().y, kInitMoveSpeed);
        return;
    }
    // Placed at once: a running scroll would carry on from here, so it goes, without its end event.
    StopMove();
    _isMoving = false;
    eng::Vec3 p = transform()->position();
    transform()->SetPosition({p.x, h, p.z});
}

void BoardMovement::OnAdjustBoardPositionFinish() {
    _isMoving = false;
    EventDispatcher::TriggerEvent(EventDef::EVENT_SET_BOARD_END);
}

void BoardMovement::ScrollBy(float step, float speed) {
    bool replaced = StopMove();
    if (std::fabs(step) < kStepEpsilon) {
        // The stopped scroll will not report its own end, so it is reported here when no new
        // scroll follows; otherwise a listener waiting for the event would get none. If nothing
        // was replaced, no event is sent.
        if (replaced) OnAdjustBoardPositionFinish();
        return;
    }
    eng::TweenArgs args;
    args.name = kMoveTweenName;
    args.speed = speed;
    args.ease = eng::Ease::Linear;
    args.local = true;
    args.onComplete = [this] { OnAdjustBoardPositionFinish(); };
    if (!eng::Tween::MoveBy(gameObject(), {0, step, 0}, std::move(args))) {
        eng::Log::Warn("BoardMovement {}: the scroll did not start", gameObject()->Path());
        return;
    }
    _isMoving = true;
}

bool BoardMovement::StopMove() { return eng::Tween::Stop(gameObject(), kMoveTweenName) > 0; }

void BoardMovement::ShakeTo(const std::string& offset) {
    char* end = nullptr;
    float x = std::strtof(offset.c_str(), &end);
    // The end pointer stays at the start when no number was read. Text after a number is ignored,
    // so "0.5x" gives 0.5, while "inf" and "nan" are refused.
    if (offset.empty() || end == offset.c_str() || !std::isfinite(x)) {
        eng::Log::Warn("BoardMovement: shake offset \"{}\" is not a number; back to rest", offset);
        x = 0;
    }
    // Relative, so that a scroll running at the same time keeps its course.
    eng::Vec3 p = transform()->localPosition();
    // Applies only the change from the last offset: with 0.2 in place, a request for -0.1 shifts x
    // by -0.3, and 0 returns to rest.
    p.x += x - shakeOffset_;
    transform()->SetLocalPosition(p);
    shakeOffset_ = x;
}

float BoardMovement::WorldToLocalHeight(float worldY) const {
    const eng::Transform* self = transform();
    eng::Vec3 p = self->position();
    const eng::Transform* parent = self->parent();
    // The current x and z go along because a rotated parent would mix them into the local height;
    // without a parent, local and world height are the same.
    return parent ? parent->InverseTransformPoint({p.x, worldY, p.z}).y : worldY;
}
