#pragma once

namespace eng {

class GameObject;
class RectTransform;

// The layout sizes of a rectangle along an axis (0 x, 1 y), in reference pixels: from its layout group,
// the preferred size of its graphics (text, sprite) and a LayoutElement's overrides.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);  ///< never below the min size
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    /// False for inactive objects and those whose LayoutElement ignores layout.
    static bool TakesPartInLayout(const GameObject* g);
};

}  // namespace eng
