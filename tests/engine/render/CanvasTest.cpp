/*
 * Checks the step from canvas units to screen pixels: the scale factor alone, then an overlay
 * canvas laid out with that factor and hit by raycasts, then a canvas stretched over a camera's
 * view. The expected numbers rest on the 720 x 1280 screen that the fixture sets.
 */
#include "RenderFixture.h"

#include "engine/render/CanvasScaler.h"
#include "engine/render/GraphicRaycaster.h"

using namespace eng;

namespace {
class CanvasTest : public RenderFixture {};

TEST_F(CanvasTest, ScalerMatchesWidthHeightOrABlend) {
    struct Case {
        Vec2 reference;
        float match;
        float factor;  // for the 720 x 1280 screen
    };
    // A ratio is screen over reference, as in 1280 / 1000 = 1.28. The last case blends the ratios
    // 2 and 1 as powers: the square root of 2 times 1 is 1.414, where a linear blend would give
    // 1.5.
    const Case cases[] = {
        {{720, 1280}, 0, 1}, {{1080, 1920}, 0, 2.0f / 3}, {{1080, 1920}, 1, 2.0f / 3}, {{720, 1000}, 0, 1}, {{720, 1000}, 1, 1.28f},
        {{360, 1280}, 0.5f, 1.41421356f},
    };
    for (const auto& c : cases) {
        CanvasScaler s;
        s.referenceResolution = c.reference;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ScaleFactorFor(Screen::referenceSize()), c.factor, 1e-4) << c.reference.x << "x" << c.reference.y << " " << c.match;
    }
}

TEST_F(CanvasTest, RootCanvasIsLaidOutInItsReferencePixels) {
    auto* canvas = MakeCanvas("UI", RenderMode::ScreenSpaceOverlay, 0);
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    canvas->gameObject()->AddComponent<GraphicRaycaster>();
    // MakeCanvas laid the canvas out before the scaler was added, so it must be laid out again.
    Canvas::UpdateRootLayouts();
    Rect r = canvas->rectTransform()->rect();
    EXPECT_NEAR(r.width, 1080, 1e-2);
    EXPECT_NEAR(r.height, 1920, 1e-2);
    // A corner badge 90 canvas units wide is 60 screen pixels wide.
    auto* badge = MakeImage("Badge", canvas->gameObject(), {-45, -45}, {90, 90});
    // Pinned to the top right corner, the badge spans canvas x 990 to 1080. At factor 2/3 that is
    // screen x 660 to 720, so 715 hits and 655 misses.
    badge->rectTransform()->anchorMin = badge->rectTransform()->anchorMax = {1, 1};
    EXPECT_EQ(GraphicRaycaster::RaycastAll({715, 1275}).size(), 1u);
    EXPECT_EQ(GraphicRaycaster::RaycastAll({655, 1275}).size(), 0u);
    Vec2 local;
    ASSERT_TRUE(Canvas::ScreenPointToLocalPointInRectangle(badge->rectTransform(), {690, 1250}, local));
    EXPECT_NEAR(local.x, 0, 1e-2);
    EXPECT_NEAR(local.y, 0, 1e-2);
}

TEST_F(CanvasTest, CameraCanvasCoversTheCameraView) {
    auto* cam = MakeCamera();
    cam->transform()->SetLocalPosition({2, 1, -10});
    auto* canvas = MakeCanvas("Board", RenderMode::ScreenSpaceCamera, -100);
    canvas->worldCamera = cam;
    canvas->planeDistance = 50;
    Canvas::UpdateRootLayouts();
    Vec3 corners[4];
    canvas->rectTransform()->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 2 - cam->halfWidth(), 1e-3);
    EXPECT_NEAR(corners[0].y, 1 - cam->orthographicSize, 1e-3);
    EXPECT_NEAR(corners[2].x, 2 + cam->halfWidth(), 1e-3);
    EXPECT_NEAR(corners[2].y, 1 + cam->orthographicSize, 1e-3);
    // The plane lies planeDistance in front of the camera: -10 + 50 = 40.
    EXPECT_NEAR(corners[0].z, 40, 1e-3);
    Vec2 screen = canvas->WorldToScreenPoint(corners[2]);
    EXPECT_NEAR(screen.x, 720, 1e-2);
    EXPECT_NEAR(screen.y, 1280, 1e-2);
    EXPECT_EQ(canvas->effectiveRenderMode(), RenderMode::ScreenSpaceCamera);
}
}  // namespace
