#pragma once
#include "engine/core/Behaviour.h"

// On the level's bottom bar: fits it to the screen's shape once, when created. On a tall screen the
// bar takes its tall-screen place; otherwise it moves down by the height the screen lacks.
class BottomBarAdjust : public eng::Behaviour {
public:
    static constexpr float bottomBarHeight = 354;

    /// How far the bar moves down on a screen of that size (0 on 16:9, 60 on 4:3).
    static float Offset(float screenWidth, float screenHeight);
    static float GetBottomBarHeight(float localPosY, float screenHeight);
    void Apply(float screenWidth, float screenHeight);

    void Awake() override;
};
