#pragma once
#include "engine/core/Behaviour.h"
#include "play/ColorSprite.h"

// Scene-wide colour-to-sprite tables of the bubble pictures (whole, left and right halves).
class ColorBubbleHelper : public eng::Behaviour {
public:
    /// The live helper, or null.
    static ColorBubbleHelper* Instance() { return instance_; }

    ColorSprite soleColor;
    ColorSprite leftColor;
    ColorSprite rightColor;

    void Awake() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    static ColorBubbleHelper* instance_;
};
