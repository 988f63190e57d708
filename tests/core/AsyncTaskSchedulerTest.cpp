#include "AsyncTaskFixture.h"
#include "core/AsyncTaskScheduler.h"
#include "core/CoroutineTask.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

eng::Routine WaitFrames(int frames) {
    for (int i = 0; i < frames; i++) co_await eng::NextFrame();
}

eng::Routine WaitSeconds(double seconds) { co_await eng::WaitForSeconds(seconds); }

// A task that records what the scheduler tells it.
class ProbeTask : public AsyncTask {
public:
    ProbeTask(std::string url, int frames, std::vector<std::string>* log) : AsyncTask(std::move(url)), frames_(frames), log_(log) {}
    eng::Routine DoTask() override { return Work(frames_, log_, url()); }
    void OnTaskUpdate(bool dup) override { log_->push_back("update " + url() + (dup ? " dup" : "")); }
    void OnCancel(bool dup) override { log_->push_back("cancel " + url() + (dup ? " dup" : "")); }
    void OnClear(bool dup) override { log_->push_back("clear " + url() + (dup ? " dup" : "")); }

private:
    static eng::Routine Work(int frames, std::vector<std::string>* log, std::string url) {
        for (int i = 0; i < frames; i++) co_await eng::NextFrame();
        log->push_back("done " + url);
    }
    int frames_;
    std::vector<std::string>* log_;
};

class ThrowingTask : public AsyncTask {
public:
    ThrowingTask() : AsyncTask("throws") {}
    eng::Routine DoTask() override { throw std::runtime_error("boom"); }
};

class AsyncTaskSchedulerTest : public AsyncTaskFixture {
protected:
    // A keyed routine task whose completion writes "<label>" or "<label> dup".
    std::shared_ptr<CoroutineTask> Task(const std::string& url, const std::string& label, int frames = 2) {
        return std::make_shared<CoroutineTask>(
            url, [frames] { return WaitFrames(frames); },
            [this, label](bool dup) { calls.push_back(label + (dup ? " dup" : "")); });
    }
    std::vector<std::string> calls;
};

TEST_F(AsyncTaskSchedulerTest, DuplicatesJoinTheRunningTaskAndUniqueOnesAreDropped) {
    int runs = 0;
    auto counted = [&runs] {
        runs++;
        return WaitFrames(3);
    };
    auto first = std::make_shared<CoroutineTask>("job", counted, [this](bool dup) { calls.push_back(dup ? "A dup" : "A"); });
    first->StartCoroutine();
    Task("job", "B")->StartCoroutine();
    Task("job", "C")->StartCoroutine();
    AsyncTaskScheduler::AddTask(Task("job", "unique"), true);

    Frames(10);
    EXPECT_EQ(runs, 1) << "joined tasks do no work of their own";
    // The chain runs from the first task to the newest duplicate, then to the older ones.
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C dup", "B dup"}));
    EXPECT_FALSE(AsyncTaskScheduler::Instance()->HasTask("job"));

    // The key is free again: a unique task now runs.
    calls.clear();
    AsyncTaskScheduler::AddTask(Task("job", "unique"), true);
    Frames(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"unique"}));
}

TEST_F(AsyncTaskSchedulerTest, ATaskAddedAfterItsKeyReportedStartsAfresh) {
    // A second request made from the first one's completion must not join a task that is done telling.
    auto retry = Task("job", "retry");
    auto first = std::make_shared<CoroutineTask>(
        "job", [] { return WaitFrames(1); },
        [this, retry](bool) {
            calls.push_back("first");
            retry->StartCoroutine();
        });
    first->StartCoroutine();
    Frames(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "retry"}));
}

TEST_F(AsyncTaskSchedulerTest, MisuseIsRaisedToTheCaller) {
    try {
        AsyncTaskScheduler::AddTask(Task("", "x"), false);
        ADD_FAILURE() << "no error for an empty key";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("url is empty in "), std::string::npos) << e.what();
    }

    auto a = Task("k", "a");
    auto b = Task("k", "b");
    a->StartCoroutine();
    b->StartCoroutine();
    EXPECT_THROW(AsyncTaskScheduler::AddTask(b, false), std::logic_error) << "b is already in the chain";
    EXPECT_THROW(AsyncTaskScheduler::AddTask(a, false), std::logic_error) << "a heads the chain";
    Frames(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b dup"}));
}

