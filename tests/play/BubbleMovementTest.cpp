/*
 * Launches bubbles on a simulated board and checks where they go, how fast and what they touch, at
 * 60 frames a second. The fixture puts a shot under the launcher, tests add bubbles at free
 * positions or in rows, and Sync hands the positions to physics before the first cast. Single
 * casts, predicted aim lines and real flights are checked against the same wall and border
 * constants, and Fly records a flight so that it can be laid over its aim line. Boss-level mode
 * and the skill grade are global state, so they are set after any Fresh and reset afterwards.
 */
#include "BoardFixture.h"
#include "GameViewProbe.h"

#include "app/GameMain.h"
#include "core/MathHelper.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "events/BossChallengeActivity.h"
#include "play/BubbleMovement.h"
#include "play/Emitter.h"
#include "play/Vector2Ex.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using Color = BubbleModel::Color;
using Colors = BubbleModel::Colors;
using Power = Bubble::SuperPower;

// Radius of a bubble. A shot's centre stops this far from a wall: 5.382 - 0.468 = 4.914 at the
// sides and 8.2 - 0.468 = 7.732 under the top. Two touching bubbles lie 0.936 apart.
constexpr float kR = 0.468f;
constexpr float kWallX = 5.382f;            // inner faces of the side walls
constexpr float kTopY = 8.2f;               // lower face of the top border
constexpr float kBottomY = -9.6f;           // upper face of the bottom border
const eng::Vec2 kLauncher{0, -7.4f};        // where the head of the queue rests

