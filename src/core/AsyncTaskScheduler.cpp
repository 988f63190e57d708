/*
 * Runs tasks as routines on one game object, with one map entry per key and an optional running
 * limit per tag. Schedule files a task as a new entry, joins it to an existing entry's chain or
 * drops it. StartItem launches RunItem, whose end goes through RemoveItem; that recycles the entry
 * and lets the tag's next pending task start, and cancelling takes the same path. Entries are
 * pooled, so a generation number tells a routine whether the entry is still its own. Once the
 * scheduler is destroyed, Instance gives null and the static calls built on it do nothing until
 * AllowRestart.
 */
#include "core/AsyncTaskScheduler.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <stdexcept>

BUBBLES_COMPONENT(AsyncTaskScheduler);

namespace {

bool InChain(const std::shared_ptr<AsyncTask>& head, const AsyncTask* task) {
    for (auto t = head; t; t = t->duplicatedTask)
        if (t.get() == task) return true;
    return false;
}

}  // namespace

AsyncTaskScheduler* AsyncTaskScheduler::Instance() {
    if (sApplicationIsQuitting) return nullptr;
    if (AsyncTaskScheduler* s = sInstance.get(); s && !s->gameObject()->pendingDestroy()) return s;
    eng::GameObject* go = eng::GameObject::FindGlobal(std::string("/") + kObjectName);
    if (!go || go->pendingDestroy()) go = eng::GameObject::Create(kObjectName);
    AsyncTaskScheduler* s = go->GetComponent<AsyncTaskScheduler>();
    if (!s) s = go->AddComponent<AsyncTaskScheduler>();
    sInstance = s;
    return s;
}

void AsyncTaskScheduler::AllowRestart() {
    sApplicationIsQuitting = false;
    sInstance.reset();
}

void AsyncTaskScheduler::Awake() {
    sInstance = this;
    if (!gameObject()->parent()) eng::GameObject::DontDestroyOnLoad(gameObject());
}

void AsyncTaskScheduler::OnDestroy() {
    // Set before the callbacks below, so Instance gives them null and they cannot create a new
    // scheduler.
    sApplicationIsQuitting = true;
    sInstance.reset();
    // The routines die with this object; what still runs is cancelled, so transfers end too.
    std::map<std::string, Item> left;
    // Emptied by swap first, so a callback never touches the map being walked.
    left.swap(mTaskDic);
    for (auto& [url, item] : left) {
        auto head = item->task;
        item->generation++;
        item->task.reset();
        bool first = true;
        for (auto t = head; t; t = t->duplicatedTask, first = false) {
            t->OnCancel(!first);
            t->OnClear(!first);
        }
    }
    mAllTaskWithTag.clear();
    mTaskRunningCountWithTag.clear();
    mTasksListenUpdate.clear();
}

// Gives -1 when no entry holds the key, which includes a key given up through ReleaseKey.
int AsyncTaskScheduler::TaskState(const std::string& url) const {
    auto it = mTaskDic.find(url);
    return it == mTaskDic.end() ? -1 : it->second->state;
}

int AsyncTaskScheduler::RunningCount(const std::string& tag) const {
    auto it = mTaskRunningCountWithTag.find(tag);
    return it == mTaskRunningCountWithTag.end() ? 0 : it->second;
}

void AsyncTaskScheduler::AddTask(const std::shared_ptr<AsyncTask>& task, bool unique) {
    if (AsyncTaskScheduler* s = Instance(); s && task) s->Schedule(task, unique);
}

