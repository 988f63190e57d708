#pragma once
#include "core/AsyncTask.h"
#include "engine/net/Http.h"

#include <memory>
#include <string>
#include <string_view>

// A task that sends one HTTP request (GET, or a form POST of postData) on the engine's client and
// hands the outcome to OnWebDone: an empty error text means success. Failures are never raised.
class WebAsyncTask : public AsyncTask {
public:
    ~WebAsyncTask() override;

    /// Seconds the request may take (measured on the unscaled clock); 0: no limit.
    int timeout = 0;
    /// Empty: GET; else POSTed as a form body.
    std::string postData;
    bool canceled() const { return mCanceled; }

    eng::Routine DoTask() override;
    /// Passes progress on when its whole percent changed (for tasks with listenUpdate).
    void OnTaskUpdate(bool isDuplicatedTask) override;
    /// Aborts the request; nothing is reported.
    void OnCancel(bool isDuplicatedTask) override;
    void OnClear(bool isDuplicatedTask) override;
    /// Called with the progress (0 to 1) of this task's request, or of the one it joined (true).
    virtual void OnProgressChange(float /*progress*/, bool /*isDuplicatedTask*/) {}

    /// Keeps `progress` when its whole percent (rounded down) differs from the last kept one; true then.
    bool TakeProgress(float progress);
    /// `text` as an application/x-www-form-urlencoded body.
    static std::string FormEncode(std::string_view text);

protected:
    explicit WebAsyncTask(std::string url) : AsyncTask(std::move(url)) {}
    /// The request for `url`: a GET, or a POST of FormEncode(form) (the task sends its postData).
    virtual eng::HttpRequest CreateRequest(const std::string& url, const std::string& form);
    /// The outcome; `error` is empty on success.
    virtual eng::Routine OnWebDone(eng::HttpResponse response, std::string error) = 0;
    /// Unscaled seconds since start-up when the request was sent.
    float startTime() const { return mStartTime; }

private:
    // Written by the request's callbacks, which may outlive the task.
    struct Transfer {
        bool done = false;
        double progress = 0;
        eng::HttpResponse response;
    };

    uint64_t mWebReq = 0;
    bool mStarted = false;
    bool mCanceled = false;
    float mStartTime = 0;
    float mProgress = 0;
    std::shared_ptr<Transfer> mTransfer;
};
