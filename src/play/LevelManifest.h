#pragma once

// The manifest packaged beside the level assets: how many normal levels the map has.
class LevelManifest {
public:
    int totalLevelsCount = 0;
};
