/*
 * Checks when coroutines and delayed calls on a behaviour run, counted in frames. The coroutines
 * at the top write Time::frameCount or a counter through pointers to the test's locals, so those
 * locals must live until the coroutine has ended or been stopped. A test starts one on the
 * fixture's host, advances the engine with Frames or Engine::Step, then compares what was
 * recorded. Frame numbers are absolute, so a test that runs several cases has to reset the engine
 * between them.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

using namespace eng;

namespace {

// Overrides no callback, so what a test observes comes from the coroutines and delayed calls
// started on it.
struct Host : Behaviour {};

// With frames = 0 the loop body never runs and nothing suspends, so the mark is made inside
// StartCoroutine itself.
Routine FramesThenMark(int frames, std::vector<long long>* marks) {
    for (int i = 0; i < frames; i++) co_await NextFrame();
    marks->push_back(Time::frameCount);
}

// Marks twice: marks[0] is the starting frame and marks[1] the frame of the resume, so a size of 1
// means the wait is still pending.
Routine SecondsThenMark(double seconds, std::vector<long long>* marks) {
    marks->push_back(Time::frameCount);
    co_await WaitForSeconds(seconds);
    marks->push_back(Time::frameCount);
}

// The lambda captures the pointer, not the value, so a later check sees a flag changed in the
// meantime. The bool must outlive the wait.
Routine UntilFlag(bool* flag, std::vector<long long>* marks) {
    co_await WaitUntil([flag] { return *flag; });
    marks->push_back(Time::frameCount);
}

// Reads its owner after every wait: a resume after the owner was freed shows up under ASan.
Routine TouchAfterWait(Host* owner, int* counter) {
    // Has no exit of its own: it ends when it is stopped or its owner is deactivated or destroyed.
    for (;;) {
        co_await NextFrame();
        if (!owner->name().empty()) (*counter)++;
    }
}

// Adds 1 after the stop request and 100 after the next wait, so the counter tells the outcomes
// apart: 1 means the stop took effect at the suspension, 101 that it was lost.
Routine KillSelfThenContinue(Host* host, int* after) {
    co_await NextFrame();
    host->StopAllCoroutines();  // takes effect when this step suspends
    (*after)++;
    co_await NextFrame();
    (*after) += 100;  // never reached
}

Routine Immediate(int* n) {
    (*n)++;
    // There is no wait here, so this co_return is what makes the function a coroutine.
    co_return;
}

// Started in frame 0, it marks 0 at once; the nested routine then waits two frames and marks 2,
// and the outer one marks 2 again in the same frame.
Routine Outer(int* n, std::vector<long long>* marks) {
    co_await Immediate(n);
    marks->push_back(Time::frameCount);  // a nested routine that ends at once costs no frame
    co_await FramesThenMark(2, marks);
    marks->push_back(Time::frameCount);  // resumed in the frame the nested one ended
}

// With frames = 0 it throws before any wait, that is, while StartCoroutine is still running.
Routine Throws(int frames) {
    for (int i = 0; i < frames; i++) co_await NextFrame();
    throw std::runtime_error("routine failure");
}

// The nested routine fails one frame after the try block was entered; the exception comes out of
// the co_await expression, so an ordinary catch works across the suspension.
Routine CatchesNested(bool* caught) {
    try {
        co_await Throws(1);
    } catch (const std::runtime_error&) {
        *caught = true;
    }
}

Routine EndOfFrameMark(std::vector<std::string>* order) {
    co_await WaitForEndOfFrame();
    order->push_back("endOfFrame");
}

// LateUpdate uses order unchecked, so it has to be set before the first frame runs.
struct Probe : Behaviour {
    std::vector<std::string>* order;
    void LateUpdate() override { order->push_back("late"); }
};

class RoutineTest : public testing_support::EngineFixture {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
};

}  // namespace

TEST_F(RoutineTest, FrameWaits) {
    struct Case {
        int frames;
        long long expectFrame;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}};
    for (auto c : cases) {
        // Resets the engine for the next case: the earlier one has already run five frames, yet
        // the expected numbers count from 0. The host is then made anew to belong to the fresh
        // state.
        EngineFixture::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
        std::vector<long long> marks;
        host->StartCoroutine(FramesThenMark(c.frames, &marks));
        if (c.frames == 0) {
            EXPECT_THAT(marks, testing::ElementsAre(0)) << "runs at once up to its first wait";
        }
        // Five frames is longer than the longest wait of three, so a routine that marked twice
        // would show up as an extra element.
        Frames(5);
        EXPECT_THAT(marks, testing::ElementsAre(c.expectFrame)) << c.frames << " frames";
    }
}

TEST_F(RoutineTest, SecondsResumeOnTheFirstFrameAtOrPastTheTime) {
    struct Case {
        double seconds, frameSeconds;
        long long expectFrame;
    } cases[] = {
        {0, 1.0 / 60, 1},      // zero seconds still waits one frame
        {0.5, 1.0 / 60, 30},   // exact
        {0.5, 0.2, 3},         // overshoot: 0.6 s is the first time past 0.5
        {1.0, 0.3, 4},
    };
    // A row's expected frame is the first whose summed time reaches the wait. For 1.0 s in frames
    // of 0.3 s the times are 0.3, 0.6, 0.9 and 1.2, so the resume comes in frame 4.
    for (auto c : cases) {
        EngineFixture::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
        std::vector<long long> marks;
        host->StartCoroutine(SecondsThenMark(c.seconds, &marks));
        // The cap of 100 steps turns a wait that never ends into a failed assertion instead of a
        // hang.
        for (int i = 0; i < 100 && marks.size() < 2; i++) Engine::Get().Step(c.frameSeconds);
        ASSERT_EQ(marks.size(), 2u);
        EXPECT_EQ(marks[1], c.expectFrame) << c.seconds << " s in frames of " << c.frameSeconds;
    }
}

TEST_F(RoutineTest, TimeScaleStretchesScaledWaitsButNotRealtime) {
    Time::timeScale = 0.5f;
    std::vector<long long> marks;
    host->StartCoroutine(SecondsThenMark(0.5, &marks));
    // A frame is 1/60 s, and at half scale 0.5 s of game time takes 1 s, or 60 frames: still
    // waiting after 59, done after one more.
    Frames(59);
    EXPECT_EQ(marks.size(), 1u);
    Frames(1);
    EXPECT_EQ(marks.size(), 2u);
}

TEST_F(RoutineTest, WaitUntilSetBeforeAndDuringAFrame) {
    bool flag = true;
    std::vector<long long> marks;
    host->StartCoroutine(UntilFlag(&flag, &marks));
    EXPECT_TRUE(marks.empty()) << "never resumes in the frame it started";
    Frames(1);
    EXPECT_THAT(marks, testing::ElementsAre(1));

    bool later = false;
    marks.clear();
    host->StartCoroutine(UntilFlag(&later, &marks));
    struct Setter : Behaviour {
        bool* flag;
        void Update() override {
            if (Time::frameCount == 4) *flag = true;
        }
    };
    // The pointer is set before any frame runs, since Setter's Update writes through it in frame
    // 4. This wait starts in frame 1, so frames 2 and 3 must pass without a resume.
    GameObject::Create("setter")->AddComponent<Setter>()->flag = &later;
    Frames(5);
    EXPECT_THAT(marks, testing::ElementsAre(4)) << "a flag set in Update is seen by the same frame's routine step";
}

TEST_F(RoutineTest, OwnerDestroyedOrDeactivatedWhileSuspended) {
    int counter = 0;
    host->StartCoroutine(TouchAfterWait(host, &counter));
    Frames(2);
    EXPECT_EQ(counter, 2);
    GameObject::Destroy(host->gameObject());
    Frames(1);  // the owner lives to the end of this frame
    // Taken after the owner's last frame, because the routine may still step once in it; the test
    // fixes no value for that.
    int atDestroy = counter;
    Frames(3);
    EXPECT_EQ(counter, atDestroy) << "a destroyed owner's routine never resumes";

    auto* other = GameObject::Create("other")->AddComponent<Host>();
    counter = 0;
    other->StartCoroutine(TouchAfterWait(other, &counter));
    Frames(1);
    EXPECT_EQ(counter, 1);
    other->gameObject()->SetActive(false);
    // Checked with no frame in between: deactivation drops the routine immediately, and turning
    // the object on again below must not bring it back.
    EXPECT_EQ(other->RunningCoroutines(), 0);
    other->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(counter, 1) << "deactivation ends routines for good";
}

TEST_F(RoutineTest, KillFromInsideItsOwnStepIsDeferredToTheStepsEnd) {
    int after = 0;
    host->StartCoroutine(KillSelfThenContinue(host, &after));
    Frames(3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(host->RunningCoroutines(), 0);
}

TEST_F(RoutineTest, NestedRoutines) {
    int n = 0;
    std::vector<long long> marks;
    host->StartCoroutine(Outer(&n, &marks));
    EXPECT_EQ(n, 1);
    EXPECT_THAT(marks, testing::ElementsAre(0));
    Frames(3);
    EXPECT_THAT(marks, testing::ElementsAre(0, 2, 2));
}

TEST_F(RoutineTest, StopCoroutineByIdLeavesOthersRunning) {
    std::vector<long long> a, b;
    // Both coroutines do the same work on the same host, so the returned id is what tells them
    // apart.
    int ia = host->StartCoroutine(FramesThenMark(2, &a));
    host->StartCoroutine(FramesThenMark(2, &b));
    host->StopCoroutine(ia);
    Frames(3);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(b.size(), 1u);
}

TEST_F(RoutineTest, ExceptionsSurfaceInTheFrameThatRaisedThem) {
    host->StartCoroutine(Throws(2));
    Frames(1);
    EXPECT_EQ(Engine::Get().errorCount(), 0);
    Frames(1);
    EXPECT_EQ(Engine::Get().errorCount(), 1);
    // The log line carries the owner's name and the exception's what() text.
    EXPECT_TRUE(Log::Contains("routine of host: routine failure"));

    host->StartCoroutine(Throws(0));  // throws before its first wait
    EXPECT_EQ(Engine::Get().errorCount(), 2);

    bool caught = false;
    host->StartCoroutine(CatchesNested(&caught));
    Frames(2);
    EXPECT_TRUE(caught) << "a nested routine's exception reaches the routine awaiting it";
    // Still 2: an exception caught by the awaiting routine is not counted as an engine error.
    EXPECT_EQ(Engine::Get().errorCount(), 2);
}

TEST_F(RoutineTest, EndOfFrameWaitsRunAfterLateUpdate) {
    std::vector<std::string> order;
    host->gameObject()->AddComponent<Probe>()->order = &order;
    host->StartCoroutine(EndOfFrameMark(&order));
    Frames(1);
    EXPECT_THAT(order, testing::ElementsAre("late", "endOfFrame"));
}

TEST_F(RoutineTest, InvokeAndRepeatingTimers) {
    int once = 0, repeated = 0;
    host->Invoke([&] { once++; }, 0.5);
    // The third argument names the call for CancelInvoke and IsInvoking, the fourth makes it
    // repeat at that interval in seconds.
    host->Invoke([&] { repeated++; }, 0.0, "tick", 1.0);
    // 29 frames are about 0.483 s and 31 about 0.517 s, so the checks sit on either side of 0.5 s
    // and do not depend on rounding at frame 30.
    Frames(29);
    EXPECT_EQ(once, 0);
    Frames(2);
    EXPECT_EQ(once, 1);
    Frames(150);  // t = 3 s: fired at 0, 1, 2, 3
    EXPECT_EQ(repeated, 4);
    host->CancelInvoke("tick");
    Frames(120);
    EXPECT_EQ(repeated, 4);
    // Without a name this asks about any pending call: the single one has fired and the repeating
    // one was cancelled.
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(RoutineTest, AThrowingDelayedCallIsReportedAndTheFrameGoesOn) {
    int after = 0, repeated = 0;
    host->Invoke([] { throw std::runtime_error("delayed failure"); }, 0.0, "boom");
    host->Invoke([&] { after++; }, 0.0);
    host->Invoke([&] {
        repeated++;
        throw std::logic_error("again");
    }, 0.0, "tick", 0.5);
    ASSERT_NO_THROW(Frames(1));
    EXPECT_EQ(after, 1) << "a later call of the same frame still runs";
    // One error from "boom" and one from the first "tick", both due in this frame.
    EXPECT_EQ(Engine::Get().errorCount(), 2);
    EXPECT_TRUE(Log::Contains("Invoke boom of host"));
    EXPECT_TRUE(Log::Contains("delayed failure"));
    // 31 frames in total, about 0.517 s, just past the second "tick" at 0.5 s.
    Frames(30);
    EXPECT_EQ(repeated, 2) << "a repeating call that threw keeps its schedule";
    // A single call that threw is used up like one that returned; it is not tried again.
    EXPECT_FALSE(host->IsInvoking("boom"));
}
