#pragma once
#include <string>

// The app's version text ("1.5.0"), fixed at build time from the project version; the runner's
// --app-version replaces it for a run, so an older or newer install can be played.
class AppVersion {
public:
    /// The version the app was built as.
    static std::string Built();
    /// The version in force: the replacement when one is set, else the built one.
    static std::string Get();
    /// Replaces the version for this run; empty goes back to the built one.
    static void Set(const std::string& version);
};
