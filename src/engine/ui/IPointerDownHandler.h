#pragma once

namespace eng {

struct PointerEventData;

// Told when a finger goes down on the object (or a child without a handler of its own).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace eng
