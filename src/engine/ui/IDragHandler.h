#pragma once

namespace eng {

struct PointerEventData;

// Told on every frame in which a dragging finger moves; an object needs it to be chosen for a drag.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace eng
