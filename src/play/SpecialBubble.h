#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vec3.h"

#include <string>
#include <vector>

// The power picture ("Bubbles/SpecialBubble"): a sprite per power number; the bomb is drawn
// smaller, and the black hole and the lightning draw themselves through their effects.
class SpecialBubble : public eng::Behaviour {
public:
    std::vector<std::string> sprites;  ///< by power number 0 to 6
    std::vector<eng::Vec3> scale{{1.056f, 1.056f, 1.056f}, {0.8f, 0.8f, 0.8f}};  ///< every power, the bomb

    /// Bomb, Beam and Dart show their sprite; every other power switches the renderer off. The
    /// picture is scaled scale[1] for the bomb, scale[0] otherwise.
    void SetSprite(int power);

    void Serialize(eng::FieldVisitor& v) override;
};
