#pragma once
#include "engine/core/Routine.h"

#include <memory>
#include <string>

// A job that takes more than a frame, run by AsyncTaskScheduler under its key (`url`). While a task of
// a key runs, a second one of that key is dropped (added as unique) or joined to it as a duplicate:
// it does no work and is told the first one's result. Tasks are shared: make them with make_shared.
class AsyncTask : public std::enable_shared_from_this<AsyncTask> {
public:
    virtual ~AsyncTask() = default;

    const std::string& url() const { return mUrl; }

    /// Tasks of one tag share taskCountLimit; empty: no tag.
    std::string taskTag;
    /// Most tasks of the tag running at once; 0: no limit.
    int taskCountLimit = 0;
    /// Pause after this task ends before the next pending one of its tag starts: 0 one frame,
    /// above 0 that many seconds of game time, below 0 none.
    float taskIdleTime = 0;
    /// Only for messages.
    std::string taskName;
    /// The next task of the duplicate chain (set by the scheduler).
    std::shared_ptr<AsyncTask> duplicatedTask;
    /// Whether the task wants OnTaskUpdate every frame while it runs.
    bool listenUpdate = false;

    /// Called every frame while the task's entry runs and listenUpdate is set, on each task of the
    /// chain (the first with false).
    virtual void OnTaskUpdate(bool /*isDuplicatedTask*/) {}
    /// The work, run as a routine on the scheduler; the entry ends when it does.
    virtual eng::Routine DoTask() = 0;
    /// Called on each task of the chain when its entry is cancelled, before OnClear.
    virtual void OnCancel(bool /*isDuplicatedTask*/) {}
    /// Called on each task of the chain when its entry is removed.
    virtual void OnClear(bool /*isDuplicatedTask*/) {}

    /// Hands the task to AsyncTaskScheduler::AddTask.
    void StartTask(bool unique);
    /// The task's text form in error messages.
    virtual std::string ToString() const;

protected:
    explicit AsyncTask(std::string url) : mUrl(std::move(url)) {}

private:
    std::string mUrl;
};
