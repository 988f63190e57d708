#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

// One row of the prize table: the match text (first child) and the prize (second child).
class PowerBallTipItem : public eng::Behaviour {
public:
    eng::Ref<eng::Text> matchText, rewardText;

    void Awake() override;
    /// Row i: the prize for i + 1 matches (rows 0 and 1 keep the template's prize text).
    void Show(int index);
};
