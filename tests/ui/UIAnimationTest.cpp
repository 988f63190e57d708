/*
 * Steps tweens frame by frame through the engine fixture and checks the values they apply, when
 * they end and when the manager drops them. Timed runs use a recording tween with a linear curve,
 * so each stored number is the plain fraction of the run. Start applies a first value at once
 * unless a delay is set, and later frames add one step each, so frame counts at 60 fps turn
 * directly into expected fractions.
 */
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "support/EngineFixture.h"
#include "ui/AlphaAnimation.h"
#include "ui/Damping.h"
#include "ui/InterpolatorFactory.h"
#include "ui/ScaleAnimation.h"
#include "ui/TweenAnimation.h"
#include "ui/UIAnimationManager.h"

#include <gmock/gmock.h>

namespace {

// Records every fraction it is asked to apply.
class Probe : public TweenAnimation {
public:
    std::vector<float> applied;
    void DoAnimation(float t) override { applied.push_back(t); }
};

class UIAnimationTest : public testing_support::EngineFixture {
protected:
    eng::GameObject* target = nullptr;
    int ended = 0;
    void SetUp() override {
        EngineFixture::SetUp();
        target = eng::GameObject::Create("target");
    }
    // The end listener counts in the fixture's ended, so tweens made in one test share that count.
    std::shared_ptr<Probe> Timed(float duration, int repeat = 0, bool reverseRepeat = false) {
        auto p = std::make_shared<Probe>();
        p->durationSeconds = duration;
        p->interpolator = "linear";
        p->repeatCount = repeat;
        p->reverseRepeat = reverseRepeat;
        p->endListener = [this](UIAnimation*) { ended++; };
        return p;
    }
};

}  // namespace

TEST_F(UIAnimationTest, RepeatCountsAndReverse) {
    // Counts of 0 and 1 both mean one run of 0.5 s, or 30 frames. A count of 3 takes 90 frames,
    // and with reverse the runs go up, down and up, reaching 1, 0 and 1.
    struct Case {
        int repeat;
        bool reverse;
        int framesToEnd;  // 0.5 s runs at 60 fps
        std::vector<float> turningPoints;
    } cases[] = {
        {0, false, 30, {1}},
        {1, false, 30, {1}},
        {3, true, 90, {1, 0, 1}},
    };
    for (auto& c : cases) {
        EngineFixture::SetUp();
        target = eng::GameObject::Create("target");
        ended = 0;
        auto p = Timed(0.5f, c.repeat, c.reverse);
        p->Start(target);
        EXPECT_FLOAT_EQ(p->applied.at(0), 0) << "the start value shows at once";
        // Stops one frame short, such as 29 of 30, so an early end fails here and a late one fails
        // after the next frame.
        Frames(c.framesToEnd - 1);
        EXPECT_EQ(ended, 0) << c.repeat;
        Frames(1);
        EXPECT_EQ(ended, 1) << c.repeat;
        std::vector<float> turns;
        // Skips the 0 from Start. The exact comparison requires each turning point to be hit
        // precisely and applied just once.
        for (size_t i = 1; i < p->applied.size(); i++)
            if (p->applied[i] == 1.0f || p->applied[i] == 0.0f) turns.push_back(p->applied[i]);
        EXPECT_EQ(turns, c.turningPoints) << c.repeat;
        Frames(5);
        EXPECT_EQ(ended, 1) << "ends once";
    }
}

TEST_F(UIAnimationTest, EndlessRunsUntilStoppedOrTargetGone) {
    auto p = Timed(0.1f, -1);
    p->Start(target);
    Frames(100);
    EXPECT_EQ(UIAnimationManager::Get()->runningCount(), 1u);
    p->Stop();
    Frames(1);
    EXPECT_EQ(UIAnimationManager::Get()->runningCount(), 0u);

    auto q = Timed(0.1f, -1);
    q->Start(target);
    eng::GameObject::Destroy(target);
    Frames(2);
    EXPECT_EQ(UIAnimationManager::Get()->runningCount(), 0u);
    EXPECT_EQ(ended, 0) << "a dropped animation gets no end callback";
}

TEST_F(UIAnimationTest, StartDelayAppliesNothingThenCountsFromThePastTime) {
    auto p = Timed(1.0f);
    p->startDelaySeconds = 0.1f;
    p->Start(target);
    EXPECT_TRUE(p->applied.empty());
    Frames(6);  // 0.1 s: time is exactly at the end of the delay
    // The seventh frame is at 7/60 s, about 0.1167, so the fraction is about 0.0167: time beyond
    // the delay counts towards the run.
    Frames(1);
    ASSERT_FALSE(p->applied.empty());
    EXPECT_NEAR(p->applied.back(), (7.0f / 60 - 0.1f) / 1.0f, 1e-4);
}

