#pragma once

namespace standins {

// The ad formats of the ad mediation stand-in.
enum class AdKind { Banner, Interstitial, Rewarded };

/// "banner", "interstitial" or "rewarded" (journal and log text).
const char* AdKindName(AdKind kind);

}  // namespace standins
