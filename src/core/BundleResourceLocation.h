#pragma once
#include <cstdint>

// Which folder a bundle file lives in.
enum class BundleResourceLocation : int32_t {
    Remote = 1,  ///< the download folder in the app's persistent data
    Local = 2,   ///< the packaged read-only folder
};
