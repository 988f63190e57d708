#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class GameObject;
}

// The hammer flying from a released hammer token to the score bar's hammer slot. When it first
// becomes active it shows its trail, rises above the board, flies to the slot and adds a hammer.
class HammerRenderMove : public eng::Behaviour {
public:
    /// Draw order while flying (above the HUD's bar).
    static constexpr int kFlySortingOrder = 10;
    static constexpr double kStartDelay = 0.1;
    static constexpr float kFlyTime = 0.5f;
    static constexpr float kRemoveDelay = 1.0f;

    eng::Ref<eng::GameObject> moveEffect;  ///< trail during the flight
    eng::Ref<eng::GameObject> getEffect;   ///< burst at the arrival

    void Start() override;
    /// The arrival: trail off, burst on, one hammer on the bar, removal a second later.
    void OnCollectEnd();
    void Serialize(eng::FieldVisitor& v) override;

private:
    eng::Routine Fly();
    bool arrived_ = false;
};