TEST_F(AsyncTaskSchedulerTest, ACoroutineTaskWithoutARoutineIsNeverAdded) {
    auto task = std::make_shared<CoroutineTask>("empty", nullptr, [this](bool) { calls.push_back("called"); });
    task->StartCoroutine();
    EXPECT_FALSE(AsyncTaskScheduler::Instance()->HasTask("empty"));
    Frames(3);
    EXPECT_TRUE(calls.empty());
}

TEST_F(AsyncTaskSchedulerTest, ATagLimitRunsTasksOneAfterAnotherWithTheIdleTimeBetween) {
    struct Run {
        double start = -1, end = -1;
    };
    std::vector<Run> runs(3);
    for (int i = 0; i < 3; i++) {
        auto task = std::make_shared<CoroutineTask>(
            "tagged" + std::to_string(i),
            [&runs, i] {
                runs[i].start = eng::Time::time;
                return WaitSeconds(1.0);
            },
            [&runs, i](bool) { runs[i].end = eng::Time::time; });
        task->taskTag = "bg";
        task->taskCountLimit = 1;
        task->taskIdleTime = 2.0f;
        task->StartCoroutine();
    }
    auto* s = AsyncTaskScheduler::Instance();
    EXPECT_EQ(s->TaskState("tagged0"), AsyncTaskScheduler::TASK_STATE_STARTED);
    EXPECT_EQ(s->TaskState("tagged1"), AsyncTaskScheduler::TASK_STATE_PENDING);
    EXPECT_EQ(s->TaskState("tagged2"), AsyncTaskScheduler::TASK_STATE_PENDING);

    int most = 0;
    for (int f = 0; f < 60 * 12; f++) {
        Frames(1);
        most = std::max(most, s->RunningCount("bg"));
    }
    EXPECT_EQ(most, 1);
    constexpr double frame = 1.0 / 60.0;
    for (int i = 0; i < 3; i++) ASSERT_GE(runs[i].end, 0) << "task " << i << " never ended";
    for (int i = 1; i < 3; i++) {
        EXPECT_GE(runs[i].start, runs[i - 1].end + 2.0 - 1e-6) << "task " << i;
        EXPECT_LE(runs[i].start, runs[i - 1].end + 2.0 + frame + 1e-6) << "task " << i;
    }
}

TEST_F(AsyncTaskSchedulerTest, TheIdleTimeChoosesTheWaitBeforeTheNextTaskOfTheTag) {
    struct Case {
        float idle;
        long long gapFrames;  // frames from the first task's end to the second one's start
    };
    for (const Case& c : {Case{-1.0f, 0}, Case{0.0f, 1}, Case{0.5f, 30}}) {
        SCOPED_TRACE(c.idle);
        long long ended = -1, started = -1;
        auto first = std::make_shared<CoroutineTask>(
            "one", [] { return WaitFrames(2); }, [&ended](bool) { ended = eng::Time::frameCount; });
        auto second = std::make_shared<CoroutineTask>(
            "two",
            [&started] {
                started = eng::Time::frameCount;
                return WaitFrames(1);
            },
            nullptr);
        for (auto& t : {first, second}) {
            t->taskTag = "idle";
            t->taskCountLimit = 1;
            t->taskIdleTime = c.idle;
            t->StartCoroutine();
        }
        Frames(60);
        ASSERT_GE(ended, 0);
        ASSERT_GE(started, 0);
        EXPECT_NEAR(static_cast<double>(started - ended), static_cast<double>(c.gapFrames), 1.0);
        if (c.gapFrames <= 1) {
            EXPECT_EQ(started - ended, c.gapFrames);
        }
    }
}

TEST_F(AsyncTaskSchedulerTest, ThePoolKeepsAtMost256Entries) {
    for (int i = 0; i < 300; i++) Task("pool" + std::to_string(i), "p", 1)->StartCoroutine();
    Frames(3);
    EXPECT_EQ(calls.size(), 300u);
    EXPECT_EQ(AsyncTaskScheduler::Instance()->PoolSize(), AsyncTaskScheduler::TASK_POOL_MAX_SIZE);
    // Entries are reused: new tasks take them from the pool.
    for (int i = 0; i < 10; i++) Task("again" + std::to_string(i), "q", 1)->StartCoroutine();
    EXPECT_EQ(AsyncTaskScheduler::Instance()->PoolSize(), AsyncTaskScheduler::TASK_POOL_MAX_SIZE - 10);
}

