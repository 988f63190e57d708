#pragma once

class LayerMain;

// The notice that a newer version of the app is in the store. Until its screen is built a
// translucent placeholder titled with the class name stands in for it.
class UpdateGameDialog {
public:
    static constexpr const char* PATH = "UpdateGameDialog";
    /// Adds the dialog's template to the layer stack; null (logged) when it cannot be shown.
    static LayerMain* Show();
};