::testing::AssertionResult Near(eng::Vec2 a, eng::Vec2 b, float tol = 1e-3f) {
    if ((a - b).Length() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

// ---------------------------------------------------------------- FullyBounce

TEST(Vector2ExTest, FullyBounceMirrorsIntoTheSurfaceAndPushesLeavingVelocitiesFurtherOut) {
    // The expected values fit v + 2|v.n|n with n scaled to unit length. Into the right wall, (1,
    // 1) with n = (-1, 0) has a normal part of size 1, giving (-1, 1). A velocity already leaving,
    // (-1, 1), gets the same push and becomes (-3, 1) instead of turning back.
    struct Case {
        const char* name;
        eng::Vec2 v, n, expected;
    } cases[] = {
        {"into the right wall", {1, 1}, {-1, 0}, {-1, 1}},
        {"into the left wall", {-3, 4}, {1, 0}, {3, 4}},
        {"normal not unit length", {1, 1}, {-5, 0}, {-1, 1}},
        {"head-on into the ceiling", {0, 5}, {0, -1}, {0, -5}},
        {"slanted surface", {1, 0}, {-1, 1}, {0, 1}},
        {"along the surface", {0, 2}, {-1, 0}, {0, 2}},
        {"already leaving: normal part tripled", {-1, 1}, {-1, 0}, {-3, 1}},
        {"already leaving the ceiling", {2, -1}, {0, -1}, {2, -3}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(Vector2Ex::FullyBounce(c.v, c.n), c.expected, 1e-5f)) << c.name;
}

// ---------------------------------------------------------------- board with a shot

class FlightTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        eng::PlayerPrefs::DeleteAll();
        AddSilentGameMain("flight test");
    }
    // The skill grade hook is a global that a test may have filled with a lambda, so it is emptied
    // before the board goes. The audio device is switched back on last, for the tests that follow.
    void TearDown() override {
        MathHelper::skillBubbleGrade = nullptr;
        BoardFixture::TearDown();
        eng::PlayerPrefs::DeleteAll();
        eng::Audio::SetDeviceEnabled(true);
    }

    /// An empty board again (one row of a table of cases).
    void Fresh() {
        // Runs the full fixture cycle, so pointers to bubbles of the previous row must not be used
        // afterwards. The skill grade hook is empty again too, and a row has to set it after this
        // call.
        TearDown();
        SetUp();
    }

    /// A launcher bubble at the head of the queue: under the launcher, collider off.
    Bubble* MakeShot(const Colors& colors, Power power = Power::None) {
        // The board link and the model are filled in before Build, which makes the bubble from
        // them. The world position is set after parenting, so the emitter's own place cannot shift
        // it.
        eng::GameObject* obj = Factory::Instance()->CreateBubble();
        Bubble* b = obj->GetComponent<Bubble>();
        b->gameView = view;
        b->bubbleModel.colors = colors;
        b->bubbleModel.superPower = int(power);
        b->Build(power);
        obj->SetParent(view->emitter()->gameObject(), false);
        obj->transform()->SetPosition({kLauncher.x, kLauncher.y, 0});
        // With the collider off, a cast that starts at the launcher does not meet the shot itself.
        // ShootBubble turns it on again for a plain shot.
        b->collider()->SetEnabled(false);
        return b;
    }
    /// A board bubble at a free world position (casts see colliders, not cells).
    Bubble* At(eng::Vec2 p, const Colors& colors = {Color::Blue}) {
        Bubble* b = MakeBubble(colors);
        b->gameObject()->SetParent(view->bubblesContainer(), false);
        b->transform()->SetPosition({p.x, p.y, 0});
        return b;
    }
    static BubbleMovement* Mover(Bubble* b) { return b->gameObject()->GetComponent<BubbleMovement>(); }
    // Needed after the last SetPosition and before the first cast: PredictPath and NormalShootStep
    // are called before a frame has run and would otherwise work with old collider positions.
    static void Sync() { eng::Physics2D::SyncTransforms(); }

    /// What a flight did, frame by frame, until it stopped.
    struct Flight {
        std::vector<eng::Vec3> destinations;  // each segment's planned end, in order
        std::vector<float> speeds;            // and its speed
        std::vector<eng::Vec2> positions;     // the shot at the end of every frame
        int frames = 0;
        bool stopped = false;
    };
    // Launches the shot and steps one frame at a time. The shot may be destroyed when it lands, so
    // it is held through a Ref, which then turns false and ends the loop; that counts as stopped.
    // The limit of 600 frames is ten seconds, so a flight that does not end fails its test instead
    // of hanging.
    Flight Fly(Bubble* shot, eng::Vec2 dir, int maxFrames = 600) {
        Flight f;
        eng::Ref<BubbleMovement> m(Mover(shot));
        m->ShootBubble(dir);
        // A segment is told from the one before by its destination, so a change of speed on the
        // way to the same end adds no entry, and speeds keeps the value first seen.
        auto note = [&] {
            const auto& a = m->segmentArgs;
            if (f.destinations.empty() || !(a.destination == f.destinations.back())) {
                f.destinations.push_back(a.destination);
                f.speeds.push_back(a.speed);
            }
        };
        note();
        while (m && m->isFlying() && f.frames < maxFrames) {
            Frames(1);
            f.frames++;
            if (!m) break;
            f.positions.push_back(m->transform()->position().xy());
            if (m->isFlying()) note();
        }
        f.stopped = !m || !m->isFlying();
        return f;
    }
    static std::vector<std::string> FlightSounds() {
        std::vector<std::string> out;
        for (const auto& s : eng::AudioRecorder::sounds())
            if (s.name == "shoot" || s.name == "rebound") out.push_back(s.name);
        return out;
    }
    static float PathLength(const std::vector<eng::Vec3>& pts) {
        float len = 0;
        for (size_t i = 1; i < pts.size(); i++) len += (pts[i].xy() - pts[i - 1].xy()).Length();
        return len;
    }
};

// ---------------------------------------------------------------- one step of the casts

TEST_F(FlightTest, OneStepPicksItsContactByTheThinCastAndRestsByTheFullSize) {
    enum Expect { Target, LeftWall, RightWall, Top };
    // In the first row the edges of the front bubbles lie 1.6 - 0.936 = 0.664 apart, less than a
    // shot's width of 0.936, yet the contact is the bubble behind and the shot rests at y = 3 -
    // 0.936 = 2.064. In the second, 0.7 off the line is under 0.936, so the rest point is 2 -
    // sqrt(0.876 - 0.49), about 1.379.
    struct Case {
        const char* name;
        std::vector<eng::Vec2> bubbles;  // the last one is the target
        eng::Vec2 dir;
        Expect expect;
        eng::Vec2 stepEnd;
    } cases[] = {
        {"gap of 0.664 between two bubbles: stops at the bubble behind",
         {{-0.8f, 0}, {0.8f, 0}, {0, 3}}, {0, 1}, Target, {0, 3 - 2 * kR}},
        {"thin cast misses, the full-size cast grazes a bubble 0.7 off the line",
         {{0.7f, 2}}, {0, 1}, Target, {0, 2 - std::sqrt(4 * kR * kR - 0.49f)}},
        {"the thin cast finds a bubble but the wall comes first for the full size",
         {{-(kWallX - kR), 3.528f}}, {-1, 2}, LeftWall, {-(kWallX - kR), kLauncher.y + 2 * (kWallX - kR)}},
        {"the full size meets a bubble just before the wall, though its thin contact lies past it",
         {{-4.690f, 3.099f}}, {-1, 2}, Target, {-4.784f, 2.167f}},
        {"wall to the right", {}, {1, 1}, RightWall, {kWallX - kR, kLauncher.y + (kWallX - kR)}},
        {"nothing in the path: the top border", {}, {0, 1}, Top, {0, kTopY - kR}},
    };
    // In the left-wall row the shot meets the wall at y = -7.4 + 2 * 4.914 = 2.428, where the
    // bubble at y = 3.528 is still 1.1 away, more than the touching distance of 0.936. In the row
    // after it, the shot touches the bubble at x = -4.784, which is 0.13 before the wall stop at
    // -4.914.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        std::vector<Bubble*> placed;
        for (eng::Vec2 p : c.bubbles) placed.push_back(At(p));
        Bubble* shot = MakeShot({Color::Red});
        Sync();

        eng::Vec2 end;
        eng::RaycastHit2D hit = Mover(shot)->NormalShootStep(kLauncher, c.dir, end);
        ASSERT_TRUE(hit);
        switch (c.expect) {
            case Target: EXPECT_EQ(hit.collider.get(), placed.back()->collider()); break;
            case LeftWall: EXPECT_EQ(hit.collider->gameObject()->name, "LeftWall"); break;
            case RightWall: EXPECT_EQ(hit.collider->gameObject()->name, "RightWall"); break;
            case Top: EXPECT_EQ(hit.collider->gameObject()->name, "TopBorder"); break;
        }
        EXPECT_TRUE(Near(end, c.stepEnd));
    }
}

