#pragma once
#include "engine/core/Behaviour.h"

// The power-ball lottery's panel on the map: one look per state of the lottery.
class PowerBallPanel : public eng::Behaviour {
public:
    /// Shows the look of state `s` (0 to 4).
    void ShowPanel(int s) { state = s; }
    int state = -1;
};
