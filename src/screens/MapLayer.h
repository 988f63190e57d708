#pragma once
#include "ui/LayerMain.h"

#include <string>

// The level map ("Map"), the hub every level returns to. Here: the flag of a launch through the
// cross-promotion dialog, and the challenge map's background, downloaded once as an asset bundle.
class MapLayer : public LayerMain {
public:
    static constexpr const char* RemoteResourceBundleName = "bg_challenge";
    static constexpr const char* RemoteResourceSpriteName = "bg_Challenge";
    /// Path under the layer of the challenge map's background image (each step a depth-first search).
    static constexpr const char* kChallengeMapName = "ChallengeMap";
    static constexpr const char* kContentName = "Content";
    static constexpr const char* kBackgroundName = "bg";

    /// The app was entered through the cross-promotion dialog: the map shows the cash-reward entry.
    static inline bool NeedShowTamberBecauseOfRecommenDialog = false;

    /// A bundle file is stored (before the check) / a bundle came back (after it).
    bool mIsRemoteResourcesDownloaded = false;

    /// Created: the base set-up, then the background check.
    void Awake() override;
    /// Asks for the background bundle (download address and digest from the bundle settings, no time
    /// limit); with `applyResource` its sprite goes onto the challenge map. The bundle is kept.
    void CheckRemoteResources(bool applyResource);
};
