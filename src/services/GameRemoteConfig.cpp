/*
 * Reads configuration values at the moment of the call: the service's text wins, an empty answer
 * falls back to the built-in default, and number readers parse whichever text applies. Start keeps
 * the object across scenes and then starts the inherited initialisation.
 */
#include "services/GameRemoteConfig.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "standins/RemoteConfigService.h"

#include <charconv>
#include <optional>

BUBBLES_COMPONENT(GameRemoteConfig);

namespace {
// The whole text must be digits with an optional minus: "90" gives 90, while "90s", "+5", an empty
// text or a number beyond 64 bits gives nothing.
std::optional<int64_t> ParseWhole(const std::string& text) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::string DefaultOf(const std::string& key) {
    const auto defaults = GameRemoteConfig::Defaults();
    auto it = defaults.find(key);
    return it == defaults.end() ? std::string() : it->second;
}
}  // namespace

std::map<std::string, std::string> GameRemoteConfig::Defaults() {
    return {{AdLevel, "5"}, {AdInterval, "90"}, {AppAndroidVersion, "-1"}, {AppiOSVersion, "-1"}, {TamberLevelRewardSwitch, "0"}};
}

int64_t GameRemoteConfig::GetInt(const std::string& key) {
    const std::string fallback = DefaultOf(key);
    // A key with no default has an empty fallback text, which parses to nothing and so becomes 0.
    const int64_t fallbackValue = ParseWhole(fallback).value_or(0);
    // An unknown key reads as empty text: the defaults were not handed yet.
    const std::string text = standins::RemoteConfigService::Get().GetString(key);
    if (text.empty()) return fallbackValue;
    if (auto v = ParseWhole(text)) return *v;
    if (badValues.First(key)) eng::Log::Warn("GameRemoteConfig: {} = \"{}\" is not a whole number; {} used", key, text.substr(0, 64), fallbackValue);
    return fallbackValue;
}

std::string GameRemoteConfig::GetString(const std::string& key) {
    const std::string value = standins::RemoteConfigService::Get().GetString(key);
    return value.empty() ? DefaultOf(key) : value;
}

void GameRemoteConfig::Start() {
    // Climbs to the topmost parent, so the object being kept is the root and not this component's
    // own.
    eng::GameObject* root = gameObject();
    while (root->parent()) root = root->parent();
    eng::GameObject::DontDestroyOnLoad(root);
    init([] {
        eng::Log::Info("GameRemoteConfig Init Finish");
        eng::Log::Info("GameRemoteConfig-AdInterval:{}", GetInt(AdInterval));
    });
}
