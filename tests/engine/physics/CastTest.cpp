/*
 * Checks the circle casts, ray casts and overlap queries of Physics2D against small worlds whose
 * answers follow from plain geometry. Many casts are rows of a table: one parameterised test
 * builds a row's shapes with Make, runs a single cast and passes the result to a shared checker.
 * The later tests build their own worlds for bad input, starting overlaps, and colliders that are
 * destroyed or toggled. Queries run straight after Make with no frame between, so new colliders
 * must be visible to them at once.
 */
#include "engine/core/Log.h"
#include "PhysicsFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

using namespace eng;
using namespace physics_test;

namespace {

// Marks an expected point that was not given, and also serves as bad input to the casts.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Expect {
    std::string name;
    float distance;
    Vec2 normal;
    Vec2 point{kNaN, kNaN};  // checked when given
};

// Rows name only the fields they vary and take defaults for the rest. Designated initialisers must
// follow declaration order, so reordering fields here can stop the table from compiling.
struct CastCase {
    std::string label{};
    std::vector<Shape> shapes{};
    Vec2 origin{};
    float radius;
    Vec2 direction;
    float distance = Physics2D::kUnlimited;
    uint32_t mask = Physics2D::kAllLayers;
    bool all = false;           // CircleCastAll instead of CircleCast
    bool hitTriggers = true;
    std::vector<Expect> hits{};  // nearest first; empty: no hit
};

// Sets one bit per layer: Mask({kBubbles}) is 1 << 8 = 256. Layers must lie in 0 to 31.
uint32_t Mask(std::initializer_list<int> layers) {
    uint32_t m = 0;
    for (int l : layers) m |= 1u << l;
    return m;
}

// Two bubbles leave a gap 0.28 wide (wider than a thin cast, narrower than a full one); one more sits behind.
const std::vector<Shape> kGap = {
    {.name = "GapLeft", .position = {-0.45f, 3}, .layer = kBubbles},
    {.name = "GapRight", .position = {0.47f, 3}, .layer = kBubbles},
    {.name = "Back", .position = {0, 5}, .layer = kBubbles},
};
// A side wall (face at x = 1) and a bubble whose full-size contact lies beyond the wall's.
const std::vector<Shape> kWall = {
    {.name = "Side", .position = {0.62f, 2.9f}, .layer = kBubbles},
    {.name = "Wall", .kind = Shape::Box, .position = {1.5f, 5}, .size = {1, 20}, .layer = kBounds},
};
const Vec2 kUp{0, 1};
// Not a unit vector: its length is sqrt(10), about 3.162. A cast of radius 0.32 meets the wall
// when its centre reaches x = 1 - 0.32 = 0.68, so the distance is 0.68 * 3.162 = 2.150, at height
// 3 * 0.68 = 2.04.
const Vec2 kWallDir{1, 3};

// Works on a copy, so kGap stays unchanged for the other rows. A name that matches no shape sets
// nothing and raises no error.
std::vector<Shape> With(std::vector<Shape> shapes, const std::string& name, bool Shape::*flag) {
    for (auto& s : shapes)
        if (s.name == name) s.*flag = true;
    return shapes;
}

