#pragma once
#include "engine/core/Behaviour.h"

// Receives the frame events of the avatar's walk clips: "WalkTo" with "x,y" places the avatar at that
// local position (the marker stays on the node it left; the clip carries the offsets of the path).
class AvatarWalk : public eng::Behaviour {
public:
    static constexpr const char* kMethod = "WalkTo";
    AvatarWalk();
    void WalkTo(const std::string& arg);
};
