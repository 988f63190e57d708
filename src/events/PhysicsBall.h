#pragma once
#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

namespace eng {
class Image;
}

// A numbered drum ball: a physics body with a ball picture and two digit groups, one-digit (first
// child) and two-digit (second child); the group in use shows the number, the other is hidden.
class PhysicsBall : public eng::Behaviour {
public:
    eng::Transform* num1Trans = nullptr;
    std::vector<eng::Image*> num1Sprites;
    eng::Transform* num2Trans = nullptr;
    std::vector<eng::Image*> num2Sprites;
    std::vector<eng::Image*> numSprites;

    void Awake() override;
    /// Shows `num` with the digit pictures `numIcons` (0 to 9).
    void SetNum(int num, const std::vector<std::string>& numIcons);
    /// The ball's own picture.
    void SetIcon(const std::string& icon);
};
