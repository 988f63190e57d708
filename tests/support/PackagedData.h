#pragma once
#include "core/ResourceManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Resources.h"

#include <string>

namespace testing_support {

// For the life of the object: resources from `root` (every cache emptied) and no audio device;
// afterwards the previous root again.
class PackagedData {
public:
    explicit PackagedData(const std::string& root = BUBBLES_DATA_DIR) : old_(eng::Resources::Root()) {
        Use(root);
        eng::Audio::SetDeviceEnabled(false);
    }
    ~PackagedData() {
        Use(old_);
        eng::Audio::SetDeviceEnabled(true);
    }
    PackagedData(const PackagedData&) = delete;
    PackagedData& operator=(const PackagedData&) = delete;

private:
    static void Use(const std::string& root) {
        eng::Resources::SetRoot(root);
        eng::Resources::ClearCache();
        ResourceManager::ClearCache();
    }
    std::string old_;
};

}  // namespace testing_support
