#pragma once

// The obstacle kinds by the priority their templates set (data/Bubbles/<Kind>Obstacle.json); the board
// finds a kind by it and a bubble carries at most one obstacle of each. The negative values are fixed by
// the board's lookups; docs/OBSTACLES.md gives the reason for each row of the table below.
enum class ObstacleKind : int {
    Stone = 0,
    Chain = 1,
    Slime = 2,
    Water = 3,
    IceRing = 4,
    ColorChange = 5,
    Diamond = 6,
    Counter = 7,
    Boss = 8,
    Eye = -1,
    BombSlime = -2,
    Wings = -3,
    Cloud = -4,
    Fire = -5,
    Sentry = -6,
    Colorful = -8,
};

// What an obstacle of a priority allows its bubble.
struct ObstacleTraits {
    bool combinable;       ///< water and slime may spread onto the bubble
    bool iceSpreadable;    ///< an ice ring may hop onto it
    bool colorChangeable;  ///< recolouring (potion, colourful bubble) may touch it
};

constexpr ObstacleTraits TraitsOfObstacle(int priority) {
    const bool positive = priority > 0;
    return {positive, positive && priority != int(ObstacleKind::IceRing),
            (positive && priority != int(ObstacleKind::ColorChange)) || priority == int(ObstacleKind::Eye) ||
                priority == int(ObstacleKind::Wings)};
}
constexpr ObstacleTraits TraitsOfObstacle(ObstacleKind kind) { return TraitsOfObstacle(int(kind)); }
