/*
 * Opens a bundle on its own thread and hands it to the polling thread, which also logs a failure
 * in Collect, since Open only returns the reason.
 */
#include "engine/archive/AssetBundleRequest.h"

#include "engine/archive/AssetBundle.h"
#include "engine/core/Log.h"

#include <chrono>

namespace eng {

AssetBundleRequest::AssetBundleRequest(std::string path, uint64_t offset) : path_(std::move(path)) {
    future_ = std::async(std::launch::async, [p = path_, offset] {
        Result r;
        r.bundle = AssetBundle::Open(p, offset, r.error);
        return r;
    });
}

AssetBundleRequest::~AssetBundleRequest() {
    if (future_.valid()) future_.wait();
}

bool AssetBundleRequest::isDone() {
    if (!collected_ && future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) Collect();
    return collected_;
}

std::shared_ptr<AssetBundle> AssetBundleRequest::bundle() {
    isDone();
    return bundle_;
}

void AssetBundleRequest::Collect() {
    // The get() call empties the future, so this may run only once; isDone checks collected_
    // before it touches the future.
    Result r = future_.get();
    collected_ = true;
    bundle_ = std::move(r.bundle);
    if (!bundle_) Log::Warn("bundle: cannot open {}: {}", path_, r.error);
}

}  // namespace eng
