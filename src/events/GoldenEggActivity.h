#pragma once
#include "engine/core/Behaviour.h"

#include <cstdint>

// The golden egg, a one-time 24-hour event outside the rotation (the rotation waits while it runs).
// Normal levels marked in the level-order table carry a hammer, credited once per level when won.
class GoldenEggActivity : public eng::Behaviour {
public:
    static constexpr const char* kObjectName = "GoldenEggActivity";

    /// Hammers popped in the current level, not yet credited (the board adds to it).
    int hammerCountFlag = 0;

    static GoldenEggActivity* Instance();

    /// Seconds left while the event runs, else 0 or below (-1: not started).
    int64_t InitActivity();

    /// Whether the event has been decided, either way.
    bool HasUnlocked() const;
    /// Whether it runs.
    bool HasOpen() const;

    /// Hammers held.
    int HammerCount();
    void SetHammerCount(int count);

    /// The event runs, the position is neither a challenge level nor a boss stage, the level-order
    /// table marks it with a hammer and its hammer was not credited yet.
    bool CanShowHammer(int levelOrder);
    void ClearHammerCountFlag() { hammerCountFlag = 0; }
    /// After a won level: credits the level's hammers once and marks the level.
    void UpdateHammerCount(int levelOrder);

private:
    int hammerCount_ = -1;  // -1 until loaded
};
