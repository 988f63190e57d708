#pragma once

namespace eng {

struct PointerEventData;

// Told once when the finger has moved past the drag threshold since the press.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace eng
