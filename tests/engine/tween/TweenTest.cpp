/*
 * Drives the Tween functions through the real engine loop, one fixed frame at a time, and checks
 * when tweens step, where they end and which callbacks run. A test creates objects, starts tweens
 * on them and advances the engine; the TweenManager then moves every running tween once per frame.
 * Since the frame length is fixed, durations turn into exact frame counts, and many expectations
 * depend on them. Other tests cover what happens when a tween is stopped, its object is destroyed
 * or deactivated, or a callback throws or starts another tween.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPath.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

// All frame counts below follow from this: a tween of 0.5 seconds takes 30 frames.
constexpr double kFrame = 1.0 / 60.0;

// Receives completions sent by method name.
struct Receiver : Behaviour {
    std::vector<std::string> got;
    void Awake() override {
        // Registered in Awake, so the name can be found as soon as the component has been added.
        // The arguments are kept in order of arrival.
        RegisterMethod("OnArrive", [this](const std::string& arg) { got.push_back(arg); });
    }
};

class TweenTest : public testing_support::EngineFixture {
protected:
    static GameObject* Make(const char* name, Vec3 pos = {}, GameObject* parent = nullptr) {
        auto* g = GameObject::Create(name, parent);
        g->transform()->SetLocalPosition(pos);
        return g;
    }
    static void Step() { Engine::Get().Step(kFrame); }
    // Steps until `done` holds; returns the frames taken, or -1 after `limit`.
    static int FramesUntil(const std::function<bool()>& done, int limit = 2000) {
        // Steps before it asks, so the result is at least 1 even if the condition already holds.
        for (int i = 1; i <= limit; i++) {
            Step();
            if (done()) return i;
        }
        // No expected frame count is negative, so a timeout always fails the comparison at the
        // caller.
        return -1;
    }
    static int LinesContaining(const std::string& needle) {
        int n = 0;
        // Adds one for each matching line, however often the text occurs in it.
        for (auto& l : Log::Recent()) n += l.find(needle) != std::string::npos;
        return n;
    }
};

// ---- timing ----

struct TimingCase {
    const char* what;
    // A speed of 0 means that time decides. A speed above 0 replaces time with distance divided by
    // speed.
    float time, speed, delay, timeScale;
    Vec3 to;
    int frames;  // frame (1-based) in which the completion is called
};

TEST_F(TweenTest, CompletesOnTheFrameItsTimeOrSpeedAndDelayGive) {
    // At speed 2, 3 units take 1.5 seconds, or 90 frames; at speed 6 they take half a second, or
    // 30 frames, whatever time says. A delay of 0.25 seconds is 15 frames. At half time scale, 0.5
    // seconds of game time need a full second of frames, hence 60. With no time and no distance
    // the tween still needs one frame to complete.
    const TimingCase cases[] = {
        {"one second", 1, 0, 0, 1, {3, 0, 0}, 60},
        {"3 units at speed 2", 1, 2, 0, 1, {3, 0, 0}, 90},
        {"speed wins over time", 0.1f, 6, 0, 1, {0, -3, 0}, 30},
        {"half a second after half a second", 0.5f, 0, 0.5f, 1, {3, 0, 0}, 60},
        {"time 0", 0, 0, 0, 1, {3, 0, 0}, 1},
        {"a delay, then no time", 0, 0, 0.25f, 1, {3, 0, 0}, 15},
        {"speed with nothing to cover", 1, 5, 0, 1, {0, 0, 0}, 1},
        {"half time scale", 0.5f, 0, 0, 0.5f, {3, 0, 0}, 60},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case compares doneFrame with the absolute frame count, so scene and clock must
        // start afresh.
        Engine::Get().DestroyAll();
        Time::Reset();
        // Set after the reset, so the reset cannot undo it.
        Time::timeScale = c.timeScale;
        auto* g = Make("mover");
        std::vector<std::string> done;
        int64_t doneFrame = -1;
        std::string param = std::string("arrived: ") + c.what;
        Tween::MoveTo(g, c.to, {.time = c.time, .speed = c.speed, .delay = c.delay,
                                .onComplete = [&, param] { done.push_back(param); doneFrame = Time::frameCount; }});
        // Stops one frame short, which is no frame at all for the cases that complete in frame 1.
        Engine::Get().RunFrames(c.frames - 1);
        EXPECT_TRUE(done.empty()) << "not before frame " << c.frames;
        Step();
        EXPECT_THAT(done, testing::ElementsAre(param));
        EXPECT_EQ(doneFrame, c.frames);
        // Compared without tolerance: the last step must set the target itself, not a sum of small
        // steps.
        EXPECT_EQ(g->transform()->position(), c.to) << "exact end value";
        Engine::Get().RunFrames(5);
        EXPECT_EQ(done.size(), 1u) << "completes once";
    }
}

TEST_F(TweenTest, EaseShapesTheWayAndTheNameMayBeAnyForm) {
    struct Case { Ease ease; float halfWay; };
    const Case cases[] = {{"linear", 0.5f}, {"easeOutQuad", 0.75f}, {"easeinquad", 0.25f}, {Ease::InOutQuad, 0.5f}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.ease.name()));
        auto* g = Make("m");
        Tween::MoveTo(g, {4, 0, 0}, {.time = 1, .ease = c.ease});
        // Thirty frames are half of the one-second tween, so x is 4 times the curve's value at
        // 0.5, for example 3 for easeOutQuad.
        Engine::Get().RunFrames(30);
        EXPECT_NEAR(g->transform()->position().x, 4 * c.halfWay, 1e-3);
        GameObject::Destroy(g);
        // Destruction takes effect at the end of a frame, so one more step clears the object
        // before the next case.
        Step();
    }
}

TEST_F(TweenTest, FirstStepComesInTheFrameAfterTheStart) {
    auto* g = Make("m");
    Tween::MoveTo(g, {6, 0, 0}, {.time = 1});
    EXPECT_EQ(g->transform()->position().x, 0) << "nothing moves at the call";
    Step();
    // One sixtieth of 6 units is 0.1.
    EXPECT_NEAR(g->transform()->position().x, 0.1, 1e-5) << "one frame of progress";
}

// Starts a tween from its first Update, before the manager's Update in the same frame.
struct Starter : Behaviour {
    // The value -1 means "not yet"; startedIn also keeps Update from starting a second tween.
    int64_t startedIn = -1, doneIn = -1;
    void Update() override {
        if (startedIn >= 0) return;
        startedIn = Time::frameCount;
        Tween::MoveTo(gameObject(), {1, 0, 0}, {.time = 0.5f, .onComplete = [this] { doneIn = Time::frameCount; }});
    }
};

TEST_F(TweenTest, ATweenStartedEarlierInTheFrameStillWaitsForTheNextOne) {
    auto* g = Make("starter");
    auto* s = g->AddComponent<Starter>();
    // This call brings the manager into being after the starter, which gives the update order the
    // test needs.
    Tween::MoveTo(Make("other"), {1, 0, 0});  // the manager now updates after the starter
    Step();
    ASSERT_EQ(s->startedIn, 1);
    EXPECT_EQ(g->transform()->position().x, 0);
    Engine::Get().RunFrames(40);
    // Started in frame 1, the tween takes its first of 30 steps in frame 2 and its last in frame
    // 31.
    EXPECT_EQ(s->doneIn, 31);
}

TEST_F(TweenTest, CompletionCallsAMethodByNameWithItsParameter) {
    auto* g = Make("bubble");
    auto* own = g->AddComponent<Receiver>();
    auto* board = Make("board");
    auto* other = board->AddComponent<Receiver>();
    // Without onCompleteTarget the method is looked up on the tweened object itself.
    Tween::MoveTo(g, {1, 0, 0}, {.time = 0.1f, .onCompleteMethod = "OnArrive", .onCompleteParam = "3,4"});
    // With a target, the message goes there instead, although the tweened object has a method of
    // the same name.
    Tween::ScaleTo(g, {2, 2, 1}, {.time = 0.2f, .onCompleteMethod = "OnArrive", .onCompleteParam = "big",
                                  .onCompleteTarget = board});
    Engine::Get().RunFrames(20);
    EXPECT_THAT(own->got, testing::ElementsAre("3,4"));
    EXPECT_THAT(other->got, testing::ElementsAre("big"));
    EXPECT_EQ(g->transform()->localScale(), (Vec3{2, 2, 1}));

    Log::ResetCounts();
    Tween::MoveTo(g, {0, 0, 0}, {.time = 0, .onCompleteMethod = "NoSuchMethod"});
    auto* gone = Make("gone");
    gone->AddComponent<Receiver>();
    Tween::MoveTo(g, {0, 1, 0}, {.time = 0.1f, .onCompleteMethod = "OnArrive", .onCompleteTarget = gone});
    Step();
    // Destroyed while the tween is still running, so the receiver is missing only at completion
    // time.
    GameObject::Destroy(gone);
    Engine::Get().RunFrames(10);
    EXPECT_EQ(Log::WarningCount(), 2) << "a missing method and a vanished receiver are each one warning";
    EXPECT_EQ(own->got.size(), 1u) << "a vanished receiver does not fall back to the tweened object";
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    auto* a = Make("a");
    auto* b = Make("b");
    bool bDone = false;
    Tween::MoveTo(a, {1, 0, 0}, {.time = 0, .onComplete = [] { throw std::runtime_error("boom"); }});
    Tween::MoveTo(b, {1, 0, 0}, {.time = 0, .onComplete = [&] { bDone = true; }});
    Step();
    EXPECT_TRUE(bDone);
    // The exception is caught and counted by the engine, and the tween of b, later in the same
    // pass, still completes.
    EXPECT_EQ(Engine::Get().errorCount(), 1);
    // The end position is already set when the completion runs, so a throw cannot leave the object
    // short of its target.
    EXPECT_EQ(a->transform()->position(), (Vec3{1, 0, 0}));
}

// ---- relative moves and spaces ----

TEST_F(TweenTest, MoveByEndsExactlyOffsetFromWhereItStarted) {
    auto* g = Make("m", {0.1f, 0.2f, 0.3f});
    Vec3 offset{0.3f, 0.7f, 0};
    Tween::MoveBy(g, offset, {.time = 0.1f, .ease = "easeOutQuad"});
    Engine::Get().RunFrames(6);
    // The expected value comes from a single addition of start and offset, and equality is exact,
    // so rounding must not build up over the six frames.
    EXPECT_EQ(g->transform()->localPosition(), (Vec3{0.1f, 0.2f, 0.3f} + offset));
}

TEST_F(TweenTest, OffsetsFollowOwnWorldOrParentAxes) {
    struct Case { const char* what; bool add; bool local; Vec3 world; };
    // An object turned by 90 degrees under a parent scaled by 2: an offset of (1, 0).
    const Case cases[] = {
        {"MoveBy along its own axes", false, false, {0, 1, 0}},
        {"MoveAdd along the world axes", true, false, {1, 0, 0}},
        {"MoveAdd along the parent's axes", true, true, {2, 0, 0}},
    };
    // Turned by 90 degrees, the object's own x axis points along world y, so (1, 0) becomes (0,
    // 1), and the parent's scale does not lengthen it. MoveAdd ignores the object's rotation: in
    // world space the offset stays (1, 0), and in the parent's space the scale of 2 makes it (2,
    // 0).
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* parent = Make("p");
        parent->transform()->SetLocalScale({2, 2, 1});
        auto* g = Make("g", {}, parent);
        g->transform()->SetLocalEulerAngles({0, 0, 90});
        if (c.add)
            Tween::MoveAdd(g, {1, 0, 0}, {.time = 0.2f, .local = c.local});
        else
            Tween::MoveBy(g, {1, 0, 0}, {.time = 0.2f, .local = c.local});
        Engine::Get().RunFrames(12);
        Vec3 p = g->transform()->position();
        EXPECT_NEAR(p.x, c.world.x, 1e-5);
        EXPECT_NEAR(p.y, c.world.y, 1e-5);
        // Takes the child with it, so one call clears the case.
        GameObject::Destroy(parent);
        Step();
    }
}

TEST_F(TweenTest, RelativeMovesAddOntoAMovingParentAndEachOther) {
    auto* board = Make("board");
    auto* bubble = Make("bubble", {1, 1, 0}, board);
    Tween::MoveTo(board, {0, 5, 0}, {.time = 1});
    Tween::MoveBy(bubble, {0.2f, 0, 0}, {.time = 0.5f});
    Tween::MoveBy(bubble, {0, 0.4f, 0}, {.time = 0.25f});
    // After 60 frames the slowest tween is done. The bubble's local position is (1, 1) plus both
    // offsets, so (1.2, 1.4), and the board has risen by 5, which puts y at 6.4 in the world. If
    // each move wrote an absolute position, one would wipe out the other.
    Engine::Get().RunFrames(61);
    Vec3 p = bubble->transform()->position();
    EXPECT_NEAR(p.x, 1.2f, 1e-5);
    EXPECT_NEAR(p.y, 6.4f, 1e-5);
}

TEST_F(TweenTest, LocalMoveToUsesTheParentsSpace) {
    auto* parent = Make("p", {10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 1});
    auto* g = Make("g", {}, parent);
    Tween::MoveTo(g, {1, 2, 0}, {.time = 0.5f, .local = true});
    Engine::Get().RunFrames(30);
    EXPECT_EQ(g->transform()->localPosition(), (Vec3{1, 2, 0}));
    // The parent scales by 2 and then shifts by 10, so local (1, 2) lands at 10 + 2 = 12 and 4.
    EXPECT_EQ(g->transform()->position(), (Vec3{12, 4, 0}));
}

// ---- stopping and counting ----

TEST_F(TweenTest, StopEndsTweensWithoutCompletion) {
    auto* a = Make("a");
    auto* b = Make("b");
    int completions = 0;
    auto count = [&] { completions++; };
    // The name "walk" is shared by tweens on both objects, which lets the test tell a stop on one
    // object from a stop by name everywhere.
    Tween::MoveTo(a, {1, 0, 0}, {.name = "walk", .onComplete = count});
    Tween::ScaleTo(a, {2, 2, 2}, {.name = "grow", .onComplete = count});
    Tween::MoveTo(b, {1, 0, 0}, {.name = "walk", .onComplete = count});
    TweenId pulse = Tween::ScaleTo(b, {3, 3, 3}, {.name = "pulse", .onComplete = count});
    Engine::Get().RunFrames(10);

    // Ends one of the two tweens on a and leaves "walk" running there.
    EXPECT_EQ(Tween::Stop(a, "grow"), 1);
    EXPECT_EQ(Tween::Count(a), 1);
    // Counts one on a and one on b; the pulse on b carries another name and goes on.
    EXPECT_EQ(Tween::StopByName("walk"), 2);
    EXPECT_EQ(Tween::Count(a), 0);
    EXPECT_EQ(Tween::Count(b), 1);
    EXPECT_TRUE(Tween::IsRunning(pulse));
    EXPECT_TRUE(Tween::Stop(pulse));
    EXPECT_FALSE(Tween::Stop(pulse)) << "already ended";
    EXPECT_FALSE(Tween::IsTweening(b));
    Vec3 held = a->transform()->position();
    // Long enough to show any late step or completion of the stopped tweens.
    Engine::Get().RunFrames(120);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(a->transform()->position(), held) << "a stopped tween stays where it was";

    Tween::MoveTo(a, {0, 0, 0}, {.onComplete = count});
    // Still waiting out its delay when Stop is called. The 400 frames below are more than 6
    // seconds, so a tween that survived the stop would get past this delay.
    Tween::MoveTo(a, {0, 0, 0}, {.delay = 5, .onComplete = count});
    EXPECT_EQ(Tween::Stop(a), 2) << "waiting tweens stop too";
    EXPECT_EQ(Tween::StopByName("nothing of that name"), 0);
    Engine::Get().RunFrames(400);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, StopsAndCountsWithoutAnyTweenEverStartedAreZero) {
    auto* g = Make("g");
    // No tween has been started in this test, so these calls must cope without a manager and must
    // not create one.
    EXPECT_EQ(Tween::Stop(g), 0);
    EXPECT_EQ(Tween::Count(g), 0);
    EXPECT_EQ(Tween::StopAll(), 0);
    EXPECT_EQ(Tween::Count(nullptr), 0);
    EXPECT_EQ(TweenManager::Existing(), nullptr) << "asking made no manager";
}

TEST_F(TweenTest, TwoTweensOnOneObjectAreCountedUntilEachEnds) {
    auto* g = Make("g");
    auto* other = Make("other");
    Tween::MoveTo(g, {1, 0, 0}, {.time = 0.5f});
    Tween::ScaleTo(g, {2, 2, 2}, {.time = 1});
    Tween::MoveTo(other, {1, 0, 0}, {.time = 2});
    EXPECT_EQ(Tween::Count(g), 2);
    // After 30 frames the move of 0.5 seconds is over and the scale is half way; after 60 both are
    // gone. The tween on the other object needs 120 frames and is still running at the end.
    Engine::Get().RunFrames(30);
    EXPECT_EQ(Tween::Count(g), 1);
    Engine::Get().RunFrames(30);
    EXPECT_EQ(Tween::Count(g), 0);
    EXPECT_TRUE(Tween::IsTweening(other));
}

TEST_F(TweenTest, CompletionSeesItsTweenEndedAndMayChainTheNext) {
    auto* boss = Make("boss");
    const std::vector<Vec3> points{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    std::vector<int> countsSeen;
    // Held in a std::function because the lambda calls itself through the captured name. It must
    // outlive the tweens, whose completions refer to it.
    std::function<void(size_t)> walk = [&](size_t i) {
        if (i >= points.size()) return;
        // The index is copied, since the call to walk that owned it has long returned when the
        // completion runs.
        Tween::MoveTo(boss, points[i], {.speed = 3, .onComplete = [&, i] {
            // The finished tween is already out of the count and the next one not yet started, so
            // each leg sees zero.
            countsSeen.push_back(Tween::Count(boss));
            EXPECT_EQ(Tween::Stop(boss), 0) << "stopping from the completion finds nothing";
            walk(i + 1);
        }});
    };
    walk(0);
    // Each leg is 1 unit at speed 3, a third of a second or 20 frames, and chaining costs no extra
    // frame.
    int frames = FramesUntil([&] { return countsSeen.size() == points.size(); });
    EXPECT_THAT(countsSeen, testing::ElementsAre(0, 0, 0));
    EXPECT_EQ(boss->transform()->position(), points.back());
    EXPECT_EQ(frames, 3 * 20) << "20 frames a leg; each next leg takes its first step in the following frame";
}

// ---- destroyed objects ----

TEST_F(TweenTest, ATweenOnADestroyedObjectEndsSilentlyWithOneLogLine) {
    auto* g = Make("g");
    int updates = 0, completions = 0;
    TweenId id = Tween::MoveTo(g, {5, 0, 0}, {.name = "fly", .time = 1,
                                              .onUpdate = [&] { updates++; }, .onComplete = [&] { completions++; }});
    TweenId value = Tween::ValueTo(g, 0.f, 1.f, [&](float) { updates++; }, {.name = "fly"});
    Engine::Get().RunFrames(10);
    // Updates of both tweens are counted together, so one comparison covers them both after the
    // destroy.
    int before = updates;
    GameObject::Destroy(g);
    Engine::Get().RunFrames(100);
    EXPECT_EQ(updates, before) << "no step after the destroy";
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(Tween::IsRunning(id));
    EXPECT_EQ(TweenManager::Instance()->CountAll(), 0);
    // Both tweens are named "fly", so only the id in the line tells them apart.
    for (TweenId t : {id, value})
        EXPECT_EQ(LinesContaining(fmt::format("\"fly\" #{} ended", t.value)), 1) << "one line for each dropped tween";
    EXPECT_EQ(Log::WarningCount(), 0) << "an object's end is no mistake";
    EXPECT_EQ(Engine::Get().errorCount(), 0);
}

TEST_F(TweenTest, AnObjectMarkedForDestructionTakesNoFurtherStep) {
    auto* a = Make("a");
    auto* b = Make("b");
    bool bCalled = false;
    // Starts at -1 so that a last completion that never ran cannot be mistaken for b standing at
    // 0.
    float bX = -1;
    // a ends first in the pass and destroys b, whose tween is later in the same pass.
    Tween::MoveTo(a, {1, 0, 0}, {.time = 0, .onComplete = [b] { GameObject::Destroy(b); }});
    Tween::MoveTo(b, {1, 0, 0}, {.time = 0, .onUpdate = [&] { bCalled = true; }, .onComplete = [&] { bCalled = true; }});
    // Started last and therefore stepped after b's turn in the same pass. The pointer to b is
    // still valid because the object goes away only at the end of the frame.
    Tween::MoveTo(a, {1, 0, 0}, {.time = 0, .onComplete = [&, b] { bX = b->transform()->position().x; }});
    Step();
    EXPECT_FALSE(bCalled);
    EXPECT_EQ(bX, 0) << "still there until the frame ends, but untouched";
}

TEST_F(TweenTest, StartingOnAMissingOrDestroyedObjectGivesNoTweenAndOneWarning) {
    auto* g = Make("g");
    GameObject::Destroy(g);
    Log::ResetCounts();
    // The returned id converts to false when no tween was started.
    EXPECT_FALSE(Tween::MoveTo(nullptr, {1, 0, 0}));
    EXPECT_EQ(Log::WarningCount(), 1);
    // The object still exists in this frame, but being marked for destruction is enough to refuse
    // it.
    EXPECT_FALSE(Tween::ScaleTo(g, {1, 0, 0}, {.name = "late"})) << "marked for destruction";
    EXPECT_EQ(Log::WarningCount(), 2);
    EXPECT_TRUE(Log::Contains("\"late\""));
    Step();
    EXPECT_EQ(TweenManager::Instance()->CountAll(), 0);
}

TEST_F(TweenTest, ACompletionThatDestroysItsObjectIsCalledOnce) {
    auto* g = Make("g");
    int completions = 0;
    Tween::MoveTo(g, {1, 0, 0}, {.time = 0.1f, .onComplete = [&, g] {
        completions++;
        GameObject::Destroy(g);
        // The object was marked one line earlier, so this start is refused and its completion
        // never adds a second count.
        Tween::MoveTo(g, {2, 0, 0}, {.time = 0, .onComplete = [&] { completions++; }});
    }});
    Engine::Get().RunFrames(20);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ATweenWaitsWhileItsObjectIsInactive) {
    auto* parent = Make("p");
    auto* g = Make("g", {}, parent);
    bool done = false;
    Tween::MoveTo(g, {1, 0, 0}, {.time = 0.5f, .onComplete = [&] { done = true; }});
    Engine::Get().RunFrames(15);
    // Deactivating the parent is enough to make the child inactive and hold its tween.
    parent->SetActive(false);
    Engine::Get().RunFrames(100);
    EXPECT_FALSE(done);
    EXPECT_EQ(Tween::Count(g), 1);
    parent->SetActive(true);
    // Fifteen of the 30 frames had run before the pause, so exactly 15 remain; the 100 inactive
    // frames do not count.
    EXPECT_EQ(FramesUntil([&] { return done; }), 15);
}

TEST_F(TweenTest, SceneLoadsKeepTheManagerAndTweensOfKeptObjects) {
    auto* kept = Make("kept");
    GameObject::DontDestroyOnLoad(kept);
    auto* scene = Make("scene");
    bool keptDone = false, sceneDone = false;
    Tween::MoveTo(kept, {1, 0, 0}, {.time = 0.5f, .onComplete = [&] { keptDone = true; }});
    Tween::MoveTo(scene, {1, 0, 0}, {.time = 0.5f, .onComplete = [&] { sceneDone = true; }});
    TweenManager* manager = TweenManager::Existing();
    Engine::Get().RunFrames(5);
    // Stands in for a scene change: it destroys the scene's object but spares the kept one and the
    // manager. A new manager would have lost the running tween.
    Engine::Get().DestroySceneRoots();
    EXPECT_EQ(TweenManager::Existing(), manager);
    Engine::Get().RunFrames(30);
    EXPECT_TRUE(keptDone);
    EXPECT_FALSE(sceneDone);
}

// ---- values ----

TEST_F(TweenTest, ValueToHandsEveryStepsValueAndEndsOnTheTarget) {
    auto* g = Make("g");
    std::vector<float> values;
    bool done = false;
    Tween::ValueTo(g, 0.1f, 0.7f, [&](float v) { values.push_back(v); }, {.time = 1, .onComplete = [&] { done = true; }});
    Engine::Get().RunFrames(60);
    ASSERT_TRUE(done);
    // One value per frame: without a delay the start value itself is not handed over, so the first
    // value is already above 0.1.
    ASSERT_EQ(values.size(), 60u);
    for (size_t i = 1; i < values.size(); i++) EXPECT_GT(values[i], values[i - 1]) << i;
    EXPECT_GT(values.front(), 0.1f);
    EXPECT_EQ(values.back(), 0.7f) << "exact end value";

    std::vector<Vec2> at;
    // The speed applies to the straight distance: (3, 4) is 5 units long, which at speed 10 takes
    // half a second or 30 frames.
    Tween::ValueTo(g, Vec2{0, 0}, Vec2{3, 4}, [&](Vec2 v) { at.push_back(v); }, {.speed = 10});
    std::vector<Color> tint;
    Tween::ValueTo(g, Color{1, 1, 1, 1}, Color{1, 0, 0, 0.5f}, [&](Color c) { tint.push_back(c); }, {.time = 0.25f});
    Engine::Get().RunFrames(30);
    EXPECT_EQ(at.size(), 30u) << "5 units at speed 10";
    EXPECT_EQ(at.back(), (Vec2{3, 4}));
    EXPECT_EQ(tint.size(), 15u);
    EXPECT_EQ(tint.back(), (Color{1, 0, 0, 0.5f}));
}

TEST_F(TweenTest, ADelayWaitsAndReadsTheStartWhenItEnds) {
    auto* g = Make("g");
    Tween::MoveBy(g, {1, 0, 0}, {.time = 0.5f, .delay = 0.5f});
    Engine::Get().RunFrames(20);
    EXPECT_EQ(g->transform()->position(), Vec3{}) << "nothing moves during the delay";
    // Moved while the delay still has ten frames to go. The offset must apply to this new place,
    // ending at (1, 3), and not to the position at the time of the call.
    g->transform()->SetPosition({0, 3, 0});
    Engine::Get().RunFrames(40);
    EXPECT_EQ(g->transform()->position(), (Vec3{1, 3, 0}));

    std::vector<float> values;
    Tween::ValueTo(g, 0.f, 1.f, [&](float v) { values.push_back(v); }, {.time = 0.5f, .delay = 0.25f});
    // The delay lasts 15 frames, so this stops one frame before it ends.
    Engine::Get().RunFrames(14);
    EXPECT_TRUE(values.empty()) << "no update during the delay";
    // Frame 15 hands over the start value and the next 30 frames the steps, 31 values in all.
    Engine::Get().RunFrames(31);
    EXPECT_EQ(values.size(), 31u) << "the start at the end of the delay, then 30 steps";
    EXPECT_NEAR(values.front(), 0, 1e-5);
    EXPECT_EQ(values.back(), 1);
}

// ---- paths ----

TEST_F(TweenTest, PathMovementRunsAtItsSpeedAndEndsOnTheLastPoint) {
    auto* g = Make("g");
    bool done = false;
    std::vector<Vec3> pts{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    Tween::MovePath(g, pts, {.speed = 3, .onComplete = [&] { done = true; }});
    // The path leads from the object's position at the origin to the last point, 3 units in all.
    // At speed 3 that is one second, so 30 frames cover half of it.
    Engine::Get().RunFrames(30);
    EXPECT_NEAR(g->transform()->position().x, 1.5f, 1e-3) << "constant speed from where it stood";
    EXPECT_EQ(FramesUntil([&] { return done; }), 30);
    EXPECT_EQ(g->transform()->position(), pts.back());
}

TEST_F(TweenTest, PathAroundACornerCurvesThroughIt) {
    auto* g = Make("g");
    Tween::MovePath(g, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, {.time = 1, .moveToPath = false});
    Step();
    EXPECT_NEAR(g->transform()->position().y, 0, 0.05) << "starts on the first point";
    // Keeps the smallest distance to the corner over all remaining frames, because no single frame
    // need land exactly on it.
    float closest = 1e9f;
    // Together with the step above this makes 60 frames, the whole second.
    for (int i = 0; i < 59; i++) {
        Step();
        closest = std::min(closest, (g->transform()->position() - Vec3{2, 0, 0}).Length());
    }
    EXPECT_LT(closest, 0.1f);
    EXPECT_EQ(g->transform()->position(), (Vec3{2, 2, 0}));
}

TEST_F(TweenTest, ANamedPathInTheSceneIsFoundByName) {
    // The children's positions are relative to the path object at (1, 1), so the last node at (2,
    // 3) lies at (3, 4) in the world.
    const char* node = R"({"name": "BossPath", "components": [{"type": "TweenPath", "pathName": "Boss"}],
        "transform": {"position": [1, 1, 0]},
        "children": [{"name": "n1", "transform": {"position": [0, 0, 0]}},
                     {"name": "n2", "transform": {"position": [2, 0, 0]}},
                     {"name": "n3", "transform": {"position": [2, 3, 0]}}]})";
    ASSERT_NE(SceneLoader::Build(nlohmann::json::parse(node), nullptr, "test"), nullptr);
    auto* boss = Make("boss", {1, 1, 0});
    bool done = false;
    EXPECT_TRUE(Tween::MovePath(boss, "boss", {.time = 1, .onComplete = [&] { done = true; }})) << "any case";
    Engine::Get().RunFrames(60);
    EXPECT_TRUE(done);
    EXPECT_EQ(boss->transform()->position(), (Vec3{3, 4, 0}));

    auto* listed = Make("Listed");
    auto* path = listed->AddComponent<TweenPath>();
    path->pathName = "listed";
    // The order in the list decides the route, not the distance, so the path ends on the second
    // object.
    path->nodes = {Make("far", {-4, 0, 0}), Make("near", {-1, 0, 0})};
    Tween::MovePath(boss, "listed", {.time = 0.5f});
    Engine::Get().RunFrames(30);
    EXPECT_EQ(boss->transform()->position(), (Vec3{-1, 0, 0})) << "listed nodes win over children";

    Log::ResetCounts();
    EXPECT_FALSE(Tween::MovePath(boss, "nowhere"));
    // The spelled-out type selects the overload that takes points. An empty list starts nothing
    // and warns, just as an unknown path name does.
    EXPECT_FALSE(Tween::MovePath(boss, std::vector<Vec3>{}));
    EXPECT_EQ(Log::WarningCount(), 2);
}

}  // namespace
