#pragma once

namespace eng {

struct PointerEventData;

// Told when a finger is lifted over the object it went down on without starting a drag.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace eng
