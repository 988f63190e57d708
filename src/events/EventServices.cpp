/*
 * Each call goes to its installed function if there is one, otherwise to a default that lets the
 * events carry on. The two warning flags belong to the level count and the HUD counter and are
 * shared by all callers.
 */
#include "events/EventServices.h"

#include "engine/core/Log.h"

namespace {
bool warnedLevels = false;
bool warnedHud = false;

// The flag is set before logging, so repeated calls, such as one per frame, give one line.
void WarnOnce(bool& warned, const char* what) {
    if (warned) return;
    warned = true;
    eng::Log::Warn("live events: {} is not installed yet", what);
}
}  // namespace

int EventServices::TotalLevelsCount() {
    if (totalLevelsCount) return totalLevelsCount();
    WarnOnce(warnedLevels, "the level count (taken as 0)");
    return 0;
}

void EventServices::ShowScorpionCount(int count) {
    if (showScorpionCount) return showScorpionCount(count);
    WarnOnce(warnedHud, "the level HUD's item counter");
}

void EventServices::AddBoosterCount(int addCount, int type) {
    if (addBoosterCount) return addBoosterCount(addCount, type);
    if (addCount > 0) eng::Log::Warn("live events: booster stock not installed; {} of type {} dropped", addCount, type);
}

void EventServices::Reset() {
    totalLevelsCount = nullptr;
    showScorpionCount = nullptr;
    addBoosterCount = nullptr;
    // Clearing the flags lets a later missing entry be logged again.
    warnedLevels = false;
    warnedHud = false;
}
