/*
 * Plays key-frame animations from short JSON texts on a single object and compares its position,
 * alpha or end notice after an exact number of frames. Start parses the text and hands the
 * animation to UIAnimationManager; KeyFrames then advances the whole engine at 24 steps a second,
 * so the numbers in the JSON can be compared directly with the steps taken. TrackValuesAtTimes
 * goes around the manager and asks one track for its values.
 */
#include "engine/core/Resources.h"
#include "engine/render/Image.h"
#include "support/EngineFixture.h"
#include "ui/InterpolatorFactory.h"
#include "ui/KeyFrameAnimation.h"
#include "ui/UIAnimationInitState.h"
#include "ui/UIAnimationManager.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <limits>

using nlohmann::json;

namespace {

class KeyFrameAnimationTest : public testing_support::EngineFixture {
protected:
    eng::GameObject* obj = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        obj = eng::GameObject::Create("obj", nullptr, true);
    }
    // Returns null when Load rejects the text, and then nothing is started. The first pose is
    // applied at once, so a test can read it before any frame has run.
    std::shared_ptr<KeyFrameAnimation> Start(const std::string& text) {
        auto a = KeyFrameAnimation::Load(json::parse(text), obj->transform(), "test");
        if (a) UIAnimationManager::StartAnimation(a);
        return a;
    }
    // Runs frames of exactly 1/24 s so one step is one key frame.
    void KeyFrames(int n) {
        for (int i = 0; i < n; i++) eng::Engine::Get().Step(1.0 / 24);
    }
    float X() const { return obj->transform()->localPosition().x; }
};

}  // namespace

TEST_F(KeyFrameAnimationTest, TimeTexts) {
    struct Case {
        const char* endTime;
        int frames;
    } cases[] = {{"\"1-12\"", 36}, {"\" 2-0 \"", 48}, {"30", 30}, {"\"12.5\"", 12}};
    // "1-12" is seconds and frames: 1 * 24 + 12 = 36, and "2-0" gives 48 in spite of the spaces
    // around it. A fraction is cut off, so "12.5" becomes 12.
    for (auto& c : cases) {
        auto a = Start(std::string(R"({"end_time": )") + c.endTime + "}");
        ASSERT_TRUE(a) << c.endTime;
        EXPECT_EQ(a->endTime, c.frames) << c.endTime;
    }
    auto pct = Start(R"({"alpha_frames": [0, "50%", 10, "100%"]})");
    ASSERT_TRUE(pct);
    // The list alternates time and value, so index 1 is the first value; "50%" is stored as 0.5.
    EXPECT_FLOAT_EQ(pct->alpha_frames[1], 0.5f);
    EXPECT_FALSE(Start(R"({"translate_frames": [0, "soon", 1]})")) << "a bad time text skips the animation";
    EXPECT_TRUE(eng::Log::Contains("$.translate_frames[1]: bad time text"));
}

TEST_F(KeyFrameAnimationTest, TranslateMovesFromTheRestPoseAndHolds) {
    obj->transform()->SetLocalPosition({5, 7, 0});
    // The keys come in threes of time, x and y, and the offsets are added to the pose at the
    // start. Frame 5 of 10 gives 5 + 50 = 55; after frame 10 the last key holds at 105.
    Start(R"({"translate_frames": [0, 0, 0, 10, 100, 0], "translate_interpolator": "linear"})");
    EXPECT_FLOAT_EQ(X(), 5);
    KeyFrames(5);
    EXPECT_NEAR(X(), 55, 1e-3);
    KeyFrames(10);
    EXPECT_NEAR(X(), 105, 1e-3);
    EXPECT_FLOAT_EQ(obj->transform()->localPosition().y, 7);
}

TEST_F(KeyFrameAnimationTest, TrackValuesAtTimes) {
    struct Case {
        std::vector<float> keys;
        float time, expect;
    } cases[] = {
        {{0, 1, 10, 2, 20, 1, 5, 0}, 10, 2},     // first pass
        {{0, 1, 10, 2, 20, 1, 5, 0}, 15, 1.5f},
        {{0, 1, 10, 2, 20, 1, 5, 0}, 25, 2.0f},  // then it loops between 5 and 20: 25 is frame 10 again
        {{0, 1, 10, 2, 20, 1, 5, 0}, 35, 1.5f},  // and 35 is frame 5
        {{3, 7}, 0, 7},                          // a single key holds
        {{3, 7}, 50, 7},
        {{0, 0, 10, 10}, -4, 0},                 // before the start: the first key
    };
    for (auto& c : cases) {
        UIAnimationFrame f("scale", 2, c.keys, InterpolatorFactory::Get("linear"));
        EXPECT_NEAR(f.Interpolate(c.time)[0], c.expect, 1e-4) << "time " << c.time;
    }
}

TEST_F(KeyFrameAnimationTest, StartDelayShowsTheFirstKeys) {
    Start(R"({"start_delay": 12, "translate_frames": [0, 50, 0, 12, 100, 0], "translate_interpolator": "linear"})");
    KeyFrames(11);
    EXPECT_NEAR(X(), 50, 1e-3) << "0.5 s at 24 fps shows the first key";
    // 18 frames have now run, 12 of them delay, so the track is at frame 6 of 12 and x is 75.
    KeyFrames(7);
    EXPECT_NEAR(X(), 50 + 50 * 6 / 12.0, 1e-3);
}

