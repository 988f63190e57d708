/*
 * Queues a task through its own shared pointer, so one must already own it.
 */
#include "core/AsyncTask.h"

#include "core/AsyncTaskScheduler.h"

#include <typeinfo>

void AsyncTask::StartTask(bool unique) { AsyncTaskScheduler::AddTask(shared_from_this(), unique); }

std::string AsyncTask::ToString() const {
    return std::string(typeid(*this).name()) + "(url=" + mUrl + ")";
}
