/*
 * Drives a scroll view through frames, fed touches and wheel events, and reads the result from the
 * content's anchored y and the view's velocity. SetUp builds the same view for each test, so a
 * test first picks its start position and then acts. Movement happens while frames run, whereas
 * setters and wheel events show their effect at once. Expected distances are worked out from the
 * decay and rubber-band formulas rather than recorded.
 */
#include "UiFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>

using namespace eng;

namespace {

// A 400 x 400 view at the middle of the screen over a 400 x 1200 column of content, top aligned:
// the content's y runs from 0 (top shown) to 800 (bottom shown).
class ScrollRectTest : public ui_test::UiFixture {
protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int changes = 0;
    const Vec2 center{360, 640};

    void SetUp() override {
        UiFixture::SetUp();
        // Box adds an Image, which is what lets touches and the wheel hit the view. It covers x
        // 160 to 560 and y 440 to 840.
        GameObject* view = Box("Scroll", canvas, center, {400, 400});
        GameObject* c = GameObject::Create("Content", view, true);
        content = c->rectTransform();
        // Anchors and pivot all sit at the top left, so anchoredPosition.y is 0 with the top shown
        // and grows as the content moves up. Equal anchors also make sizeDelta the full size.
        content->anchorMin = content->anchorMax = {0, 1};
        content->pivot = {0, 1};
        content->sizeDelta = {400, 1200};
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = c;
        scroll->horizontal = false;
        scroll->onValueChanged.AddListener([this](Vec2) { changes++; });
    }
    float y() const { return content->anchoredPosition.y; }
};

}  // namespace

TEST_F(ScrollRectTest, NormalizedPositionRoundTrips) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "top shown";
    // Normalized 1 is the top and 0 the bottom, the reverse of y: 0.25 gives (1 - 0.25) * 800 =
    // 600.
    for (float v : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        SCOPED_TRACE(v);
        scroll->SetNormalizedPosition({0, v});
        EXPECT_NEAR(y(), (1 - v) * 800, 1e-3);
        EXPECT_NEAR(scroll->normalizedPosition().y, v, 1e-5);
        EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 0) << "content no wider than the view";
    }
    scroll->velocity = {0, 300};
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(scroll->velocity.y, 0) << "a jump stops the glide";
}

TEST_F(ScrollRectTest, InertiaDecaysByTheRatePerSecondOnUnscaledTime) {
    scroll->SetVerticalNormalizedPosition(0.5f);  // y 400
    Frames(1);
    // Cleared after the jump has settled, so that the later count covers the glide alone.
    changes = 0;
    Time::timeScale = 0;  // a paused game still scrolls
    scroll->velocity = {0, 500};
    float last = y();
    float lastSpeed = 500;
    for (int i = 0; i < 60; i++) {
        Frames(1);
        EXPECT_GT(y(), last);
        EXPECT_LT(scroll->velocity.y, lastSpeed);
        last = y();
        lastSpeed = scroll->velocity.y;
    }
    EXPECT_NEAR(scroll->velocity.y, 500 * 0.135f, 0.05) << "0.135 of the speed is left after one second";
    // From 500 px/s the speed falls below 1 px/s after about 187 frames, so 600 leaves ample room.
    Frames(600);
    EXPECT_EQ(scroll->velocity.y, 0) << "it comes to rest";
    // Each frame keeps q = rate^dt of the speed and then moves by it: the travel is v0 dt q / (1 - q),
    // less the tail below 1 px/s.
    const double q = std::pow(0.135, 1.0 / 60);
    // q is about 0.967, which gives a travel near 246 px. The glide ends around y 646, short of
    // 800, so the end of the range plays no part.
    EXPECT_NEAR(y() - 400, 500.0 / 60 * q / (1 - q), 1.0);
    EXPECT_GT(changes, 60);
    int atRest = changes;
    Frames(5);
    EXPECT_EQ(changes, atRest) << "no notice while nothing moves";
}

