#pragma once
#include "core/AsyncTask.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Runs AsyncTasks as routines on the main thread, one entry per key: a task added under a running key
// is dropped (unique) or joins that entry's chain. Tasks of a tag obey the tag's running limit and
// idle time. The single instance lives on the object "AsyncTaskScheduler", kept across scene
// changes; once it has been destroyed nothing more is scheduled (every call here does nothing).
class AsyncTaskScheduler : public eng::Behaviour {
public:
    static constexpr int TASK_STATE_PENDING = 0;
    static constexpr int TASK_STATE_STARTED = 1;
    static constexpr int TASK_STATE_DONE = 2;
    /// Most entries kept for reuse.
    static constexpr size_t TASK_POOL_MAX_SIZE = 256;
    static constexpr std::string_view DEBUG_TASK_TAG = "None[Reserved]";
    static constexpr const char* kObjectName = "AsyncTaskScheduler";

    using RoutineFactory = std::function<eng::Routine()>;

    /// One key's entry: the chain's first task and its state.
    struct TaskItem {
        std::shared_ptr<AsyncTask> task;
        std::string url;
        std::string taskTag;
        bool listenUpdate = false;
        int state = TASK_STATE_PENDING;
        uint64_t generation = 0;  // advanced on removal, so a routine of a removed entry leaves it alone
        int routine = 0;
    };

    /// The scheduler, made on first use; null once it has been destroyed.
    static AsyncTaskScheduler* Instance();
    /// Lets a scheduler be made again after the last one was destroyed (tests tear the scene down).
    static void AllowRestart();

    /// Schedules `task`. Throws std::invalid_argument for a task without a key and std::logic_error
    /// ("This is not a new task.") for one that already belongs to a chain.
    static void AddTask(const std::shared_ptr<AsyncTask>& task, bool unique);
    /// Removes the entry of `url`: its tasks get OnCancel and OnClear and report nothing.
    static void CancelTask(const std::string& url);
    /// Frees the key of a task that has reported its outcome but still runs to its end: a task added
    /// under the key from now on starts afresh instead of joining one that will tell it nothing.
    static void ReleaseKey(const AsyncTask& task);
    /// Calls `action` on the next frame.
    static void Post(std::function<void()> action);
    /// Calls `action` after `delaySeconds` of game time (0: next frame; below 0: now).
    static void PostDelayed(std::function<void()> action, float delaySeconds);
    /// Runs the routine that `routine` makes on the scheduler, without a key, then calls `action`.
    static void StartCoroutineStatic(RoutineFactory routine, std::function<void()> action = {});

    /// Inspection (tests, debugging).
    bool HasTask(const std::string& url) const { return mTaskDic.count(url) > 0; }
    int TaskState(const std::string& url) const;
    int RunningCount(const std::string& tag) const;
    size_t PoolSize() const { return mTaskPool.size(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    using Item = std::shared_ptr<TaskItem>;
    void Schedule(const std::shared_ptr<AsyncTask>& task, bool unique);
    void StartItem(const Item& item);
    void RemoveItem(const Item& item, bool cancel);
    void StartNextPending(const std::string& tag);
    static eng::Routine RunItem(AsyncTaskScheduler* self, Item item, uint64_t generation);
    static eng::Routine WaitThenStartNext(AsyncTaskScheduler* self, std::string tag, float idleTime);
    static eng::Routine DelayThen(std::function<void()> action, float delaySeconds);
    static eng::Routine RunThen(RoutineFactory routine, std::function<void()> action);

    std::map<std::string, Item> mTaskDic;
    std::map<std::string, std::vector<Item>> mAllTaskWithTag;
    std::map<std::string, int> mTaskRunningCountWithTag;
    std::vector<Item> mTasksListenUpdate;
    std::vector<Item> mTaskPool;

    static inline eng::Ref<AsyncTaskScheduler> sInstance;
    static inline bool sApplicationIsQuitting = false;
};