TEST_F(FlightTest, TheBottomBorderTakesAShotGoingDown) {
    Bubble* shot = MakeShot({Color::Red});
    Sync();
    eng::Vec2 end;
    eng::RaycastHit2D hit = Mover(shot)->NormalShootStep(kLauncher, {0, -1}, end);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, "BottomCollectBorder");
    EXPECT_TRUE(Near(end, {0, kBottomY + kR}));
}

// ---------------------------------------------------------------- flights and their aim lines

// (1, 0.8) from the launcher meets the right wall, then the left, then the top line; (0.25, 1) goes
// straight up to the top line; rows filled from the top stop both earlier.
TEST_F(FlightTest, TheFlightFollowsItsAimLineAtSpeed30WithOneReboundPerBounce) {
    // In the first row the path turns at (4.914, -3.469) and (-4.914, 4.394) and then meets the
    // top line at y = 7.732, so it has two bounces and its aim line has four points.
    struct Case {
        const char* name;
        eng::Vec2 dir;
        int filledRows;
        int bounces;
        bool endsAtTop;
    } cases[] = {
        {"two bounces to the empty top line", {1, 0.8f}, 0, 2, true},
        {"two bounces into the board", {1, 0.8f}, 2, 2, false},
        {"no bounce to the empty top line", {0.25f, 1}, 0, 0, true},
        {"no bounce into the board", {0.25f, 1}, 4, 0, false},
        {"one bounce into the board", {-1, 1.1f}, 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Fill(c.filledRows);
        Bubble* shot = MakeShot({Color::Red});
        Sync();

        const std::vector<eng::Vec3> aim = Mover(shot)->PredictPath(c.dir);
        ASSERT_EQ(aim.size(), size_t(c.bounces + 2)) << "start, one point per bounce, the stop";
        EXPECT_TRUE(Near(aim.front().xy(), kLauncher));
        for (size_t i = 1; i + 1 < aim.size(); i++)
            EXPECT_NEAR(std::fabs(aim[i].x), kWallX - kR, 1e-3) << "bounce " << i << " touches a wall";
        // A stop below 6.732 leaves a clear unit to the top line's 7.732, which shows that a
        // bubble and not the border ended the path.
        if (c.endsAtTop)
            EXPECT_NEAR(aim.back().y, kTopY - kR, 1e-3);
        else
            EXPECT_LT(aim.back().y, kTopY - kR - 1.0f);

        Flight f = Fly(shot, c.dir);
        ASSERT_TRUE(f.stopped);
        ASSERT_EQ(f.destinations.size(), aim.size() - 1) << "one segment per leg of the aim line";
        for (size_t i = 0; i < f.destinations.size(); i++) {
            EXPECT_TRUE(Near(f.destinations[i].xy(), aim[i + 1].xy())) << "segment " << i;
            EXPECT_EQ(f.speeds[i], BubbleMovement::SHOOTING_VELOCITY) << "segment " << i;
        }
        // The tolerance of 1e-4 demands a frame that ends on the bounce point itself. A flight
        // that carried leftover distance round the corner, at half a unit a frame, would usually
        // jump past it.
        for (size_t i = 1; i + 1 < aim.size(); i++) {
            bool visited = false;
            for (eng::Vec2 p : f.positions) visited = visited || Near(p, aim[i].xy(), 1e-4f);
            EXPECT_TRUE(visited) << "the shot rests on bounce point " << i << " for a frame";
        }
        // Each leg takes length / 30; a new leg begins on the frame after the last one ended.
        const float expectedFrames = PathLength(aim) / BubbleMovement::SHOOTING_VELOCITY * 60;
        // In the first row the length is about 24.22, and 24.22 / 30 * 60 gives some 48 frames.
        // The tolerance grows with the number of aim points, here to 5, since a leg may lose part
        // of a frame at its end.
        EXPECT_NEAR(float(f.frames), expectedFrames, float(aim.size()) + 1);

        std::vector<std::string> sounds{"shoot"};
        for (int i = 0; i < c.bounces; i++) sounds.push_back("rebound");
        EXPECT_EQ(FlightSounds(), sounds);
        eng::AudioRecorder::Reset();
    }
}

TEST_F(FlightTest, APlainShotFliesAsATriggerOnAKinematicContinuousBodyWithItsColourTrail) {
    Bubble* shot = MakeShot({Color::Green, Color::Purple});
    Sync();
    Mover(shot)->ShootBubble({0, 1});
    auto* body = shot->gameObject()->GetComponent<eng::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType(), eng::RigidbodyType2D::Kinematic);
    EXPECT_EQ(body->collisionDetectionMode(), eng::CollisionDetectionMode2D::Continuous);
    // MakeShot switched the collider off, so finding it on shows that the launch did it. As a
    // trigger it reports contacts without being pushed by them, and the path stays the one planned
    // by the casts.
    EXPECT_TRUE(shot->collider()->enabled());
    EXPECT_TRUE(shot->collider()->isTrigger());

    eng::GameObject* trail = Mover(shot)->_trail.get();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->parent(), shot->gameObject());
    for (const char* part : {"Blue", "Green", "Red", "Yellow", "Purple", "Orange", "Fire"}) {
        eng::GameObject* child = trail->Find(part);
        ASSERT_NE(child, nullptr) << part;
        const bool lit = std::string(part) == "Green" || std::string(part) == "Purple";
        EXPECT_EQ(child->activeSelf(), lit) << part;
    }
}

