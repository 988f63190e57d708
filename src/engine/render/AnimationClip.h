#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A sprite animation: frames shown at `fps`, looping or not, and events that call a named method
// (GameObject::SendMessage) when a frame is reached. Stored as JSON under "Animations/":
//   {"frames": ["Effects/Coin/1", ...], "fps": 12, "loop": true, "events": [{"frame": 3, "method": "OnHit", "arg": ""}]}
class AnimationClip {
public:
    struct Event {
        int frame = 0;
        std::string method, arg;
    };
    std::string path;
    std::vector<std::string> frames;
    float fps = 12;
    bool loop = true;
    std::vector<Event> events;

    /// Seconds of one pass.
    float length() const { return fps > 0 ? float(frames.size()) / fps : 0; }
    /// The clip at a resource path (cached); null when missing or malformed (logged).
    static std::shared_ptr<AnimationClip> Load(const std::string& path);
};

}  // namespace eng
