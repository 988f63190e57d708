#pragma once
#include "engine/core/Behaviour.h"

#include <vector>

class MapPartLevel;

// The fixed piece at the bottom of a map: the first five nodes (ids 0..4, or 10000.. on the
// challenge map). Its decorations are authored in place.
class MapStartPart : public eng::Behaviour {
public:
    static constexpr float MAP_PART_HEIGHT = 965;
    static constexpr int MAP_PART_LEVELS_COUNT = 5;

    const std::vector<MapPartLevel*>& levels() const { return m_Levels; }
    void Start() override;

private:
    std::vector<MapPartLevel*> m_Levels;
};
