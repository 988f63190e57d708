#pragma once

namespace eng {

struct PointerEventData;

// Told when a finger comes onto the object or one of its children: by pressing there or by sliding
// onto it while down. Every object from the newly touched one up to the first it shares with the
// previously touched one is told.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

}  // namespace eng
