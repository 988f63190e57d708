/*
 * Supplies simulated rivals with profiles: the list loaded here is the caller's own copy, which
 * draws then use up, so a missing or short list still yields names.
 */
#include "events/UserData.h"

#include "core/JsonSerialization.h"
#include "core/MathHelper.h"
#include "core/ResourceManager.h"
#include "engine/core/Log.h"

std::vector<UserData> UserData::LoadNameList() {
    // Only a missing resource is caught here; any other exception reaches the caller.
    try {
        auto res = ResourceManager::LoadResource(NAME_LIST, false, ResourceManager::TYPE_TEXT);
        if (!res || !res->json()) {
            eng::Log::Error("{}: not a JSON document; no rival names", NAME_LIST);
            return {};
        }
        return JsonSerialization<UserData>::FromJson(*res->json(), NAME_LIST).excel;
    } catch (const ResourceManager::NotFoundError&) {
        eng::Log::Error("{}: not found; no rival names", NAME_LIST);
        return {};
    }
}

UserData UserData::DrawName(std::vector<UserData>& names) {
    static int standIns = 0;
    if (names.empty()) {
        eng::Log::Warn("{}: too few names for the leaderboard; a stand-in name is used", NAME_LIST);
        return UserData{"Player" + std::to_string(++standIns), 1};
    }
    return MathHelper::GetRandomData(names);
}
