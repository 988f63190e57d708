#pragma once
#include "core/BundleResourceLocation.h"

#include <cstdint>
#include <string>

// The description of one bundle that a caller hands to BundleManager.
struct BundleResourceBase {
    std::string name;      ///< bundle name, also the key of the loaded bundles
    std::string url;       ///< where a remote bundle is downloaded from
    std::string md5;       ///< expected MD5 of the whole file, 32 lower-case hex digits; empty: not compared
    uint64_t size = 0;     ///< expected size in bytes, the download's cap; 0: BundleManager::kMaxBundleBytes
    BundleResourceLocation location = BundleResourceLocation::Local;
    int32_t version = 0;   ///< nothing reads it
};
