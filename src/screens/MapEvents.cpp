/*
 * Keeps the one installed MapEvents in a function-local static and falls back to a plain base
 * instance while none is installed.
 */
#include "screens/MapEvents.h"

namespace {
std::unique_ptr<MapEvents>& Installed() {
    static std::unique_ptr<MapEvents> installed;
    return installed;
}
}  // namespace

MapEvents& MapEvents::Get() {
    static MapEvents notRunning;
    MapEvents* events = Installed().get();
    return events ? *events : notRunning;
}

void MapEvents::Install(std::unique_ptr<MapEvents> events) { Installed() = std::move(events); }
