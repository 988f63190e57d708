#pragma once
#include "core/AsyncTask.h"

#include <functional>

// A task that runs a routine and then calls its completion, and that of every CoroutineTask joined
// to it (those with true). The routine is made only when the task starts.
class CoroutineTask : public AsyncTask {
public:
    using Action = std::function<void(bool isDuplicatedTask)>;

    CoroutineTask(std::string url, std::function<eng::Routine()> routine, Action action)
        : AsyncTask(std::move(url)), mRoutine(std::move(routine)), mAction(std::move(action)) {}

    /// Adds the task (not unique); a task without a routine is never added.
    void StartCoroutine();
    eng::Routine DoTask() override;

private:
    std::function<eng::Routine()> mRoutine;
    Action mAction;
};
