/*
 * Keeps one process-wide replacement string that overrides the compiled-in version while it is not
 * empty.
 */
#include "core/AppVersion.h"

#ifndef BUBBLES_APP_VERSION
#error "BUBBLES_APP_VERSION comes from the build (the project version)"
#endif

namespace {
// Built on first use, whatever the initialisation order.
std::string& Replacement() {
    static std::string version;
    return version;
}
}  // namespace

std::string AppVersion::Built() { return BUBBLES_APP_VERSION; }

std::string AppVersion::Get() { return Replacement().empty() ? Built() : Replacement(); }

void AppVersion::Set(const std::string& version) { Replacement() = version; }
