#include "engine/core/Input.h"

#include <algorithm>

namespace eng {
namespace {
struct State {
    std::vector<Touch> touches;   // what this frame reports
    std::vector<Touch> incoming;  // events fed since the frame began, applied at the next BeginFrame
    bool back = false, backIncoming = false;
    Vec3 accel{};
};
State& S() {
    static State s;
    return s;
}
Touch* FindTouch(std::vector<Touch>& v, int id) {
    for (auto& t : v)
        if (t.fingerId == id) return &t;
    return nullptr;
}
}  // namespace

int Input::touchCount() { return int(S().touches.size()); }
Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    return index >= 0 && index < int(t.size()) ? t[index] : Touch{};
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::backPressed() { return S().back; }
Vec3 Input::acceleration() { return S().accel; }
void Input::SetAcceleration(Vec3 a) { S().accel = a; }
void Input::FeedBack() { S().backIncoming = true; }

void Input::FeedDown(int id, Vec2 p) { S().incoming.push_back({id, p, {}, TouchPhase::Began}); }
void Input::FeedMove(int id, Vec2 p) { S().incoming.push_back({id, p, {}, TouchPhase::Moved}); }
void Input::FeedUp(int id, Vec2 p) { S().incoming.push_back({id, p, {}, TouchPhase::Ended}); }
void Input::FeedCancel(int id) { S().incoming.push_back({id, {}, {}, TouchPhase::Canceled}); }

void Input::BeginFrame() {
    auto& s = S();
    // Touches that ended last frame are gone; the rest stay down without moving unless told.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // One phase per finger per frame: a down and an up in the same frame keep the up for the next frame.
    std::vector<Touch> later;
    std::vector<int> changed;
    for (auto& e : s.incoming) {
        if (std::find(changed.begin(), changed.end(), e.fingerId) != changed.end()) {
            later.push_back(e);
            continue;
        }
        Touch* t = FindTouch(s.touches, e.fingerId);
        if (e.phase == TouchPhase::Began) {
            if (t) {
                t->deltaPosition = e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Moved;
            } else {
                s.touches.push_back(e);
            }
        } else if (t) {
            if (e.phase != TouchPhase::Canceled) {
                t->deltaPosition = e.position - t->position;
                t->position = e.position;
            }
            t->phase = e.phase;
        } else {
            continue;  // an up or move for a finger that is not down
        }
        changed.push_back(e.fingerId);
    }
    s.incoming = std::move(later);
    s.back = s.backIncoming;
    s.backIncoming = false;
}

void Input::Reset() { S() = State{}; }

}  // namespace eng
