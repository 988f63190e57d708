#pragma once
#include "engine/core/Behaviour.h"

#include <vector>

namespace eng {

class RectTransform;

// A component that sizes or places rectangles (layout groups, content size fitters). The layout pass
// runs each axis in turn, x first: every controller computes its sizes from its children (deepest first),
// then every controller sets rectangles (outermost first), so a vertical size can depend on a width.
class LayoutController : public Behaviour {
public:
    LayoutController();
    ~LayoutController() override;

    /// Computes this controller's own min, preferred and flexible size along `axis` (0 x, 1 y).
    virtual void CalculateLayoutInput(int axis) { (void)axis; }
    /// Sets the rectangles it drives along `axis`.
    virtual void SetLayout(int axis) = 0;
    /// Among controllers of one object, lower runs first when setting (a fitter sizes before a group places).
    virtual int setOrder() const { return 1; }

    RectTransform* rectTransform() const;

    /// Every controller made so far (the rebuilder filters the active ones).
    static const std::vector<LayoutController*>& All();
};

}  // namespace eng
