/*
 * Drives a placed bubble's ripple and two drop motions frame by frame and compares positions and
 * flags with worked-out values. AddForce only schedules a push; the next frame starts the ripple,
 * which carries the bubble 0.2 out and back within 0.2 s. The ripple tests therefore alternate
 * pushes with Frames calls and measure against the local position recorded before the first push.
 * The drop tests add a component to an object and count frames until it has sunk, fallen or gone.
 */
#include "BoardFixture.h"

#include "core/RandomUtils.h"
#include "engine/physics/Rigidbody2D.h"
#include "play/BubbleDropMove.h"
#include "play/DropEffector.h"
#include "play/RippleEffector.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace eng {
static void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace eng

namespace {

using Color = BubbleModel::Color;

// A board bubble in its cell, and its ripple.
class RippleTest : public BoardFixture {
protected:
    Bubble* bubble = nullptr;
    RippleEffector* ripple = nullptr;
    eng::Vec3 start;

    void SetUp() override {
        BoardFixture::SetUp();
        bubble = Place(3, 4, {Color::Green});
        ripple = bubble->gameObject()->GetComponent<RippleEffector>();
        ASSERT_NE(ripple, nullptr) << "the bubble template carries the ripple";
        start = bubble->transform()->localPosition();
    }

    eng::Vec3 Offset() const { return bubble->transform()->localPosition() - start; }

