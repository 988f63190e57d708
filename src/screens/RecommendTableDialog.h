#pragma once

class LayerMain;

// The cross-promotion offer of a launch through the promotion notice. Until its screen is built a
// translucent placeholder titled with the class name stands in for it.
class RecommendTableDialog {
public:
    static constexpr const char* PATH = "RecommendTableDialog";
    /// Adds the dialog's template to the layer stack; null (logged) when it cannot be shown.
    static LayerMain* Show();
};
