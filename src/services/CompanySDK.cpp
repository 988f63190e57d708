/*
 * Settles at Init whether the player counts as new, reports it at once through Upload19Statistics
 * and starts the loop that repeats the report. Each send stores its time in PlayerPrefs, where the
 * loop reads it back, so the interval also spans restarts.
 */
#include "services/CompanySDK.h"

#include "core/PersistentInstance.h"
#include "engine/core/GameObject.h"
#include "engine/net/TimeSource.h"
#include "engine/store/PlayerPrefs.h"
#include "services/CompanySDKInterfaces.h"

CompanySDK* CompanySDK::Instance() { return PersistentInstance<CompanySDK>::Get(kObjectName); }

void CompanySDK::Init(bool isOldUserWithoutCompanySDK) {
    IsOldUserWithoutCompanySDK = isOldUserWithoutCompanySDK;
    // Stored straight in the store: no game listener cares about the SDK's own keys.
    const int stored = eng::PlayerPrefs::GetInt(kKeyIsNewUser, 1);
    IsNewUser = stored == 1;
    if (stored == 1) {
        if (IsOldUserWithoutCompanySDK) IsNewUser = false;
        eng::PlayerPrefs::SetInt(kKeyIsNewUser, 0);
    }
    Upload19Statistics();
    // A repeated Init ends the earlier loop first, so that one heartbeat runs at a time.
    if (heartbeat_) StopCoroutine(heartbeat_);
    heartbeat_ = StartCoroutine(Heartbeat());
}

void CompanySDK::Upload19Statistics() {
    CompanySDKInterfaces::Statistics::Upload19Statistics(IsNewUser, Channel);
    eng::PlayerPrefs::SetInt(kKeyLastUpload19Time, int(eng::TimeSource::NowSeconds()));
}

eng::Routine CompanySDK::Heartbeat() {
    co_await eng::WaitForSeconds(kFirstCheckSeconds);
    while (true) {
        const int64_t last = eng::PlayerPrefs::GetInt(kKeyLastUpload19Time, 0);
        // Strictly more: at exactly 28800 s nothing goes out, and the next check sends.
        if (eng::TimeSource::NowSeconds() - last > kHeartbeatSeconds) Upload19Statistics();
        co_await eng::WaitForSeconds(kCheckSeconds);
    }
}
