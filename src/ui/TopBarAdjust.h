#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// On the level's top bar: fits it to the screen's shape once, when created. On a tall screen (the
// camera widened by CameraAdjust) the bar takes its tall-screen place; otherwise it moves up by the
// height the screen lacks and its items are centred in what is left.
class TopBarAdjust : public eng::Behaviour {
public:
    static constexpr float topBarHeight = 518;

    /// Parent of the bar's items.
    eng::Ref<eng::GameObject> itemParent;

    /// How far the bar moves up on a screen of that size (0 on 16:9, 40 on 4:3).
    static float Offset(float screenWidth, float screenHeight);
    /// The anchored y of the bar items for that offset (90 when it is 0).
    static float ItemY(float offset);
    static float GetTopBarHeight(float localPosY, float screenHeight);
    void Apply(float screenWidth, float screenHeight);

    void Awake() override;
    void Serialize(eng::FieldVisitor& v) override;
};
