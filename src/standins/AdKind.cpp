/*
 * Maps each kind to a string literal, which callers must not free.
 */
#include "standins/AdKind.h"

namespace standins {

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

}  // namespace standins
