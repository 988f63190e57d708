#include "services/GameRemoteConfig.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "standins/RemoteConfigService.h"

BUBBLES_COMPONENT(GameRemoteConfig);

namespace {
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
    auto& service = standins::RemoteConfigService::Get();
    // An unknown key reads as empty text: the defaults were not handed yet.
    if (service.GetString(key).empty()) {
        const std::string fallback = DefaultOf(key);
        return fallback.empty() ? 0 : std::stoll(fallback);
    }
    return service.GetInt(key);
}

std::string GameRemoteConfig::GetString(const std::string& key) {
    const std::string value = standins::RemoteConfigService::Get().GetString(key);
    return value.empty() ? DefaultOf(key) : value;
}

void GameRemoteConfig::Start() {
    eng::GameObject* root = gameObject();
    while (root->parent()) root = root->parent();
    eng::GameObject::DontDestroyOnLoad(root);
    init([] {
        eng::Log::Info("GameRemoteConfig Init Finish");
        eng::Log::Info("GameRemoteConfig-AdInterval:{}", GetInt(AdInterval));
    });
}
