#pragma once
#include "engine/ui/UIBehaviour.h"

// Keeps an image's rectangle at its sprite's aspect: whenever the rectangle changes size, the height
// follows the width (m_FillWidth) or the width follows the height.
class ImageSizeAdapter : public eng::UIBehaviour {
public:
    bool m_FillWidth = false;

    /// The size delta component that keeps the aspect, rounded half to even; false when nothing changes
    /// (no sprite, a zero divisor, or already at that size).
    bool Fit();

    void OnRectTransformDimensionsChange() override;
    void Serialize(eng::FieldVisitor& v) override;
};