TEST_F(ScrollRectTest, ClampedStopsAtTheEndAndElasticSpringsBack) {
    struct Case {
        ScrollRect::MovementType type;
        float maxY;  // furthest the content may go
    };
    for (Case c : {Case{ScrollRect::MovementType::Clamped, 800.0f}, Case{ScrollRect::MovementType::Elastic, 1200.0f}}) {
        SCOPED_TRACE(int(c.type));
        scroll->movementType = c.type;
        scroll->SetVerticalNormalizedPosition(0.1f);  // y 720
        // Unhindered, this speed would carry the content some 980 px, far beyond the 80 px left.
        scroll->velocity = {0, 2000};
        // The peak is tracked because the final position is 800 for both types and would hide an
        // overshoot.
        float furthest = 0;
        for (int i = 0; i < 300; i++) {
            Frames(1);
            furthest = std::max(furthest, y());
        }
        EXPECT_LE(furthest, c.maxY);
        if (c.type == ScrollRect::MovementType::Clamped) {
            EXPECT_FLOAT_EQ(furthest, 800);
        } else {
            EXPECT_GT(furthest, 800) << "an elastic view overshoots";
        }
        EXPECT_NEAR(y(), 800, 0.5);
        EXPECT_EQ(scroll->velocity.y, 0);
    }
}

TEST_F(ScrollRectTest, ElasticReturnIsMonotonicWithoutOvershoot) {
    // Written straight to the transform with no velocity, so the spring alone moves the content.
    content->anchoredPosition.y = 900;  // 100 past the bottom
    float last = y();
    for (int i = 0; i < 60; i++) {
        Frames(1);
        EXPECT_LE(y(), last);
        EXPECT_GE(y(), 800);
        last = y();
    }
    EXPECT_NEAR(y(), 800, 0.5) << "back within a second for elasticity 0.1";
}

TEST_F(ScrollRectTest, DraggingFollowsTheFingerAndPastTheEndLessAndLess) {
    Down(center);
    Move(center + Vec2{0, 20});  // past the threshold: the drag starts here
    EXPECT_TRUE(scroll->isDragging());
    // The 20 px that started the drag are not made up: the finger is 120 px up, the content 100.
    Move(center + Vec2{0, 120});
    EXPECT_FLOAT_EQ(y(), 100) << "inside the range the content moves with the finger";

    scroll->SetVerticalNormalizedPosition(0);
    Up(center + Vec2{0, 120});
    Frames(30);
    Down(center);
    Move(center + Vec2{0, 20});
    // 100 * 0.55 / 400 is 0.1375, so the content shows about 48 px past the end, at y 848.
    Move(center + Vec2{0, 120});
    // 100 px past the end of a 400 px view shows as (1 - 1 / (1 + 100 * 0.55 / 400)) * 400.
    EXPECT_NEAR(y(), 800 + (1 - 1 / (1 + 100 * 0.55f / 400)) * 400, 0.01);
    Up(center + Vec2{0, 120});
    EXPECT_FALSE(scroll->isDragging());
    Frames(60);
    EXPECT_NEAR(y(), 800, 0.5);
}

TEST_F(ScrollRectTest, AFlingKeepsGoingAfterRelease) {
    scroll->SetVerticalNormalizedPosition(1);
    Down(center);
    for (int i = 1; i <= 6; i++) Move(center + Vec2{0, 20.0f * i});
    float released = y();
    Up(center + Vec2{0, 120});
    EXPECT_GT(scroll->velocity.y, 300) << "about 20 px a frame is 1200 px/s";
    Frames(10);
    EXPECT_GT(y(), released + 50);

    Down(center);
    EXPECT_EQ(scroll->velocity.y, 0) << "a touch stops it";
    Up(center);
}

TEST_F(ScrollRectTest, TheWheelScrollsTheViewUnderThePointer) {
    scroll->SetVerticalNormalizedPosition(0.5f);  // y 400
    scroll->scrollSensitivity = 2;
    EventSystem::Get().SendScroll(center, {0, -30});  // wheel towards the user: further down the list
    // 400 + 30 * 2 = 460: the delta is multiplied by the sensitivity and its sign is turned.
    EXPECT_FLOAT_EQ(y(), 460);
    EventSystem::Get().SendScroll({50, 50}, {0, -30});
    EXPECT_FLOAT_EQ(y(), 460) << "not over the view";
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Unclamped this would land at 460 - 2000 = -1540.
    EventSystem::Get().SendScroll(center, {0, 1000});
    EXPECT_FLOAT_EQ(y(), 0) << "clamped at the top";
}
