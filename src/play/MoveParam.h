#pragma once
#include "engine/core/Vec2.h"

// What a flight hands to the stop: the shot direction (only the beam's stop reads it) and whether the
// flight ended normally (false when the boss cut it short).
struct MoveParam {
    eng::Vec2 moveDir;
    bool stopEnd = true;
};