TEST_F(UIAnimationTest, SpringStepsAreCappedAndTheAlphaSpringEndsExactly) {
    auto p = std::make_shared<Probe>();  // duration 0: spring mode
    p->SetDampingValueDelta(100, 0);
    p->Start(target);
    ASSERT_TRUE(p->springMode());
    ASSERT_EQ(p->applied.size(), 1u);
    // A reference spring with the same settings predicts the probe's steps. Next advances its
    // state, so its calls must match those steps in order and length; dividing by the distance of
    // 100 gives the fraction.
    Damping ref;
    ref.Tolerance = 1;
    ref.SetFriction(0, Damping::AnimationFriction);
    ref.Reset(0, 0, 100);
    EXPECT_FLOAT_EQ(p->applied[0], ref.Next(1.0f / 60) / 100) << "the start applies one step of 1/60 s";
    eng::Engine::Get().Step(0.2);  // a long frame moves the spring by 1/30 s only
    EXPECT_FLOAT_EQ(p->applied[1], ref.Next(1.0f / 30) / 100);

    auto* img = eng::GameObject::Create("img", nullptr, true)->AddComponent<eng::Image>();
    img->color.a = 0;
    auto fade = std::make_shared<AlphaAnimation>(0.0f, 1.0f);
    int done = 0;
    std::vector<float> alphas;
    fade->animationListener = [&](UIAnimation*) { alphas.push_back(img->color.a); };
    fade->endListener = [&](UIAnimation*) { done++; };
    fade->Start(img->gameObject());
    // The bound of 600 frames makes a spring that never settles fail the next check instead of
    // looping for ever.
    for (int i = 0; i < 600 && !done; i++) Frames(1);
    ASSERT_EQ(done, 1);
    ASSERT_GE(alphas.size(), 3u);
    EXPECT_FLOAT_EQ(alphas[alphas.size() - 1], 1.0f);
    EXPECT_FLOAT_EQ(alphas[alphas.size() - 2], 1.0f);
    // The step that first comes within one unit (1/255) snaps to the end; the one before it is still outside.
    EXPECT_GE(std::fabs(alphas[alphas.size() - 3] - 1.0f), 1.0f / 255 - 1e-6);
    EXPECT_LT(std::fabs(alphas[alphas.size() - 3] - 1.0f), 0.05f);
}

TEST_F(UIAnimationTest, InterpolatorsByName) {
    EXPECT_EQ(InterpolatorFactory::Get("ease-in 3"), InterpolatorFactory::Get("ease-in 3"));
    auto def = InterpolatorFactory::Get("");
    EXPECT_EQ(InterpolatorFactory::Get("wobble 4"), def);
    EXPECT_FLOAT_EQ(def->Interpolate(0.25f), 0.125f);
    // For example, ease-out 2 at 0.5 is 1 - 0.5 * 0.5 = 0.75, and ease-in-out 2 at 0.75 is 1 - 2 *
    // 0.25 * 0.25 = 0.875.
    struct Case {
        const char* text;
        float t, expect;
    } cases[] = {
        {"linear", 0.3f, 0.3f},
        {"ease-in 3", 0.5f, 0.125f},
        {"ease-out 2", 0.5f, 0.75f},
        {"ease-in-out 2", 0.75f, 0.875f},
        {"sin 1", 0.25f, 1.0f},
        // A curve named without its power eases with power 2 instead of jumping or freezing.
        {"ease-in", 0.5f, 0.25f},
        {"ease-out", 0.5f, 0.75f},
        {"ease-in-out", 0.5f, 0.5f},
        {"ease-in-out", 0.25f, 0.125f},
    };
    for (auto& c : cases) EXPECT_NEAR(InterpolatorFactory::Get(c.text)->Interpolate(c.t), c.expect, 1e-5) << c.text;
}

TEST_F(UIAnimationTest, NextTweenRunsOnTheFinishedTweensObjectAndSequences) {
    auto first = Timed(0.1f);
    auto second = std::make_shared<ScaleAnimation>(1.0f, 1.0f, 2.0f, 2.0f);
    second->durationSeconds = 0.1f;
    // A bystander: second is never given a target, so it must scale the object first ran on and
    // leave this one at 1.
    auto other = eng::GameObject::Create("other");
    TweenAnimation::Sequence({first});
    EXPECT_EQ(first->nextAnimation, nullptr);
    TweenAnimation::Sequence({first, second});
    EXPECT_EQ(first->nextAnimation, second);
    first->Start(target);
    Frames(20);
    EXPECT_FLOAT_EQ(target->transform()->localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(other->transform()->localScale().x, 1.0f);
}

TEST_F(UIAnimationTest, RestartingARunningTweenRewindsItWithoutSteppingItTwice) {
    auto p = Timed(1.0f);
    p->Start(target);
    Frames(10);
    p->Start(target);
    // Read after the second Start, which applies a value itself. One frame must then add one
    // entry, since a tween registered twice would add two, and the fraction must be 1/60, not
    // 11/60.
    size_t before = p->applied.size();
    Frames(1);
    EXPECT_EQ(p->applied.size(), before + 1);
    EXPECT_NEAR(p->applied.back(), 1.0f / 60, 1e-5);
}
