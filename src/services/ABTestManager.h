#pragma once
#include "core/OnceLog.h"
#include "engine/core/Behaviour.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Fetches the A/B-test values through the maker's SDK 3 s after start and then whenever more than
// 8 hours have passed since the last fetch (looked at 5 s after start and every 60 s), and caches
// them. The SDK answers with a message to this object's "OnFetchFinish". Lives on its own object
// "ABTestManager", made on first use and kept across scene changes.
class ABTestManager : public eng::Behaviour {
public:
    static constexpr const char* kObjectName = "ABTestManager";
    static constexpr const char* kAnswerMethod = "OnFetchFinish";
    static constexpr const char* kKeyLastFetchTime = "CompanySDK.LastFectchTime";
    static constexpr const char* kKeyLocalDataPrefix = "GameVyxRemoteConfig.LocalData.";
    static constexpr int kFetchIntervalSeconds = 28800;
    static constexpr double kFirstFetchSeconds = 3;
    static constexpr double kFirstCheckSeconds = 5;
    static constexpr double kCheckSeconds = 60;

    static ABTestManager* Instance();

    /// The studies to fetch.
    std::vector<int> Sids;
    /// Key -> default value as text.
    std::map<std::string, std::string> Defaults;
    /// Told whether each fetch succeeded.
    std::function<void(bool success)> OnFetchFinishAction;

    /// Initialises the A/B SDK, keeps the studies and defaults and starts both fetch sequences.
    void Init(int cid, int idForProtocol19, std::vector<int> sids, std::map<std::string, std::string> defaults,
              std::function<void(bool success)> onFetchFinishAction);
    /// Asks the SDK for the values and stores the time of the request.
    void Fetch();
    /// The SDK's answer: "1" is success.
    void OnFetchFinish(const std::string& status);
    /// Stores each default key's fetched value, or drops the stored one when the answer lacks it.
    void UpdateLocalValue();
    /// The stored value, else the default's text ("" for a key without a default).
    std::string GetStringValue(const std::string& key) const;
    /// Keys whose value was no whole number in this run (each is logged once).
    static inline OnceLog badValues;

    /// The value read as a decimal integer; a stored text that is not one gives the default's value.
    int GetIntValue(const std::string& key) const;

    void Awake() override;

private:
    eng::Routine FirstFetch();
    eng::Routine FetchLoop();
    std::vector<int> routines_;
};
