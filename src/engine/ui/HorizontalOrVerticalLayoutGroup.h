#pragma once
#include "engine/ui/LayoutGroup.h"

namespace eng {

// Lays the children out in a row or a column with spacing between them. Along the row each child gets
// its preferred size, shrunk towards its min size when space is short and grown by its flexible share
// when there is more; a controlled size is set on the child, an uncontrolled one is the child's own.
// With no flexible child the row is placed by the child alignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true, childForceExpandHeight = true;  ///< count every child as flexible (1)
    bool childControlWidth = true, childControlHeight = true;          ///< set the children's sizes

    void Serialize(FieldVisitor& v) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

private:
    void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
    bool vertical_;
};

}  // namespace eng