TEST_F(FlightTest, APowerShotFliesWithoutBodyOrTrailUnlessABossLevelRuns) {
    struct Case {
        bool bossLevel;
        bool body;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bossLevel ? "boss level" : "plain level");
        BossChallengeActivity::Instance()->SetIsBossLevel(c.bossLevel);
        Bubble* shot = MakeShot({Color::Red}, Power::Bomb);
        Sync();
        Mover(shot)->ShootBubble({0, 1});
        EXPECT_EQ(shot->gameObject()->GetComponent<eng::Rigidbody2D>() != nullptr, c.body);
        EXPECT_EQ(Mover(shot)->_trail.get(), nullptr);
        // The board is kept between the two rows, so the flying shot is removed and a frame is run
        // to let the destruction take effect.
        eng::GameObject::Destroy(shot->gameObject());
        Frames(1);
    }
    BossChallengeActivity::Instance()->SetIsBossLevel(false);
}

TEST_F(FlightTest, TheShotDrawsAtTheBoardsOrderATenthOfASecondAfterTheLaunch) {
    Bubble* shot = MakeShot({Color::Red});
    auto* group = shot->gameObject()->GetComponent<eng::SortingGroup>();
    ASSERT_NE(group, nullptr);
    // A value to tell whether the delayed change has come. Five frames are 0.083 s, still before
    // the tenth of a second, and seven are 0.117 s, after it.
    group->sortingOrder = -5;
    Sync();
    Mover(shot)->ShootBubble({0, 1});
    Frames(5);
    EXPECT_EQ(group->sortingOrder, -5);
    Frames(2);
    EXPECT_EQ(group->sortingOrder, GameView::BUBBLE_SORTING_ORDER);
}

