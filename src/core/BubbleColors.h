#pragma once

// The bubble colours and the shot powers, by the numbers the level assets and data tables use. The
// bubble model (level play) takes them from here, so the palette and the tables below level play can
// name them too.
struct BubbleColors {
    enum class Color : int { Random = 0, Blue = 1, Green = 2, Red = 3, Yellow = 4, Purple = 5, Orange = 6 };
    /// Shot powers, by the bubble's power numbering: None 0, Bomb 1, Beam 2, BlackHole 3, Lightning 4,
    /// Fire 5, Dart 6.
    /// (Bubble::SuperPower holds the same numbers; the bubble checks that they agree.)
    static constexpr int kPowerNone = 0;
    static constexpr int kPowerBomb = 1;
    static constexpr int kPowerBeam = 2;
    static constexpr int kPowerBlackHole = 3;
    static constexpr int kPowerLightning = 4;
    static constexpr int kPowerFire = 5;
    static constexpr int kPowerDart = 6;
    static constexpr int kPowerCount = 7;
};
