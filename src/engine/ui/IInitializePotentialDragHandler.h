#pragma once

namespace eng {

struct PointerEventData;

// Told at the press when the object is the drag handler of the finger, before any drag starts.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

}  // namespace eng
