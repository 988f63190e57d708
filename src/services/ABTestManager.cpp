/*
 * Fetches remote test values on a schedule and serves them from PlayerPrefs. Init stores the
 * settings and starts two coroutines that call Fetch; the answer arrives by method name in
 * OnFetchFinish, which copies the values to local storage on success. The getters read only that
 * storage and the defaults, so they work before an answer and after a failed one.
 */
#include "services/ABTestManager.h"

#include "core/PersistentInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/TimeSource.h"
#include "engine/store/PlayerPrefs.h"
#include "services/CompanySDKInterfaces.h"

#include <charconv>
#include <optional>

namespace {
std::optional<int> ParseInt(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text has to be a number that fits an int: "-3" parses, while "", " 12", "12a" and
    // "+3" do not.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}
}  // namespace

ABTestManager* ABTestManager::Instance() { return PersistentInstance<ABTestManager>::Get(kObjectName); }

void ABTestManager::Awake() {
    // Fetch passes this same method name with the object's name, so the answer finds its way back
    // here.
    RegisterMethod(kAnswerMethod, [this](const std::string& status) { OnFetchFinish(status); });
}

void ABTestManager::Init(int cid, int idForProtocol19, std::vector<int> sids, std::map<std::string, std::string> defaults,
                         std::function<void(bool success)> onFetchFinishAction) {
    OnFetchFinishAction = std::move(onFetchFinishAction);
    CompanySDKInterfaces::ABTest::Init(cid, idForProtocol19);
    Sids = std::move(sids);
    Defaults = std::move(defaults);
    // A second Init stops the earlier coroutines first, otherwise two loops would fetch side by
    // side.
    for (int id : routines_) StopCoroutine(id);
    routines_ = {StartCoroutine(FirstFetch()), StartCoroutine(FetchLoop())};
}

eng::Routine ABTestManager::FirstFetch() {
    co_await eng::WaitForSeconds(kFirstFetchSeconds);
    // This fetch ignores the stored time, but it does move it, and so puts off the next one from
    // FetchLoop.
    Fetch();
}

eng::Routine ABTestManager::FetchLoop() {
    co_await eng::WaitForSeconds(kFirstCheckSeconds);
    while (true) {
        // A missing time reads as 0, which makes a first fetch due.
        const int64_t last = eng::PlayerPrefs::GetInt(kKeyLastFetchTime, 0);
        if (eng::TimeSource::NowSeconds() - last > kFetchIntervalSeconds) Fetch();
        co_await eng::WaitForSeconds(kCheckSeconds);
    }
}

void ABTestManager::Fetch() {
    eng::Log::Info("ABTestManager Fectch");
    CompanySDKInterfaces::ABTest::Fectch(gameObject()->name, kAnswerMethod, Sids, CompanySDKInterfaces::BuySDK::GetUserType(),
                                         CompanySDKInterfaces::BuySDK::GetChannel());
    // The time is that of the request and not of the answer, so a failed fetch also waits out the
    // interval.
    eng::PlayerPrefs::SetInt(kKeyLastFetchTime, int(eng::TimeSource::NowSeconds()));
}

void ABTestManager::OnFetchFinish(const std::string& status) {
    eng::Log::Info("ABTestManager OnFetchFinish:{}", status);
    const bool success = status == "1";
    if (success) UpdateLocalValue();
    if (OnFetchFinishAction) OnFetchFinishAction(success);
}

void ABTestManager::UpdateLocalValue() {
    // Only keys with a default are copied. One that the SDK no longer has is deleted locally, so
    // GetStringValue returns to its default.
    for (const auto& [key, value] : Defaults) {
        const std::string stored = kKeyLocalDataPrefix + key;
        if (CompanySDKInterfaces::ABTest::ContainsKey(key)) eng::PlayerPrefs::SetString(stored, CompanySDKInterfaces::ABTest::GetStringCfgValue(key));
        else if (eng::PlayerPrefs::HasKey(stored)) eng::PlayerPrefs::DeleteKey(stored);
    }
}

std::string ABTestManager::GetStringValue(const std::string& key) const {
    const std::string stored = kKeyLocalDataPrefix + key;
    if (eng::PlayerPrefs::HasKey(stored)) return eng::PlayerPrefs::GetString(stored);
    auto it = Defaults.find(key);
    return it == Defaults.end() ? std::string() : it->second;
}

int ABTestManager::GetIntValue(const std::string& key) const {
    const std::string text = GetStringValue(key);
    if (auto v = ParseInt(text)) return *v;
    auto it = Defaults.find(key);
    // With "12a" stored and a default of "3" the result is 3; a key with no usable default gives
    // 0.
    const int fallback = it == Defaults.end() ? 0 : ParseInt(it->second).value_or(0);
    if (badValues.First(key)) eng::Log::Warn("ABTestManager: value of {} is not a whole number; using {}", key, fallback);
    return fallback;
}
