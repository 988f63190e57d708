#pragma once
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace eng {

// Lays the children out in a column, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace eng