void AsyncTaskScheduler::Schedule(const std::shared_ptr<AsyncTask>& task, bool unique) {
    if (task->url().empty())
        throw std::invalid_argument("url is empty in " + task->ToString() + " tag=" + task->taskTag +
                                    " name=" + task->taskName);
    const std::string& tag = task->taskTag;
    if (auto it = mTaskDic.find(task->url()); it != mTaskDic.end()) {
        if (unique) return;
        // Joined behind the first task: the chain runs first, newest duplicate, then the older ones.
        const auto& head = it->second->task;
        // The last task of a chain has a null link, so only InChain can recognise it. Linking a
        // task in twice would turn the chain into a loop that the walks never leave.
        if (task->duplicatedTask || InChain(head, task.get())) throw std::logic_error("This is not a new task.");
        task->duplicatedTask = head->duplicatedTask;
        head->duplicatedTask = task;
        return;
    }

    Item item;
    if (!mTaskPool.empty()) {
        item = std::move(mTaskPool.back());
        mTaskPool.pop_back();
    } else {
        item = std::make_shared<TaskItem>();
    }
    item->task = task;
    item->url = task->url();
    item->taskTag = tag;
    item->listenUpdate = task->listenUpdate;
    item->state = TASK_STATE_PENDING;
    item->routine = 0;
    mTaskDic[item->url] = item;

    if (!tag.empty()) {
        mAllTaskWithTag[tag].push_back(item);
        int& running = mTaskRunningCountWithTag[tag];
        // The limit is the one of the task being added: with a limit of 2 and two running, a third
        // stays pending and uncounted until StartNextPending reaches it.
        if (task->taskCountLimit > 0 && running >= task->taskCountLimit) return;  // waits as pending
        running++;
    }
    StartItem(item);
}

// The caller must already have counted a tagged item as running, because RemoveItem takes one off
// for each started item.
void AsyncTaskScheduler::StartItem(const Item& item) {
    if (item->listenUpdate) mTasksListenUpdate.push_back(item);
    item->state = TASK_STATE_STARTED;
    const uint64_t generation = item->generation;
    // The routine runs at once up to its first wait, and may already have ended (and been removed).
    const int id = StartCoroutine(RunItem(this, item, generation));
    // When the task ended inside StartCoroutine, the item is already reset and perhaps reused, so
    // the id must not be stored on it.
    if (item->generation == generation) item->routine = id;
}

eng::Routine AsyncTaskScheduler::RunItem(AsyncTaskScheduler* self, Item item, uint64_t generation) {
    // Own reference, since RemoveItem clears the item's one while this routine may still need the
    // task.
    std::shared_ptr<AsyncTask> task = item->task;
    try {
        eng::Routine work = task->DoTask();
        co_await work;
    } catch (const std::exception& e) {
        // A task that throws is logged and then removed like a finished one, so its tag's place is
        // freed and its chain gets OnClear without OnCancel.
        eng::Log::Error("AsyncTaskScheduler: {} failed: {}", task->ToString(), e.what());
    }
    if (item->generation != generation) co_return;  // cancelled meanwhile
    item->state = TASK_STATE_DONE;
    self->RemoveItem(item, false);
}

void AsyncTaskScheduler::CancelTask(const std::string& url) {
    AsyncTaskScheduler* s = Instance();
    if (!s) return;
    if (auto it = s->mTaskDic.find(url); it != s->mTaskDic.end()) {
        // Copied because RemoveItem erases the map entry that the iterator points to.
        Item item = it->second;
        s->RemoveItem(item, true);
    }
}

// Frees the key while the task goes on running, so a new task can start under it at once. The
// pointer comparison lets only the first task of the current entry do this, not a duplicate or an
// earlier holder of the key.
void AsyncTaskScheduler::ReleaseKey(const AsyncTask& task) {
    AsyncTaskScheduler* s = Instance();
    if (!s) return;
    if (auto it = s->mTaskDic.find(task.url()); it != s->mTaskDic.end() && it->second->task.get() == &task)
        s->mTaskDic.erase(it);
}

