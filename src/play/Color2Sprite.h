#pragma once
#include "play/BubbleModel.h"

#include <string>

// One entry of a colour-to-sprite table.
struct Color2Sprite {
    BubbleModel::Color color = BubbleModel::Color::Random;
    std::string sprite;
};
