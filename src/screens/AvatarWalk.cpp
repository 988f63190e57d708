/*
 * Puts the avatar at a local position read from an event's text; the constructor registers WalkTo
 * under kMethod so that it can be called by name.
 */
#include "screens/AvatarWalk.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <cstdio>

BUBBLES_COMPONENT(AvatarWalk);

AvatarWalk::AvatarWalk() {
    RegisterMethod(kMethod, [this](const std::string& arg) { WalkTo(arg); });
}

void AvatarWalk::WalkTo(const std::string& arg) {
    float x = 0, y = 0;
    // sscanf returns how many numbers it read: "12" gives 1, so the avatar stays put.
    if (std::sscanf(arg.c_str(), "%f,%f", &x, &y) != 2) {
        eng::Log::Warn("{}: {} needs \"x,y\", not \"{}\"", gameObject()->Path(), kMethod, arg);
        return;
    }
    transform()->SetLocalPosition({x, y, 0});
}
