#pragma once
#include "engine/core/Behaviour.h"
#include "play/BubbleModel.h"

#include <string>

// Paints a colour picture ("Bubbles/SoleColor", "Bubbles/DualColor"): one colour or the rainbow on
// its own sprite renderer, two colours on the renderers of its children "Left" and "Right". The
// sprites come from the one-renderer templates under "BubblePrefab/".
class ColorBubble : public eng::Behaviour {
public:
    /// Paints 1, 2 or 6 colours; any other count paints nothing.
    void SetColors(const BubbleModel::Colors& colors);

    /// The colour's enumeration name ("Blue"; "Random" for 0).
    static std::string ColorName(BubbleModel::Color color);
    /// The template path of a colour's sprite: side "" for a whole ball ("BubblePrefab/ball_blue"),
    /// "left" or "right" for a half ("BubblePrefab/p_ball_left_blue").
    static std::string SpritePrefabPath(BubbleModel::Color color, const std::string& side = {});
    /// The sprite of a "BubblePrefab/" template's renderer; empty (logged) when there is none.
    static std::string LoadSprite(const std::string& prefabPath);

    static constexpr const char* kRainbowPrefab = "BubblePrefab/ball_Rainbow";

private:
    void Paint(eng::GameObject* target, const std::string& prefabPath);
};
