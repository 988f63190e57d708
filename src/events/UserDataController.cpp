/*
 * Keeps the player's leaderboard name and icon in memory and in the prefs. The fields hold their
 * defaults until LoadData runs, and SaveData changes field and pref together, so no reload is
 * needed after it.
 */
#include "events/UserDataController.h"

#include "core/PersistentInstance.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"

UserDataController* UserDataController::Instance() { return PersistentInstance<UserDataController>::Get(kObjectName); }

void UserDataController::LoadData() {
    auto& prefs = Prefs::Instance();
    userName = prefs.GetString(PrefsKeyDef::ITEM_COLLECT_RANK_USERNAME, kDefaultName);
    userIcon = prefs.GetInt(PrefsKeyDef::ITEM_COLLECT_RANK_USERICON, kDefaultIcon);
}

void UserDataController::SaveData(const std::string& name, int icon) {
    auto& prefs = Prefs::Instance();
    if (!name.empty()) {
        userName = name;
        prefs.SetString(PrefsKeyDef::ITEM_COLLECT_RANK_USERNAME, name);
    }
    userIcon = icon;
    prefs.SetInt(PrefsKeyDef::ITEM_COLLECT_RANK_USERICON, icon);
}