TEST_F(AsyncTaskSchedulerTest, ACancelledTaskIsToldOnceAndReportsNothing) {
    std::vector<std::string> log;
    auto head = std::make_shared<ProbeTask>("c", 5, &log);
    auto dup = std::make_shared<ProbeTask>("c", 5, &log);
    head->listenUpdate = true;
    AsyncTaskScheduler::AddTask(head, false);
    AsyncTaskScheduler::AddTask(dup, false);
    Frames(1);
    AsyncTaskScheduler::CancelTask("c");
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"update c", "update c dup", "cancel c", "clear c", "cancel c dup", "clear c dup"}));
    EXPECT_FALSE(AsyncTaskScheduler::Instance()->HasTask("c"));
}

TEST_F(AsyncTaskSchedulerTest, CancellingAPendingTaskKeepsTheTagsRunningCount) {
    auto running = Task("r", "r", 4);
    auto pending = Task("p", "p", 1);
    for (auto& t : {running, pending}) {
        t->taskTag = "t";
        t->taskCountLimit = 1;
        t->StartCoroutine();
    }
    AsyncTaskScheduler::CancelTask("p");
    EXPECT_EQ(AsyncTaskScheduler::Instance()->RunningCount("t"), 1);
    Frames(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"r"}));
    EXPECT_EQ(AsyncTaskScheduler::Instance()->RunningCount("t"), 0);
}

TEST_F(AsyncTaskSchedulerTest, AFailingTaskIsLoggedAndFreesItsKey) {
    AsyncTaskScheduler::AddTask(std::make_shared<ThrowingTask>(), false);
    Frames(2);
    EXPECT_FALSE(AsyncTaskScheduler::Instance()->HasTask("throws"));
    EXPECT_TRUE(eng::Log::Contains("boom"));
}

TEST_F(AsyncTaskSchedulerTest, PostsRunOnTheNextFrameOrAfterTheirDelay) {
    std::vector<std::string> order;
    AsyncTaskScheduler::Post([&order] { order.push_back("next frame"); });
    AsyncTaskScheduler::PostDelayed([&order] { order.push_back("half a second"); }, 0.5f);
    AsyncTaskScheduler::PostDelayed([&order] { order.push_back("now"); }, -1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"now"}));
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"now", "next frame"}));
    Frames(28);
    EXPECT_EQ(order.size(), 2u);
    Frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"now", "next frame", "half a second"}));

    bool after = false;
    AsyncTaskScheduler::StartCoroutineStatic([] { return WaitFrames(2); }, [&after] { after = true; });
    Frames(1);
    EXPECT_FALSE(after);
    Frames(2);
    EXPECT_TRUE(after);
}

TEST_F(AsyncTaskSchedulerTest, NothingIsScheduledOnceTheSchedulerIsDestroyed) {
    auto* s = AsyncTaskScheduler::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject()->name, AsyncTaskScheduler::kObjectName);
    EXPECT_EQ(AsyncTaskScheduler::Instance(), s) << "one instance";
    std::vector<std::string> log;
    AsyncTaskScheduler::AddTask(std::make_shared<ProbeTask>("left", 100, &log), false);

    eng::GameObject::Destroy(s->gameObject());
    Frames(1);
    EXPECT_EQ(AsyncTaskScheduler::Instance(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"cancel left", "clear left"})) << "what ran is cancelled";

    bool ran = false;
    EXPECT_NO_THROW(AsyncTaskScheduler::AddTask(Task("", "no key, but no scheduler either"), false));
    AsyncTaskScheduler::Post([&ran] { ran = true; });
    AsyncTaskScheduler::StartCoroutineStatic([] { return WaitFrames(1); }, [&ran] { ran = true; });
    Frames(5);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(eng::GameObject::FindGlobal(AsyncTaskScheduler::kObjectName), nullptr);
}

}  // namespace
