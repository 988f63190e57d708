/*
 * Queues a routine as a task, awaits it, then reports completion along the chain of joined tasks.
 */
#include "core/CoroutineTask.h"

#include "core/AsyncTaskScheduler.h"

void CoroutineTask::StartCoroutine() {
    if (mRoutine) AsyncTaskScheduler::AddTask(shared_from_this(), false);
}

eng::Routine CoroutineTask::DoTask() {
    // Holding a shared pointer in the coroutine keeps this task alive across the await.
    std::shared_ptr<AsyncTask> self = shared_from_this();
    eng::Routine work = mRoutine();
    co_await work;
    AsyncTaskScheduler::ReleaseKey(*this);
    bool first = true;
    // The walk starts at this task, which gets false, and ends at the first link that is not a
    // CoroutineTask.
    for (auto t = self; t; t = t->duplicatedTask, first = false) {
        auto* c = dynamic_cast<CoroutineTask*>(t.get());
        if (!c) break;
        if (c->mAction) c->mAction(!first);
    }
}
