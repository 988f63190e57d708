#pragma once
#include "engine/core/Behaviour.h"

#include <string>

namespace eng {

// Makes the renderers below it sort as one unit at its own layer and order; inside the group they
// sort among themselves as usual.
class SortingGroup : public Behaviour {
public:
    SortingGroup() { componentKind_ = ComponentKind::SortingGroup; }
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void Serialize(FieldVisitor& v) override;
};

}  // namespace eng
