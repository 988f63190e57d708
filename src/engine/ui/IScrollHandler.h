#pragma once

namespace eng {

struct PointerEventData;

// Told of a wheel movement over the object; the scroll amount is in scrollDelta.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace eng
