#pragma once
#include "core/WebAsyncTask.h"

#include <functional>
#include <set>
#include <string>

// Downloads one address straight into a file. Every task of the chain is told the outcome through
// its saved action (error text, empty on success; whether it was a joined duplicate). A failed
// download leaves no file at the save path.
class FileDownloadTask : public WebAsyncTask {
public:
    using ProgressAction = std::function<void(float progress)>;
    using SavedAction = std::function<void(const std::string& error, bool isDuplicatedTask)>;

    /// Throws std::invalid_argument for an empty url or save path. Per-frame progress calls are on
    /// exactly when `progressAction` is given.
    FileDownloadTask(std::string url, std::string savePath, ProgressAction progressAction, SavedAction onFileSavedAction);

    /// With `overwrite` off and the file present, answers at once (empty error, isDuplicatedTask true);
    /// else schedules the download (not unique: a running download of the address is joined).
    void StartDownload(bool overwrite);
    const std::string& SavePath() const { return mSavePath; }

    void OnProgressChange(float progress, bool isDuplicatedTask) override;
    void OnCancel(bool isDuplicatedTask) override;

    /// A file in the app's temporary folder named by the MD5 of `url`; empty for an empty url.
    static std::string GetCacheFilePath(const std::string& url);
    /// Whether a download of `url` is running.
    static bool IsUrlDownloading(const std::string& url) { return sUrls.count(url) > 0; }
    /// Scheme, host and path of an address, for log lines (a query may carry a token).
    static std::string LoggableUrl(const std::string& url);

    static inline bool sDbg = false;

    /// Refuse a body larger than this (0: no cap); a server that declares more is refused at once.
    uint64_t maxBytes = 0;
    /// Refuse a transfer that is not complete after this many seconds of wall time (0: none).
    long deadlineSeconds = 0;
    /// When set, the body's MD5 is computed on the network worker while it arrives and a file
    /// with another digest is refused (removed) before anyone is told of it.
    std::string expectedMd5;

protected:
    eng::HttpRequest CreateRequest(const std::string& url, const std::string& form) override;
    eng::Routine OnWebDone(eng::HttpResponse response, std::string error) override;

private:
    std::string mSavePath;
    ProgressAction mProgressAction;
    SavedAction mOnFileSavedAction;

    static inline std::set<std::string> sUrls;
};
