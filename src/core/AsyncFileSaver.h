#pragma once
#include "engine/core/Routine.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Writes a file on a short-lived background thread while a routine on the scheduler waits for it
// frame by frame; the callback runs on the main thread once the write has ended.
class AsyncFileSaver {
public:
    /// `saved` is false when the write failed (also logged).
    using Callback = std::function<void(const std::string& filePath, bool saved)>;

    /// Replaces `filePath` with `dataToSave` (making its folder if missing), then calls `callback`.
    static void SaveFile(const std::string& filePath, std::vector<uint8_t> dataToSave, Callback callback);

    std::vector<uint8_t> data;
    std::string path;
    /// Set by the writing thread once the file is written.
    std::atomic<bool> saved{false};
    /// Set by the writing thread when the write failed.
    std::atomic<bool> failed{false};

private:
    static eng::Routine Save(std::shared_ptr<AsyncFileSaver> saver, Callback callback);
    void Write();
};
