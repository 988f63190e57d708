#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

namespace eng {

// What the event system knows of one finger, passed to the UI handlers. Positions are reference
// pixels (720 x 1280, origin bottom left).
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;             ///< where the finger is now
    Vec2 delta;                ///< movement since the last frame
    Vec2 pressPosition;        ///< where it went down
    Vec2 scrollDelta;          ///< wheel movement, for scroll events
    Ref<GameObject> pointerCurrentRaycast;  ///< the topmost UI object under the finger this frame
    Ref<GameObject> pointerPress;           ///< the object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress;        ///< the object hit when the finger went down
    Ref<GameObject> pointerDrag;            ///< the drag handler chosen at the press
    Ref<GameObject> pointerEnter;           ///< the object the finger last came onto
    bool dragging = false;
    bool eligibleForClick = false;
    /// A handler may clear it in OnInitializePotentialDrag to start dragging at the first move.
    bool useDragThreshold = true;
    bool pressed = false;
};

}  // namespace eng
