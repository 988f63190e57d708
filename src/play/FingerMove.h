#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vec3.h"

// The guide finger of the first level: it sweeps out along `speed` for `moveTime` seconds, back the
// same way, and then rests hidden (`pause`) until the launcher resets it.
class FingerMove : public eng::Behaviour {
public:
    float moveTime = 1.0f;                  ///< seconds of one sweep leg
    eng::Vec3 speed{0.05f, 0.0f, 0.0f};     ///< movement per physics step
    float currentTime = 0;
    int counter = 0;                        ///< legs done
    bool pause = false;                     ///< resting and hidden

    void FixedUpdate() override;
    void Serialize(eng::FieldVisitor& v) override;
    /// Ready for the next sweep.
    void ResetParam();
};
