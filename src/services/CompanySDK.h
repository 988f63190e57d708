#pragma once
#include "engine/core/Behaviour.h"

#include <string>

// The maker's SDK as the game runs it: decides whether this run is the player's first and sends
// the protocol-19 heartbeat at start and then whenever more than 8 hours have passed since the
// last one (looked at 16 s after start and every 60 s). Lives on its own object "CompanySDK",
// made on first use and kept across scene changes.
class CompanySDK : public eng::Behaviour {
public:
    static constexpr const char* kObjectName = "CompanySDK";
    static constexpr const char* kKeyIsNewUser = "CompanySDK.IsNewUser";
    static constexpr const char* kKeyLastUpload19Time = "CompanySDK.LastUpload19Time";
    static constexpr int kHeartbeatSeconds = 28800;
    static constexpr double kFirstCheckSeconds = 16;
    static constexpr double kCheckSeconds = 60;

    /// The component, made on first use.
    static CompanySDK* Instance();

    /// Whether this run is the player's first, as protocol 19 reports it.
    bool IsNewUser = true;
    /// A player who played before the SDK came into the game: never reported as new.
    bool IsOldUserWithoutCompanySDK = false;
    /// The channel protocol 19 reports.
    std::string Channel = "200";

    /// Keeps the flag, decides the new-user flag, sends protocol 19 at once and starts the heartbeat.
    void Init(bool isOldUserWithoutCompanySDK);
    /// Sends protocol 19 and stores the time.
    void Upload19Statistics();

private:
    eng::Routine Heartbeat();
    int heartbeat_ = 0;
};
