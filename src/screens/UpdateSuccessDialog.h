#pragma once

class LayerMain;

// The thanks for updating the app, shown once after a version change. Until its screen is built a
// translucent placeholder titled with the class name stands in for it.
class UpdateSuccessDialog {
public:
    static constexpr const char* PATH = "UpdateSuccessDialog";
    /// Adds the dialog's template to the layer stack; null (logged) when it cannot be shown.
    static LayerMain* Show();
};
