#pragma once

namespace eng {

class RectTransform;

// Brings layout up to date. Every frame, after LateUpdate and before drawing, the whole UI is laid out
// and size changes are announced (UIBehaviour::OnRectTransformDimensionsChange); code that reads
// positions right after changing a layout's children rebuilds at once.
class LayoutRebuilder {
public:
    /// Lays out the controllers on `root` and below it now.
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    /// Lays out every active layout now, then announces the size changes.
    static void RebuildAll();
};

}  // namespace eng
