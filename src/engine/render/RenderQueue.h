#pragma once
#include "engine/core/Vec2.h"

#include <vector>

namespace eng {

class DrawList;
class Graphic;

// Builds a frame: world renderers and camera-space canvases in one order (sorting layer, sorting
// order, depth, hierarchy; sorting groups as single units), then overlay canvases by their sorting.
class RenderQueue {
public:
    /// Fills `out` with the frame for a back buffer of `deviceSize` pixels.
    static void Build(DrawList& out, Vec2 deviceSize);
    /// The UI graphics of the frame in draw order (first drawn first), with the same rules as Build.
    static std::vector<Graphic*> GraphicsInDrawOrder();
};

}  // namespace eng