void AsyncTaskScheduler::RemoveItem(const Item& item, bool cancel) {
    // After ReleaseKey the key may belong to a newer entry, which must stay.
    if (auto it = mTaskDic.find(item->url); it != mTaskDic.end() && it->second == item) mTaskDic.erase(it);
    if (item->listenUpdate) std::erase(mTasksListenUpdate, item);

    bool startNext = false;
    const std::string tag = item->taskTag;
    std::shared_ptr<AsyncTask> head = item->task;
    // Read now, as are the tag and the chain's head, because the item is wiped before they are
    // used.
    const float idle = head ? head->taskIdleTime : 0;
    if (!tag.empty()) {
        if (auto list = mAllTaskWithTag.find(tag); list != mAllTaskWithTag.end()) {
            std::erase(list->second, item);
            // A pending item was never counted, so cancelling it frees no place and starts
            // nothing.
            if (item->state > TASK_STATE_PENDING) {
                mTaskRunningCountWithTag[tag]--;
                startNext = true;
            }
        }
    }

    const int routine = item->routine;
    // From here a RunItem still holding this item sees a different number and quits without
    // removing it again.
    item->generation++;
    item->task.reset();
    item->url.clear();
    item->taskTag.clear();
    item->listenUpdate = false;
    item->state = TASK_STATE_PENDING;
    item->routine = 0;
    // On a normal end this call comes from the routine itself, so there is nothing to stop. The id
    // is still 0 when a task is cancelled during its first run; the generation check ends that
    // one.
    if (cancel && routine) StopCoroutine(routine);

    // The callbacks come after the key is free and the item is reset, so they can already add a
    // task under the same key.
    bool first = true;
    for (auto t = head; t; t = t->duplicatedTask, first = false) {
        if (cancel) t->OnCancel(!first);
        t->OnClear(!first);
    }

    if (mTaskPool.size() < TASK_POOL_MAX_SIZE) mTaskPool.push_back(item);

    if (startNext) {
        if (idle < 0)
            StartNextPending(tag);
        else
            StartCoroutine(WaitThenStartNext(this, tag, idle));
    }
}

// The place was given back before this pause, so a newly added task can take it while the pause
// lasts.
eng::Routine AsyncTaskScheduler::WaitThenStartNext(AsyncTaskScheduler* self, std::string tag, float idleTime) {
    if (idleTime > 0)
        co_await eng::WaitForSeconds(idleTime);
    else
        co_await eng::NextFrame();
    self->StartNextPending(tag);
}

// Starts at most one task, the earliest added that is still pending, since the list keeps the
// order of adding.
void AsyncTaskScheduler::StartNextPending(const std::string& tag) {
    auto list = mAllTaskWithTag.find(tag);
    if (list == mAllTaskWithTag.end()) return;
    for (const Item& item : list->second) {
        if (item->state != TASK_STATE_PENDING) continue;
        // A task added while the pause ran may have taken the free place already.
        int& running = mTaskRunningCountWithTag[tag];
        const int limit = item->task ? item->task->taskCountLimit : 0;
        if (limit > 0 && running >= limit) return;
        running++;
        Item keep = item;  // StartItem may remove it from the list
        StartItem(keep);
        return;
    }
}

void AsyncTaskScheduler::Update() {
    if (mTasksListenUpdate.empty()) return;
    // Copy: an update may end or add tasks.
    const std::vector<Item> items = mTasksListenUpdate;
    for (const Item& item : items) {
        // An earlier update in this pass may have removed an item that the copy still holds;
        // removal sets it back to pending.
        if (item->state != TASK_STATE_STARTED) continue;
        bool first = true;
        for (auto t = item->task; t; t = t->duplicatedTask, first = false) t->OnTaskUpdate(!first);
    }
}

void AsyncTaskScheduler::Post(std::function<void()> action) { PostDelayed(std::move(action), 0); }

void AsyncTaskScheduler::PostDelayed(std::function<void()> action, float delaySeconds) {
    AsyncTaskScheduler* s = Instance();
    if (!s || !action) return;
    s->StartCoroutine(DelayThen(std::move(action), delaySeconds));
}

// A negative delay waits for nothing, so the action runs inside the StartCoroutine call; 0 means
// the next frame.
eng::Routine AsyncTaskScheduler::DelayThen(std::function<void()> action, float delaySeconds) {
    if (delaySeconds == 0)
        co_await eng::NextFrame();
    else if (delaySeconds > 0)
        co_await eng::WaitForSeconds(delaySeconds);
    action();
}

void AsyncTaskScheduler::StartCoroutineStatic(RoutineFactory routine, std::function<void()> action) {
    AsyncTaskScheduler* s = Instance();
    if (!s || !routine) return;
    s->StartCoroutine(RunThen(std::move(routine), std::move(action)));
}

// The factory is kept in this routine's own frame, so whatever it captured lives until the work
// has ended.
eng::Routine AsyncTaskScheduler::RunThen(RoutineFactory routine, std::function<void()> action) {
    eng::Routine r = routine();
    co_await r;
    if (action) action();
}
