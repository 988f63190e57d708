#pragma once
#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

class BallItem;

// A row of number balls (the picks or a draw's numbers), its BallItems in hierarchy order.
class BallPanel : public eng::Behaviour {
public:
    std::vector<BallItem*> ballItems;

    void Awake() override;
    /// Item i shows ballList[i]; items past the end show nothing.
    void ShowBallNum(const std::vector<int>& ballList);
    void ShowBallNum(int index, int num);
    /// The items at these positions take the sprite.
    void ShowBallFlag(const std::vector<int>& sameBallIndex, const std::string& ballFlagIcon);
};
