/*
 * Registers, during static initialisation, the function that turns a JSON resource into an
 * AnimationClip. Load only asks Resources for the path, which leads back to that function. Errors
 * in the frame list give up the whole clip, while a bad fps or an event without a method is
 * repaired or dropped with a warning.
 */
#include "engine/render/AnimationClip.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

namespace eng {
namespace {
const bool kLoader = [] {
    Resources::RegisterLoader<AnimationClip>([](const std::string& path) -> std::shared_ptr<AnimationClip> {
        auto j = Resources::LoadJson(path);
        if (!j) return nullptr;
        auto clip = std::make_shared<AnimationClip>();
        clip->path = path;
        // The JSON library throws when a value has the wrong type, so a single frame that is not a
        // string makes the whole clip null.
        try {
            if (!j->is_object() || !j->contains("frames") || !(*j)["frames"].is_array()) {
                Log::Error("animation {}: needs \"frames\": [sprite paths]", path);
                return nullptr;
            }
            for (auto& f : (*j)["frames"]) clip->frames.push_back(f.get<std::string>());
            clip->fps = j->value("fps", 12.0f);
            clip->loop = j->value("loop", true);
            // Frame times are derived by dividing by fps, so zero or less cannot stand.
            if (clip->fps <= 0) {
                Log::Warn("animation {}: fps must be > 0; using 12", path);
                clip->fps = 12;
            }
            // Events are optional: a missing or non-array entry leaves the list empty.
            if (auto ev = j->find("events"); ev != j->end() && ev->is_array())
                for (auto& e : *ev) {
                    AnimationClip::Event event;
                    event.frame = e.value("frame", 0);
                    event.method = e.value("method", std::string());
                    event.arg = e.value("arg", std::string());
                    if (event.method.empty()) {
                        Log::Warn("animation {}: an event without a method is skipped", path);
                        continue;
                    }
                    clip->events.push_back(event);
                }
        } catch (const std::exception& e) {
            Log::Error("animation {}: {}", path, e.what());
            return nullptr;
        }
        return clip;
    });
    return true;
}();
}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& path) { return Resources::Load<AnimationClip>(path); }

}  // namespace eng
