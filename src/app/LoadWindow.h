#pragma once
#include "engine/core/Routine.h"
#include "ui/LayerMain.h"

// The loading layer "LoadGame" that the windows restarting a level push: a second after each show it
// pushes "Game", whose entry then hides it.
class LoadWindow : public LayerMain {
public:
    static constexpr double kWaitSeconds = 1.0;
    /// The loading text, localised at each show.
    static constexpr const char* kTextPath = "Text";
    static constexpr const char* kTextKey = "Tamber_loading";

    void OnShow() override;

private:
    eng::Routine PushGameLater();
};
