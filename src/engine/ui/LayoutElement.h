#pragma once
#include "engine/core/Behaviour.h"

namespace eng {

// Overrides the layout sizes of its object (a value below 0 leaves that size to the object's
// graphics and layout group), or takes it out of its parent's layout.
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    void Serialize(FieldVisitor& v) override;
};

}  // namespace eng
