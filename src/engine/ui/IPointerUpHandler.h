#pragma once

namespace eng {

struct PointerEventData;

// Told when the finger that went down on the object is lifted, wherever it is, or when a drag takes the press away.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace eng
