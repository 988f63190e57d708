#pragma once
#include "engine/core/Behaviour.h"

// A firework's life: it sounds kSoundDelay seconds after it first becomes active and is gone
// kLifeAfterSound seconds after that.
class PlaySoundDelay : public eng::Behaviour {
public:
    static constexpr double kSoundDelay = 0.35;
    static constexpr double kLifeAfterSound = 1.0;

    void Awake() override;

private:
    eng::Routine PlayAndEnd();
};