const CastCase kCases[] = {
    {.label = "ThinCastThreadsTheGap", .shapes = kGap, .radius = 0.1f, .direction = kUp,
     .hits = {{"Back", 5 - 0.32f - 0.1f, {0, -1}, {0, 4.68f}}}},
    {.label = "FullCastStopsAtTheNearerGrazedBubble", .shapes = kGap, .radius = 0.32f, .direction = kUp,
     .hits = {{"GapLeft", 2.5449176f, {0.703125f, -0.7110663f}, {-0.45f + 0.32f * 0.703125f, 3 - 0.32f * 0.7110663f}}}},
    {.label = "CastAllIsNearestFirst", .shapes = kGap, .radius = 0.32f, .direction = kUp, .all = true,
     .hits = {{"GapLeft", 2.5449176f, {0.703125f, -0.7110663f}},
              {"GapRight", 2.5656039f, {-0.734375f, -0.6787440f}},
              {"Back", 5 - 0.64f, {0, -1}}}},
    {.label = "WallNearerThanBubbleComesFirst", .shapes = kWall, .radius = 0.32f, .direction = kWallDir, .all = true,
     .hits = {{"Wall", 2.1503488f, {-1, 0}, {1, 2.04f}}, {"Side", 2.3982073f, {0.2162183f, -0.9763450f}}}},
    {.label = "ThinCastFindsTheBubbleBehindTheWallsReach", .shapes = kWall, .radius = 0.1f, .direction = kWallDir,
     .mask = Mask({kBubbles}), .hits = {{"Side", 2.6860149f, {0.5461726f, -0.8376727f}}}},
    {.label = "MaskOfBoundsOnlySeesTheWall", .shapes = kWall, .radius = 0.32f, .direction = kWallDir,
     .mask = Mask({kBounds}), .hits = {{"Wall", 2.1503488f, {-1, 0}}}},
    {.label = "MaskOfBubblesOnlySkipsTheWall", .shapes = kWall, .radius = 0.32f, .direction = kWallDir,
     .mask = Mask({kBubbles}), .hits = {{"Side", 2.3982073f, {0.2162183f, -0.9763450f}}}},
    {.label = "MaskOfAnotherLayerSeesNothing", .shapes = kGap, .radius = 0.32f, .direction = kUp, .mask = Mask({kBounds})},
    {.label = "StartInsideABubbleHitsAtZero",
     .shapes = {{.name = "Under", .position = {0, 0.2f}, .layer = kBubbles}, {.name = "Far", .position = {0, 4}, .layer = kBubbles}},
     .radius = 0.1f, .direction = kUp, .all = true,
     .hits = {{"Under", 0, {0, -1}, {0, 0.2f - 0.32f}}, {"Far", 4 - 0.42f, {0, -1}}}},
    {.label = "StartInsideABoxPointsAwayFromItsCentre",
     .shapes = {{.name = "Block", .kind = Shape::Box, .position = {-0.2f, 0}, .size = {2, 2}}},
     .radius = 0.1f, .direction = kUp, .hits = {{"Block", 0, {1, 0}, {0, 0}}}},
    // A shot that came to rest against a bubble and a wall can leave both (the bounce after a wall contact).
    {.label = "TouchingAndLeavingIsNoHit",
     .shapes = {{.name = "Rest", .position = {0, 0.64f}}, {.name = "Wall", .kind = Shape::Box, .position = {-1.32f, 0}, .size = {2, 4}}},
     .radius = 0.32f, .direction = {1, -1}},
    {.label = "TouchingAndEnteringHitsAtZero",
     .shapes = {{.name = "Wall", .kind = Shape::Box, .position = {-1.32f, 0}, .size = {2, 4}}},
     .radius = 0.32f, .direction = {-1, 1}, .hits = {{"Wall", 0, {1, 0}, {-0.32f, 0}}}},
    {.label = "SwitchedOffColliderIsNotHit", .shapes = With(kGap, "Back", &Shape::switchedOff), .radius = 0.1f, .direction = kUp},
    {.label = "InactiveObjectIsNotHit", .shapes = With(kGap, "Back", &Shape::inactive), .radius = 0.1f, .direction = kUp},
    {.label = "TriggersAreHitByDefault", .shapes = With(kGap, "Back", &Shape::trigger), .radius = 0.1f, .direction = kUp,
     .hits = {{"Back", 4.58f, {0, -1}}}},
    {.label = "TriggersAreSkippedWhenQueriesMissThem", .shapes = With(kGap, "Back", &Shape::trigger), .radius = 0.1f,
     .direction = kUp, .hitTriggers = false},
    {.label = "DistanceLimitStopsShort", .shapes = kGap, .radius = 0.1f, .direction = kUp, .distance = 4.5f},
    {.label = "DirectionLengthDoesNotMatter", .shapes = kGap, .radius = 0.1f, .direction = {0, 25},
     .hits = {{"Back", 4.58f, {0, -1}}}},
    {.label = "ScaleShrinksTheCollider",
     .shapes = {{.name = "Small", .position = {0.1f, 2}, .size = {0.5f, 0}, .scale = 0.64f}},
     .radius = 0.32f, .direction = kUp, .hits = {{"Small", 1.3678608f, {-0.15625f, -0.9877175f}}}},
    {.label = "ZeroRadiusIsARay", .shapes = kGap, .radius = 0, .direction = kUp, .all = true,
     .hits = {{"Back", 4.68f, {0, -1}, {0, 4.68f}}}},
    {.label = "EdgeFloorFacesTheCaster",
     .shapes = {{.name = "Floor", .kind = Shape::Edge, .position = {0, -2}, .size = {10, 0}, .layer = kBounds}},
     .radius = 0.32f, .direction = {0, -1}, .hits = {{"Floor", 2 - 0.32f, {0, 1}, {0, -2}}}},
    {.label = "FarTargetWithUnlimitedDistance",
     .shapes = {{.name = "Far", .position = {0, 600}}}, .radius = 0.32f, .direction = kUp, .hits = {{"Far", 600 - 0.64f, {0, -1}}}},
};

class CastTest : public PhysicsFixture, public testing::WithParamInterface<CastCase> {
protected:
    void SetUp() override { PhysicsFixture::SetUp(); }
};

