/*
 * Saves bytes by sharing one saver object between a scheduler routine and a detached thread.
 * SaveFile fills it, Save starts the thread and waits, and Write ends by setting exactly one flag,
 * which the routine polls before it logs a failure and calls back.
 */
#include "core/AsyncFileSaver.h"

#include "core/AsyncTaskScheduler.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

void AsyncFileSaver::SaveFile(const std::string& filePath, std::vector<uint8_t> dataToSave, Callback callback) {
    auto saver = std::make_shared<AsyncFileSaver>();
    saver->path = filePath;
    saver->data = std::move(dataToSave);
    AsyncTaskScheduler::StartCoroutineStatic([saver, callback] { return Save(saver, callback); });
}

eng::Routine AsyncFileSaver::Save(std::shared_ptr<AsyncFileSaver> saver, Callback callback) {
    std::error_code ec;
    const fs::path folder = fs::path(saver->path).parent_path();
    // A folder that cannot be made shows up as a failed fopen in Write.
    if (!folder.empty() && !fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
    // The thread holds its own reference, so it may outlive this routine (the scheduler's end).
    std::thread([saver] { saver->Write(); }).detach();
    std::function<bool()> ended = [saver] { return saver->saved.load() || saver->failed.load(); };
    co_await eng::WaitUntil(ended);
    const bool ok = saver->saved.load();
    if (!ok) eng::Log::Warn("AsyncFileSaver: cannot write {}", saver->path);
    if (callback) callback(saver->path, ok);
}

void AsyncFileSaver::Write() {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
        // Closing flushes buffered bytes, so its failure counts too; it runs even after a short
        // write.
        ok = (std::fclose(f) == 0) && ok;
    }
    if (ok)
        saved.store(true);
    else
        failed.store(true);
}
