#pragma once
#include "engine/ui/LayoutController.h"

namespace eng {

// Sizes its own rect to its layout size along each axis (its layout group's, or its text's or sprite's
// natural size), e.g. a scroll view's content that grows with its items.
class ContentSizeFitter : public LayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis) override;
    int setOrder() const override { return 0; }
    void Serialize(FieldVisitor& v) override;
};

}  // namespace eng