    /// Runs frames until the ripple has come back, and returns the largest offset seen on the way.
    eng::Vec3 RunRipple(int maxFrames = 40) {
        eng::Vec3 widest{};
        for (int i = 0; i < maxFrames; i++) {
            Frames(1);
            if (Offset().Length() > widest.Length()) widest = Offset();
            // Both flags are needed: a scheduled push that has not started yet has isRunning
            // false, so that flag alone could end the loop before the ripple began.
            if (!ripple->isRunning && !ripple->_hasSchedule) break;
        }
        return widest;
    }
};

TEST_F(RippleTest, PushesOfOneFrameAreSummedIntoOneRippleOfFixedLength) {
    struct Case {
        const char* name;
        std::vector<eng::Vec2> pushes;
        eng::Vec2 direction;  // unit direction of the summed push; zero for pushes that cancel
    } cases[] = {
        {"one push", {{1, 0}}, {1, 0}},
        {"two pushes at right angles", {{0.936f, 0}, {0, 0.936f}}, {std::sqrt(0.5f), std::sqrt(0.5f)}},
        {"a long and a short push", {{-2, 0}, {0, 0.5f}}, eng::Vec2{-2, 0.5f}.Normalized()},
        {"pushes that cancel", {{1, 0}, {-1, 0}}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (eng::Vec2 p : c.pushes) ripple->AddForce(p);
        EXPECT_TRUE(ripple->_hasSchedule);
        EXPECT_FALSE(ripple->isRunning) << "waits for the end of the frame";
        Frames(1);
        EXPECT_TRUE(ripple->isRunning);
        // The sum is cleared as the ripple starts; a remainder would bend the direction of the
        // next case, which uses the same bubble.
        EXPECT_EQ(ripple->_force.x, 0);
        EXPECT_EQ(ripple->_force.y, 0);

        // Out in 0.1 s: the far point is exactly the push direction times 0.2.
        Frames(6);
        // Six frames are 0.1 s at 60 frames a second, the turning point. For {-2, 0.5} the length
        // is 2.06, so the offset is about (-0.194, 0.049).
        const eng::Vec2 far = Offset().xy();
        EXPECT_NEAR(far.x, c.direction.x * RippleEffector::OFFSET_DISTANCE, 1e-5);
        EXPECT_NEAR(far.y, c.direction.y * RippleEffector::OFFSET_DISTANCE, 1e-5);
        EXPECT_TRUE(ripple->isRunning) << "rippling for the whole 0.2 s even with a zero offset";

        RunRipple();
        EXPECT_FALSE(ripple->isRunning);
        EXPECT_EQ(bubble->transform()->localPosition(), start) << "back exactly where it started";
    }
}

TEST_F(RippleTest, APushDuringARippleIsLostAndTheNextOneStartsANewRipple) {
    ripple->AddForce({1, 0});
    Frames(3);
    ASSERT_TRUE(ripple->isRunning);
    // This push is at right angles to the running one, so any y offset could come only from it.
    ripple->AddForce({0, 5});
    EXPECT_FALSE(ripple->_hasSchedule);
    EXPECT_EQ(ripple->_force.y, 0);

    eng::Vec3 widest = RunRipple();
    EXPECT_NEAR(widest.y, 0, 1e-6) << "the lost push never moved the bubble";
    // A late second ripple would still be on its way back after ten frames and so would show as an
    // offset.
    Frames(10);
    EXPECT_EQ(bubble->transform()->localPosition(), start) << "no second ripple followed";

    ripple->AddForce({0, 5});
    widest = RunRipple();
    EXPECT_NEAR(widest.x, 0, 1e-6);
    EXPECT_NEAR(widest.y, RippleEffector::OFFSET_DISTANCE, 1e-5);
    EXPECT_EQ(bubble->transform()->localPosition(), start);
}

TEST_F(RippleTest, ManyRipplesNeverCreepOffTheirCells) {
    const eng::Vec2 pushes[] = {{0.3f, 0.7f}, {-1, 0.2f}, {0.11f, -0.93f}, {0.936f, 0.468f}, {-0.2f, -0.9f}};
    MoveBoard({-5.382f, 23.77f, 0});
    std::vector<Bubble*> bubbles;
    std::vector<eng::Vec3> starts;
    for (int row : {0, 7, 13, 28})
        for (int col : {0, 3, 10}) {
            bubbles.push_back(Place(row, col, {Color::Red}));
            starts.push_back(bubbles.back()->transform()->localPosition());
        }
    for (int i = 0; i < 25; i++) {
        for (size_t b = 0; b < bubbles.size(); b++)
            bubbles[b]->gameObject()->GetComponent<RippleEffector>()->AddForce(pushes[(i + b) % 5]);
        // One frame starts the ripple and twelve run it, so 14 let it finish; a push during a
        // running ripple would be lost.
        Frames(14);
    }
    for (size_t b = 0; b < bubbles.size(); b++) EXPECT_EQ(bubbles[b]->transform()->localPosition(), starts[b]) << b;
}

// ---------------------------------------------------------------- drop motion

class DropMotionTest : public BoardFixture {};

TEST_F(DropMotionTest, ASinkingObjectStepsDownByOneFixedAmountPerPhysicsStep) {
    // A fixed seed makes the twenty random speeds the same on every run.
    RandomUtils::Seed(7);
    std::vector<float> steps;
    for (int i = 0; i < 20; i++) {
        eng::GameObject* obj = eng::GameObject::Create("sinker");
        auto* sink = obj->AddComponent<BubbleDropMove>();
        EXPECT_EQ(sink->speed.x, 0);
        EXPECT_EQ(sink->speed.z, 0);
        EXPECT_GE(-sink->speed.y, BubbleDropMove::kMinStep);
        EXPECT_LE(-sink->speed.y, BubbleDropMove::kMaxStep);
        steps.push_back(sink->speed.y);
        Frames(6);
        EXPECT_NEAR(obj->transform()->localPosition().y, 6 * sink->speed.y, 1e-4) << "one step per physics step";
        eng::GameObject::Destroy(obj);
    }
    std::sort(steps.begin(), steps.end());
    // After sorting, a strict difference between first and last proves that at least two draws
    // differ.
    EXPECT_LT(steps.front(), steps.back()) << "each object draws its own speed";
}

TEST_F(DropMotionTest, AScatteredBubbleGetsABodyAndGoesFourSecondsLater) {
    Bubble* b = Place(0, 0, {Color::Red});
    auto* drop = b->gameObject()->AddComponent<DropEffector>();
    EXPECT_EQ(drop->_bubble, b);
    EXPECT_FALSE(drop->_renderers.empty());
    // The Ref turns false once the object is destroyed, whereas the raw pointer b would dangle.
    eng::Ref<eng::GameObject> obj(b->gameObject());
    const float y0 = b->transform()->position().y;

    drop->Drop();
    auto* body = b->gameObject()->GetComponent<eng::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType(), eng::RigidbodyType2D::Dynamic);
    Frames(60);
    EXPECT_LT(b->transform()->position().y, y0) << "falls";
    // 60 + 178 = 238 frames are 3.97 s; the four after them reach 242, or 4.03 s.
    Frames(178);
    EXPECT_TRUE(obj) << "alive just before 4 s";
    Frames(4);
    EXPECT_FALSE(obj);
}

}  // namespace
