#pragma once

namespace eng {

struct PointerEventData;

// Told when a dragging finger is lifted or cancelled.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace eng