TEST_F(FlightTest, ABeamsAimLineIsOneStraightLineToTheFarthestContact) {
    Fill(4);
    Bubble* shot = MakeShot({Color::Red}, Power::Beam);
    Sync();
    const eng::Vec2 dir{0.2f, 1};
    const std::vector<eng::Vec3> aim = Mover(shot)->PredictPath(dir);
    ASSERT_EQ(aim.size(), 2u);
    // Through the four rows to the top border: x follows the line, y rests under the border.
    EXPECT_NEAR(aim[1].y, kTopY - kR, 1e-3);
    // The four filled rows do not shorten the line. With a climb of 7.732 + 7.4 = 15.132 and a
    // sideways slope of 0.2, the end lies at about x = 3.026.
    EXPECT_NEAR(aim[1].x, kLauncher.x + (aim[1].y - kLauncher.y) * dir.x / dir.y, 1e-3);
    EXPECT_EQ(aim[1].z, 0);
}

TEST_F(FlightTest, AShotAimedDownLeavesThroughTheBottomBorder) {
    Bubble* shot = MakeShot({Color::Red});
    // Held as a Ref because the plain pointer cannot be used once the flight has removed the
    // object.
    eng::Ref<eng::GameObject> obj(shot->gameObject());
    Sync();
    Flight f = Fly(shot, {0, -1});
    ASSERT_TRUE(f.stopped);
    ASSERT_EQ(f.destinations.size(), 1u);
    EXPECT_TRUE(Near(f.destinations[0].xy(), {0, kBottomY + kR}));
    Frames(1);
    EXPECT_FALSE(obj) << "the shot left without landing";
}

// ---------------------------------------------------------------- trigger contacts

