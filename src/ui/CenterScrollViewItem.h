#pragma once

// Implemented by a component on an item of a CenterScrollView that reacts to being in the middle.
class CenterScrollViewItem {
public:
    virtual ~CenterScrollViewItem() = default;
    /// Called once each time the item arrives within 6 units of the view's middle.
    virtual void OnScrollToCenter() = 0;
};
