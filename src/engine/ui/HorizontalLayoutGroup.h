#pragma once
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace eng {

// Lays the children out in a row, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace eng
