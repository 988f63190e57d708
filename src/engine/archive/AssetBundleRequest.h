#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <string>

namespace eng {

class AssetBundle;

// An asynchronous bundle open: the file is read on a worker thread; poll isDone once per frame
// (a routine waits with WaitUntil). Main thread only.
class AssetBundleRequest {
public:
    AssetBundleRequest(std::string path, uint64_t offset);
    /// Waits for the worker if it still runs.
    ~AssetBundleRequest();

    bool isDone();
    /// The opened bundle once done; null when the open failed (logged once, when it is seen done).
    std::shared_ptr<AssetBundle> bundle();
    const std::string& path() const { return path_; }

private:
    struct Result {
        std::shared_ptr<AssetBundle> bundle;
        std::string error;
    };
    void Collect();

    std::string path_;
    std::future<Result> future_;
    bool collected_ = false;
    std::shared_ptr<AssetBundle> bundle_;
};

}  // namespace eng
