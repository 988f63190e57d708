#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

// Makes a bubble answer a landing or a hit next to it: pushed a short way away from the struck
// bubble and back. Every push of one frame is summed into one ripple; pushes during a ripple are lost.
class RippleEffector : public eng::Behaviour {
public:
    static constexpr float OFFSET_DISTANCE = 0.2f;
    /// Seconds of each half of the ripple.
    static constexpr float duration = 0.1f;

    eng::Vec2 _force;          ///< pushes gathered in the current frame
    bool isRunning = false;    ///< a ripple is moving the bubble
    bool _hasSchedule = false; ///< a ripple starts at the end of this frame

    /// A push from the struck bubble towards this one; ignored while rippling.
    void AddForce(eng::Vec2 force);

    void OnDisable() override;

private:
    eng::Routine ScheduleRipple();
    void Ripple();
    void RippleBack(eng::Vec3 offset);
    void RippleEnd();

    eng::Vec3 start_;  // local position the ripple left from
};
