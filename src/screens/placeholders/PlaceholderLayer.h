#pragma once
#include "ui/LayerMain.h"

// Stands in for a screen that is not built yet: a full-screen panel with the layer's name and a close
// button that pops it. Opaque like a screen, or translucent like a dialog.
class PlaceholderLayer : public LayerMain {
public:
    static constexpr const char* kTitlePath = "Box/Title";
    static constexpr const char* kCloseName = "Close";

    /// Shown like a dialog over the layer below.
    bool translucent = false;

    void Awake() override;
    void OnClick(eng::GameObject* clicked) override;
    bool IsOpaque() override { return !translucent; }
    bool IsDialog() override { return translucent; }
    void Serialize(eng::FieldVisitor& v) override;
};