TEST_F(KeyFrameAnimationTest, SpawnedChildrenCopyTheFirstAndTheRootEndsTheTree) {
    for (const char* n : {"a", "b", "c"}) eng::GameObject::Create(n, obj, true);
    // b and c have no keys of their own and take those of a, shifted by their delays. After 6
    // frames a has finished at 40, b is at frame 2 of 4 and so at 20, and c is still waiting at 0.
    auto a = Start(R"({"end_time": 20, "children": [
        {"name": "a", "end_time": 5, "translate_frames": [0, 0, 0, 4, 40, 0], "translate_interpolator": "linear"},
        {"name": "b", "spawn": 1, "start_delay": 4},
        {"name": "c", "spawn": 1, "start_delay": 8}]})");
    ASSERT_TRUE(a);
    int ended = 0;
    a->endListener = [&](UIAnimation*) { ended++; };
    KeyFrames(6);
    EXPECT_NEAR(obj->Find("a")->transform()->localPosition().x, 40, 1e-3);
    EXPECT_NEAR(obj->Find("b")->transform()->localPosition().x, 20, 1e-3);
    EXPECT_NEAR(obj->Find("c")->transform()->localPosition().x, 0, 1e-3);
    EXPECT_EQ(ended, 0) << "a child's own end_time is ignored";
    // This makes 21 frames in total, just past the root's end_time of 20.
    KeyFrames(15);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(UIAnimationManager::IsAnimating(obj->transform()));
}

TEST_F(KeyFrameAnimationTest, RestoreOnEndDecidesWhereTheNextAnimationStarts) {
    const char* move = R"({"end_time": 4, "restore_on_end": %s, "translate_frames": [0, 0, 0, 4, 10, 0], "translate_interpolator": "linear"})";
    char buf[256];
    snprintf(buf, sizeof buf, move, "false");
    Start(buf);
    KeyFrames(6);
    EXPECT_NEAR(X(), 10, 1e-3);
    Start(buf);
    KeyFrames(6);
    EXPECT_NEAR(X(), 20, 1e-3) << "without restore the next run starts where the last one ended";

    snprintf(buf, sizeof buf, move, "true");
    // Both runs with restore start from the rest pose 20 and finish at 30. Had the first of them
    // moved the rest pose, the second would have finished at 40.
    Start(buf);
    KeyFrames(6);
    Start(buf);
    KeyFrames(6);
    EXPECT_NEAR(X(), 30, 1e-3) << "with restore the rest pose stays";
}

TEST_F(KeyFrameAnimationTest, EndlessFileEndsAtItsLastKeyWhenItDrivesATransition) {
    auto a = Start(R"({"scale_frames": [0, 0.8, 6, 1]})");
    ASSERT_TRUE(a);
    // The file gives no end_time, so the end is taken from the last key at frame 6. Without an end
    // the listener would have nothing to report, and a transition waiting for it would hang.
    a->EndAtLastKeyFrame();
    EXPECT_EQ(a->endTime, 6);
    EXPECT_TRUE(eng::Log::Contains("has no end_time"));
    int ended = 0;
    a->endListener = [&](UIAnimation*) { ended++; };
    KeyFrames(8);
    EXPECT_EQ(ended, 1);
}

TEST_F(KeyFrameAnimationTest, FrameNumbersBeyondAWholeFrameCountAreClamped) {
    constexpr int kMax = std::numeric_limits<int>::max();
    const struct {
        const char* text;
        int endTime;
    } cases[] = {
        {R"({"alpha_frames": [0, 0, 1e40, 1]})", kMax},
        {R"({"end_time": 1e40, "alpha_frames": [0, 0, 6, 1]})", kMax},
        {R"({"end_time": "3e9", "alpha_frames": [0, 0, 6, 1]})", kMax},
        {R"({"end_time": -1e40, "alpha_frames": [0, 0, 6, 1]})", 6},
        {R"({"end_time": "nan", "alpha_frames": [0, 0, 6, 1]})", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto a = Start(c.text);
        ASSERT_TRUE(a);
        a->EndAtLastKeyFrame();
        EXPECT_EQ(a->endTime, c.endTime);
        // Stepping after the checks takes the extreme frame numbers through playback as well as
        // through loading.
        KeyFrames(2);
    }
}

TEST_F(KeyFrameAnimationTest, AlphaMultipliesTheRestAlpha) {
    auto* img = obj->AddComponent<eng::Image>();
    img->color.a = 0.5f;
    Start(R"({"alpha_frames": [0, 0, 4, 1], "alpha_interpolator": "linear"})");
    EXPECT_FLOAT_EQ(img->color.a, 0);
    // The track is half way at frame 2 of 4, and 0.5 times the rest alpha 0.5 gives 0.25. The full
    // track value therefore brings back 0.5, not 1.
    KeyFrames(2);
    EXPECT_NEAR(img->color.a, 0.25f, 1e-4);
    KeyFrames(4);
    EXPECT_NEAR(img->color.a, 0.5f, 1e-4);
}
