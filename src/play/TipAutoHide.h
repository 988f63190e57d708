#pragma once
#include "engine/core/Behaviour.h"

// A tutorial tip that closes itself: it hides its object `showTime` seconds after it was shown.
class TipAutoHide : public eng::Behaviour {
public:
    float showTime = 4.0f;

    void OnEnable() override;
    void Update() override;
    void Serialize(eng::FieldVisitor& v) override;
    float shownFor() const { return shownFor_; }

private:
    float shownFor_ = 0;
};
