#pragma once
#include "engine/core/Behaviour.h"

#include <string>

// The player's own leaderboard profile, shown in every simulated leaderboard and on the map marker.
class UserDataController : public eng::Behaviour {
public:
    static constexpr const char* kObjectName = "UserDataController";
    static constexpr const char* kDefaultName = "you";
    static constexpr int kDefaultIcon = 1;

    std::string userName = kDefaultName;
    int userIcon = kDefaultIcon;

    static UserDataController* Instance();

    /// Reads the stored name and icon (defaults "you" and 1).
    void LoadData();
    /// Stores a new icon, and the name unless it is empty.
    void SaveData(const std::string& name, int icon);
};
