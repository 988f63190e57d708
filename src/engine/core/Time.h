#pragma once
#include <cstdint>

namespace eng {

// Frame clock of the game. The engine advances it; no game object reads the wall clock.
struct Time {
    static inline float deltaTime = 0;           ///< scaled seconds of this frame (fixed step inside FixedUpdate)
    static inline float unscaledDeltaTime = 0;   ///< seconds of this frame, ignoring timeScale
    static inline double time = 0;               ///< scaled seconds since start, at the start of this frame
    static inline double unscaledTime = 0;       ///< unscaled seconds since start
    static inline double fixedTime = 0;          ///< scaled time of the last fixed step
    static inline float fixedDeltaTime = 1.0f / 60.0f;  ///< seconds per physics step; settable
    static inline float timeScale = 1;           ///< 0 pauses scaled time
    static inline float maximumDeltaTime = 1.0f / 3.0f;  ///< a longer frame is clamped to this
    static inline int64_t frameCount = 0;        ///< frames started so far
    static inline double realtimeSinceStartup = 0;  ///< unscaled seconds since start (virtual when headless)
    static inline bool inFixedTimeStep = false;  ///< true inside FixedUpdate

    /// Back to the state at start (tests).
    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        time = unscaledTime = fixedTime = realtimeSinceStartup = 0;
        fixedDeltaTime = 1.0f / 60.0f;
        timeScale = 1;
        frameCount = 0;
        inFixedTimeStep = false;
    }
};

}  // namespace eng
