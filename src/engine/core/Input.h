#pragma once
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

#include <vector>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One touch in reference-resolution pixels (720 x 1280, origin bottom left).
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// Input state of the current frame. The window back end and the runner feed it; the engine
// advances it at the start of each frame (ended touches vanish, moved ones become stationary).
class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    /// True in the frame in which the back key (Escape, Android back) went down.
    static bool backPressed();
    static Vec3 acceleration();

    // Feeding, from the platform or the runner (main thread).
    static void FeedDown(int fingerId, Vec2 position);
    static void FeedMove(int fingerId, Vec2 position);
    static void FeedUp(int fingerId, Vec2 position);
    static void FeedCancel(int fingerId);
    static void FeedBack();
    static void SetAcceleration(Vec3 a);

    /// Called by the engine at the start of a frame, before the frame's new events are applied.
    static void BeginFrame();
    static void Reset();
};

}  // namespace eng