// An ASSERT in here ends only this helper, not the calling test, so later hits of a CastAll row
// are still compared. The first one keeps an empty hit from being read through its collider.
void ExpectHit(const RaycastHit2D& hit, const Expect& e, const CastCase& c) {
    ASSERT_TRUE(hit) << "expected " << e.name;
    ASSERT_NE(hit.collider->gameObject(), nullptr);
    EXPECT_EQ(hit.collider->gameObject()->name, e.name);
    // The relative part takes over beyond a distance of 50. For the far target it gives 599.36 *
    // 2e-6, about 0.0012, as floats near 600 are already 6e-5 apart.
    const float tol = std::max(1e-4f, std::fabs(e.distance) * 2e-6f);
    EXPECT_NEAR(hit.distance, e.distance, tol) << e.name;
    EXPECT_NEAR(hit.normal.x, e.normal.x, 1e-4f) << e.name;
    EXPECT_NEAR(hit.normal.y, e.normal.y, 1e-4f) << e.name;
    EXPECT_NEAR(hit.normal.Length(), 1, 1e-5f);
    // Built from the expected distance, so an error in hit.distance cannot hide here. Normalising
    // makes {0, 25} travel 4.58 units, not 25 times that.
    Vec2 centroid = c.origin + c.direction.Normalized() * e.distance;
    EXPECT_NEAR(hit.centroid.x, centroid.x, tol) << e.name;
    EXPECT_NEAR(hit.centroid.y, centroid.y, tol) << e.name;
    if (!std::isnan(e.point.x)) {
        EXPECT_NEAR(hit.point.x, e.point.x, 1e-4f) << e.name;
        EXPECT_NEAR(hit.point.y, e.point.y, 1e-4f) << e.name;
    }
}

}  // namespace

TEST_P(CastTest, Hits) {
    const CastCase& c = GetParam();
    // Shapes are created in row order, which for kWall is "Side" before "Wall". The row expects
    // "Wall" first, so creation order alone cannot satisfy it.
    for (auto& s : c.shapes) Make(s);
    Physics2D::queriesHitTriggers = c.hitTriggers;
    if (c.all) {
        auto hits = Physics2D::CircleCastAll(c.origin, c.radius, c.direction, c.distance, c.mask);
        ASSERT_EQ(hits.size(), c.hits.size());
        for (size_t i = 0; i < hits.size(); i++) ExpectHit(hits[i], c.hits[i], c);
    } else {
        auto hit = Physics2D::CircleCast(c.origin, c.radius, c.direction, c.distance, c.mask);
        if (c.hits.empty())
            EXPECT_FALSE(hit) << "hit " << hit.collider->gameObject()->name;
        else
            ExpectHit(hit, c.hits.front(), c);
    }
    EXPECT_EQ(Log::WarningCount(), 0);
}

// The label ends the test's name, as in Table/CastTest.Hits/ZeroRadiusIsARay, so labels must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, CastTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CastCase>& info) { return info.param.label; });

using QueryTest = PhysicsFixture;

TEST_F(QueryTest, CastsThatCannotHitLogOnceAndMiss) {
    // The bubble lies straight above the origin, where a valid upward cast of radius 0.1 would hit
    // it at 4.58. The misses below are therefore due to the bad values, not to an empty world.
    Make({.name = "Back", .position = {0, 5}});
    struct Bad {
        const char* what;
        Vec2 origin{};
        float radius;
        Vec2 direction;
        float distance;
    } bad[] = {
        {"zero direction", {0, 0}, 0.1f, {0, 0}, 10},
        {"negative distance", {0, 0}, 0.1f, {0, 1}, -1},
        {"NaN distance", {0, 0}, 0.1f, {0, 1}, kNaN},
        {"negative radius", {0, 0}, -0.1f, {0, 1}, 10},
        {"NaN origin", {kNaN, 0}, 0.1f, {0, 1}, 10},
    };
    for (auto& b : bad) {
        SCOPED_TRACE(b.what);
        Log::ResetCounts();
        EXPECT_FALSE(Physics2D::CircleCast(b.origin, b.radius, b.direction, b.distance));
        EXPECT_EQ(Log::WarningCount(), 1);
        // Reset again so that CircleCastAll is held to its own single warning, apart from the one
        // CircleCast logged.
        Log::ResetCounts();
        EXPECT_TRUE(Physics2D::CircleCastAll(b.origin, b.radius, b.direction, b.distance).empty());
        EXPECT_EQ(Log::WarningCount(), 1);
    }
}

