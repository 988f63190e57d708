#pragma once
#include "ui/LayerMain.h"

#include <string>

// Stands in for a screen that is not built yet: a full-screen panel with the layer's name and a close
// button that pops it. Opaque like a screen, or translucent like a dialog.
class PlaceholderLayer : public LayerMain {
public:
    static constexpr const char* kTitlePath = "Box/Title";
    static constexpr const char* kCloseName = "Close";

    /// Shown like a dialog over the layer below.
    bool translucent = false;

    /// The stand-in of a dialog class whose screen is not built yet: adds the template
    /// "Layers/Prefab/Dialogs/" + the class name (a translucent placeholder titled with it) to the
    /// layer stack, as that class's static Show will; null (logged) when it cannot be added.
    static PlaceholderLayer* ShowDialog(const std::string& className);

    void Awake() override;
    void OnClick(eng::GameObject* clicked) override;
    bool IsOpaque() override { return !translucent; }
    bool IsDialog() override { return translucent; }
    void Serialize(eng::FieldVisitor& v) override;
};