// A sentry bubble right of the path: its trigger (radius 1.404) reaches over the line x = 0.
TEST_F(FlightTest, ASentrySlowsOnlyAPlainShotOfItsColour) {
    // With the sentry 1.2 to the right, the shot enters its trigger where the centres are 1.404 +
    // 0.468 = 1.872 apart, at y = -2 - 1.437 = -3.437. That is 3.963 above the launcher, about 8
    // frames at half a unit each, so 12 frames are enough for the contact to have happened.
    struct Case {
        const char* name;
        Colors shotColors;
        Power power;
        bool bossLevel;
        float speed;
    } cases[] = {
        {"its colour", {Color::Red}, Power::None, false, BubbleMovement::SLOW_VELOCITY},
        {"a two-colour shot holding its colour", {Color::Blue, Color::Red}, Power::None, false,
         BubbleMovement::SLOW_VELOCITY},
        {"another colour", {Color::Blue}, Power::None, false, BubbleMovement::SHOOTING_VELOCITY},
        {"a power shot of its colour (with a body in a boss level)", {Color::Red}, Power::Bomb, true,
         BubbleMovement::SHOOTING_VELOCITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        BossChallengeActivity::Instance()->SetIsBossLevel(c.bossLevel);
        Bubble* sentry = MakeBubble({});
        sentry->bubbleModel.sentryColor = Color::Red;
        ASSERT_TRUE(sentry->AddObstacle(BubbleModel::SpecialEffectType::Sentry));
        sentry->gameObject()->SetParent(view->bubblesContainer(), false);
        sentry->transform()->SetPosition({1.2f, -2.0f, 0});
        Bubble* shot = MakeShot(c.shotColors, c.power);
        Sync();

        Mover(shot)->ShootBubble({0, 1});
        Frames(12);  // the shot has passed y = -2 by now
        EXPECT_EQ(Mover(shot)->segmentArgs.speed, c.speed);
        EXPECT_TRUE(Mover(shot)->isFlying());
        EXPECT_TRUE(Near(Mover(shot)->segmentArgs.destination.xy(), {0, kTopY - kR})) << "same destination";
        BossChallengeActivity::Instance()->SetIsBossLevel(false);
    }
}

TEST_F(FlightTest, TouchingTheBossStopsTheShotWhereItIsWhateverItsPower) {
    for (Power power : {Power::None, Power::Bomb}) {
        SCOPED_TRACE(int(power));
        Fresh();
        eng::Log::ResetCounts();
        BossChallengeActivity::Instance()->SetIsBossLevel(true);
        Bubble* boss = MakeBubble({});
        ASSERT_TRUE(boss->AddObstacle(BubbleModel::SpecialEffectType::Boss));
        boss->gameObject()->SetParent(view->bubblesContainer(), false);
        boss->transform()->SetPosition({0.3f, 0, 0});
        boss->collider()->SetEnabled(false);  // the boss's bubble collider is off outside a beam
        Bubble* shot = MakeShot({Color::Red}, power);
        Sync();

        eng::Ref<BubbleMovement> m(Mover(shot));
        m->ShootBubble({0, 1});
        int frames = 0;
        // The boss is reached when the centres are 1.068 apart. With the boss 0.3 to the side that
        // is at y = -1.025, after about 13 frames at full speed. A flight to the top border would
        // take some 31 frames and also fit into the limit, so the log lines and the final position
        // tell the two endings apart.
        while (m && m->isFlying() && frames < 60) {
            Frames(1);
            frames++;
        }
        ASSERT_LT(frames, 60);
        EXPECT_TRUE(eng::Log::Contains("BossObstacle"));
        EXPECT_TRUE(eng::Log::Contains("stopEnd false")) << "the stop is told the flight was cut short";
        EXPECT_TRUE(GameViewProbe::bossHitFlag(*view));
        // Stopped inside the boss's reach (0.6 + 0.468), far short of the top border it was heading for.
        if (m) {
            EXPECT_LT(m->transform()->position().y, 0.0f);
            EXPECT_FALSE(eng::Tween::IsRunning(m->segmentTween()));
        }
        BossChallengeActivity::Instance()->SetIsBossLevel(false);
    }
}

// ---------------------------------------------------------------- black hole

TEST_F(FlightTest, ABlackHoleGrowsByItsGradeWithinOneSecond) {
    struct Case {
        int grade;
        float scale;
    } cases[] = {{1, 1.056f}, {2, 1.5f}, {3, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        Fresh();
        const int grade = c.grade;
        // Set after Fresh, which empties the hook. The grade is copied into the lambda because the
        // hook stays in place beyond this turn of the loop, until the next TearDown.
        MathHelper::skillBubbleGrade = [grade](int type) { return type == 2 ? grade : 0; };
        Bubble* shot = MakeShot({Color::Red}, Power::BlackHole);
        ASSERT_NE(shot->renderObject(), nullptr);
        Sync();
        // Shallow enough to bounce for well over a second.
        Mover(shot)->ShootBubble({1, 0.1f});
        Frames(30);
        const float half = shot->renderObject()->transform()->localScale().x;
        EXPECT_NEAR(half, (Emitter::big.x + c.scale) / 2, 0.02f) << "half way after 0.5 s";
        // Together 62 frames, just past one second. At 30 units a second they cover about 31
        // units, of which some 3 are upward, so the shot is still far below the top line.
        Frames(32);
        ASSERT_TRUE(Mover(shot)->isFlying());
        EXPECT_FLOAT_EQ(shot->renderObject()->transform()->localScale().x, c.scale);
    }
}

// ---------------------------------------------------------------- scripted moves

TEST_F(FlightTest, AFireBubbleSlidesOntoItsTargetTakesItsCellAndDropsItsTrail) {
    Bubble* target = Place(2, 3, {Color::Blue});
    Bubble* fire = MakeBubble({Color::Red});
    fire->bubbleModel.specialEffectTypes = {BubbleModel::SpecialEffectType::Fire};
    fire->gameObject()->SetParent(view->bubblesContainer(), false);
    fire->transform()->SetPosition({0, -7.4f, 0});
    eng::Ref<eng::GameObject> targetObj(target->gameObject());

    Mover(fire)->MoveToBubble(target);
    eng::Ref<eng::GameObject> trail(Mover(fire)->_trail.get());
    ASSERT_TRUE(trail);
    EXPECT_TRUE(trail->Find("Red")->activeSelf());
    EXPECT_TRUE(trail->Find("Fire")->activeSelf());

    // 89 and 91 frames are 1.483 s and 1.517 s, on either side of the 1.5 s the slide takes. Until
    // it ends, the cell still belongs to the target.
    Frames(89);
    EXPECT_EQ(view->GetBubbleAtCell(2, 3), target) << "still sliding at 1.48 s";
    Frames(2);
    EXPECT_EQ(view->GetBubbleAtCell(2, 3), fire);
    EXPECT_TRUE(Near(fire->transform()->position().xy(), view->GetCellCenterWorldPosition(2, 3)));
    EXPECT_FALSE(targetObj);
    EXPECT_TRUE(trail) << "the trail stays 0.2 s";
    Frames(13);
    EXPECT_FALSE(trail);
}

TEST_F(FlightTest, OnABossBoardABubbleSlidesIntoItsCellWithinSevenTenthsOfASecond) {
    Bubble* b = MakeBubble({Color::Blue});
    b->gameObject()->SetParent(view->bubblesContainer(), false);
    b->transform()->SetPosition({0, 0, 0});
    const eng::Vec2 cell = view->GetCellCenterWorldPosition(3, 4);
    // The target is passed with z = 5 and the bubble still ends at local z = 0, so the depth of
    // the given point is not taken over. The 43 frames below are 0.717 s, just past the allowed
    // time.
    Mover(b)->MoveToCellPos({cell.x, cell.y, 5});
    EXPECT_TRUE(Near(b->transform()->position().xy(), {0, 0})) << "not moved for good at the start";
    Frames(43);
    EXPECT_TRUE(Near(b->transform()->position().xy(), cell));
    EXPECT_EQ(b->transform()->localPosition().z, 0);
}

}  // namespace