TEST_F(QueryTest, StartInsideIsSkippedWhenQueriesStartOutside) {
    // The cast starts 0.2 from this centre while the radii add up to 0.42, so it begins
    // overlapping and would otherwise be reported at distance 0.
    Make({.name = "Under", .position = {0, 0.2f}});
    Make({.name = "Far", .position = {0, 4}});
    Physics2D::queriesStartInColliders = false;
    auto hit = Physics2D::CircleCast({0, 0}, 0.1f, {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, "Far");
}

TEST_F(QueryTest, RaycastAgainstBoxesAndCircles) {
    // The box spans x 2 to 4 and y -1 to 1, so the ray along y = 0.5 meets its near face after 2
    // units.
    Make({.name = "Wall", .kind = Shape::Box, .position = {3, 0}, .size = {2, 2}});
    Make({.name = "Ball", .position = {0, 3}, .size = {0.5f, 0}});
    auto wall = Physics2D::Raycast({0, 0.5f}, {1, 0});
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall.collider->gameObject()->name, "Wall");
    EXPECT_NEAR(wall.distance, 2, 1e-4f);
    EXPECT_NEAR(wall.point.x, 2, 1e-4f);
    EXPECT_NEAR(wall.point.y, 0.5f, 1e-4f);
    EXPECT_NEAR(wall.normal.x, -1, 1e-5f);
    auto ball = Physics2D::Raycast({0, 0}, {0, 1});
    ASSERT_TRUE(ball);
    EXPECT_NEAR(ball.distance, 2.5f, 1e-4f);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
    auto all = Physics2D::RaycastAll({0, 0.5f}, {1, 0}, 10);
    ASSERT_EQ(all.size(), 1u);
    auto inside = Physics2D::Raycast({3, 0.5f}, {1, 0});
    ASSERT_TRUE(inside) << "a ray starting inside reports that collider";
    EXPECT_EQ(inside.distance, 0);
}

TEST_F(QueryTest, OverlapCircleFindsWhatItCovers) {
    Make({.name = "A", .position = {0, 0}, .layer = kBubbles});
    Make({.name = "B", .position = {0.64f, 0}, .layer = kBubbles});   // touches A, does not overlap it
    Make({.name = "Wall", .kind = Shape::Box, .position = {2, 0}, .size = {1, 1}, .layer = kBounds});
    Make({.name = "Off", .position = {0, 0.3f}, .layer = kBubbles, .switchedOff = true});

    auto names = [](const std::vector<Collider2D*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->gameObject()->name);
        std::sort(out.begin(), out.end());
        return out;
    };
    // B is exactly 0.64 away, the sum of the two radii, and mere touching does not count. "Off"
    // lies within reach at 0.3 but its collider is disabled.
    EXPECT_THAT(names(Physics2D::OverlapCircleAll({0, 0}, 0.32f)), testing::ElementsAre("A"));
    EXPECT_THAT(names(Physics2D::OverlapCircleAll({0.32f, 0}, 0.1f)), testing::ElementsAre("A", "B"));
    EXPECT_THAT(names(Physics2D::OverlapCircleAll({1.3f, 0}, 0.5f)), testing::ElementsAre("B", "Wall"));
    EXPECT_THAT(names(Physics2D::OverlapCircleAll({1.3f, 0}, 0.5f, 1u << kBounds)), testing::ElementsAre("Wall"));
    EXPECT_EQ(Physics2D::OverlapCircle({5, 5}, 1), nullptr);
    Collider2D* one = Physics2D::OverlapCircle({2, 0.4f}, 0.05f);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->gameObject()->name, "Wall");
    EXPECT_TRUE(one->OverlapPoint({2.4f, -0.4f}));
    EXPECT_FALSE(one->OverlapPoint({2.6f, 0}));
}

TEST_F(QueryTest, HitHandleEmptiesWhenTheColliderIsDestroyed) {
    auto* g = Make({.name = "Back", .position = {0, 5}});
    auto hit = Physics2D::CircleCast({0, 0}, 0.1f, {0, 1});
    ASSERT_TRUE(hit);
    GameObject::Destroy(g);
    // Gives the destruction a frame to take effect. The hit taken earlier must then read as empty,
    // although nothing has assigned to it.
    Frames(1);
    EXPECT_FALSE(hit);
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.1f, {0, 1}));
}

TEST_F(QueryTest, ColliderSwitchedOffAndOnBetweenCasts) {
    // The launcher switches a shot's own collider off around its casts.
    auto* g = Make({.name = "Shot", .position = {0, 0}});
    Make({.name = "Back", .position = {0, 5}});
    auto* c = g->GetComponent<CircleCollider2D>();
    // The cast starts at the centre of the shot's own circle, so that collider is the nearest hit
    // and hides "Back".
    EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.32f, {0, 1}).collider, c);
    // No frame runs before the next cast, so switching a collider off or on must show in queries
    // at once.
    c->SetEnabled(false);
    EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.32f, {0, 1}).collider->gameObject()->name, "Back");
    c->SetEnabled(true);
    EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.32f, {0, 1}).collider, c);
}
