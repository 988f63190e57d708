/*
 * Fetches one address into a file and reports the outcome to the downloads joined to it.
 * StartDownload either answers from a file already present or lists the address in sUrls and hands
 * the task to the scheduler. CreateRequest puts the save path and limits into the request;
 * OnWebDone checks the file, removes a bad one and calls the saved actions along the duplicate
 * chain. sUrls is shared by all tasks, so OnWebDone and a non-duplicate OnCancel both take the
 * address out again.
 */
#include "core/FileDownloadTask.h"

#include <fmt/format.h>

#include "core/AsyncTaskScheduler.h"
#include "core/Cipher.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/AppPaths.h"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

FileDownloadTask::FileDownloadTask(std::string url, std::string savePath, ProgressAction progressAction,
                                   SavedAction onFileSavedAction)
    : WebAsyncTask(std::move(url)), mSavePath(std::move(savePath)), mProgressAction(std::move(progressAction)),
      mOnFileSavedAction(std::move(onFileSavedAction)) {
    // The parameter hides the method of the same name and has already been passed on with
    // std::move, so the checks read this->url().
    if (this->url().empty()) throw std::invalid_argument("FileDownloadTask: Invalid url: " + this->url());
    if (mSavePath.empty()) throw std::invalid_argument("FileDownloadTask: Invalid save path for url: " + this->url());
    listenUpdate = static_cast<bool>(mProgressAction);
}

void FileDownloadTask::StartDownload(bool overwrite) {
    std::error_code ec;
    const bool exists = fs::exists(mSavePath, ec);
    if (sDbg)
        eng::Log::Debug("FileDownloadTask.StartDownload: url={}\nsavePath={}\nfileExist={}", LoggableUrl(url()),
                        mSavePath, exists);
    if (exists && !overwrite) {
        if (mOnFileSavedAction) mOnFileSavedAction("", true);
        return;
    }
    if (!AsyncTaskScheduler::Instance()) return;
    const fs::path folder = fs::path(mSavePath).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) fs::create_directories(folder, ec);  // a failure shows as the transfer's error
    // Listed before the hand-over, so IsUrlDownloading already answers true if AddTask starts work
    // at once. shared_from_this needs the task to be owned by a shared_ptr and throws otherwise.
    sUrls.insert(url());
    AsyncTaskScheduler::AddTask(shared_from_this(), false);
}

eng::HttpRequest FileDownloadTask::CreateRequest(const std::string& url, const std::string& form) {
    eng::HttpRequest r = WebAsyncTask::CreateRequest(url, form);
    r.downloadTo = mSavePath;  // the client writes "<path>.part" and renames it only when complete
    r.maxBytes = maxBytes;
    r.totalTimeoutSec = deadlineSeconds;
    r.digest = !expectedMd5.empty();
    return r;
}

void FileDownloadTask::OnProgressChange(float progress, bool) {
    if (mProgressAction) mProgressAction(progress);
}

void FileDownloadTask::OnCancel(bool isDuplicatedTask) {
    // A joined duplicate leaves the entry alone, because the download it joined is still listed
    // under the same address.
    if (!isDuplicatedTask) sUrls.erase(url());
    WebAsyncTask::OnCancel(isDuplicatedTask);
}

eng::Routine FileDownloadTask::OnWebDone(eng::HttpResponse response, std::string error) {
    sUrls.erase(url());
    if (sDbg)
        eng::Log::Debug("FileDownloadTask.OnWebDone: url={}\nsavePath={}\nerror={}\nduration={}", LoggableUrl(url()),
                        mSavePath, error, eng::Time::realtimeSinceStartup - startTime());
    if (canceled()) co_return;
    std::error_code ec;
    if (!fs::exists(mSavePath, ec)) error += " | [FileDownloadTask]File does not exist.";
    // Compared only when nothing failed before, so a transfer error is not replaced by a digest
    // message.
    if (error.empty() && !expectedMd5.empty() && response.md5 != expectedMd5)
        error = fmt::format("[FileDownloadTask]the download has the digest {}, not {}", response.md5, expectedMd5);
    // fs::remove returns false when there was no file, so the warning appears only if something
    // was deleted.
    if (!error.empty() && fs::remove(mSavePath, ec))
        eng::Log::Warn("download of {} failed ({}); removed {}", LoggableUrl(url()), error, mSavePath);

    std::shared_ptr<AsyncTask> self = shared_from_this();
    AsyncTaskScheduler::ReleaseKey(*this);
    bool first = true;
    // For a chain A, B, C started by A, A is told false and B and C true, all with the same error
    // text.
    for (auto t = self; t; t = t->duplicatedTask, first = false) {
        auto* d = dynamic_cast<FileDownloadTask*>(t.get());
        if (!d) break;
        if (d->mOnFileSavedAction) d->mOnFileSavedAction(error, !first);
    }
    co_await eng::NextFrame();
}

std::string FileDownloadTask::GetCacheFilePath(const std::string& url) {
    const std::string digest = Cipher::EncryptMD5(url);
    if (digest.empty()) return {};
    return (eng::AppPaths::TempDir() / "bubbles" / digest).string();
}

std::string FileDownloadTask::LoggableUrl(const std::string& url) {
    std::string out = url.substr(0, url.find_first_of("?#"));
    // Drop user info ("user:password@host").
    if (auto scheme = out.find("://"); scheme != std::string::npos) {
        const auto hostStart = scheme + 3;
        const auto pathStart = out.find('/', hostStart);
        const auto at = out.rfind('@', pathStart == std::string::npos ? std::string::npos : pathStart);
        if (at != std::string::npos && at >= hostStart) out.erase(hostStart, at + 1 - hostStart);
    }
    return out;
}
