#pragma once
#include "core/OnceLog.h"
#include "services/CirroRemoteConfig.h"

#include <cstdint>
#include <map>
#include <string>

// The game's remote configuration: its keys and defaults, started when the component first
// becomes active (placed in the first scene, kept across scene changes). Readers ask for a value
// at the moment they need it; until fetched values are activated they get the default.
class GameRemoteConfig : public CirroRemoteConfig {
public:
    static constexpr const char* AdLevel = "ad_level";
    static constexpr const char* AdInterval = "ad_interval";
    static constexpr const char* AppAndroidVersion = "app_android_version";
    static constexpr const char* AppiOSVersion = "app_ios_version";
    static constexpr const char* TamberLevelRewardSwitch = "tamber_levelreward_switch";

    static std::map<std::string, std::string> Defaults();
    std::map<std::string, std::string> getDefaults() override { return Defaults(); }

    /// Keys whose value was no whole number in this run (each is logged once).
    static inline OnceLog badValues;

    /// A value as a whole number; the default while the service knows nothing of the key, or when its
    /// value is no whole number (logged once per key).
    static int64_t GetInt(const std::string& key);
    /// A value as text; the default while the service knows nothing of the key.
    static std::string GetString(const std::string& key);

    void Start() override;
};
