/*
 * Checks how the 720 x 1280 portrait frame is fitted into a window, and how points are converted
 * between window and reference coordinates in both directions.
 */
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
struct LetterboxCase {
    const char* what;
    Vec2 window;
    Rect frame;   // window coordinates, top-left origin
    // The same spot in both systems. Window y runs down and reference y runs up, so the window's
    // top left (0, 0) is (0, 1280).
    Vec2 windowPoint, reference;
};

TEST(Screen, FitsThePortraitFrameIntoTheWindowKeepingItsAspect) {
    // The smaller ratio sets the scale: for 1000 x 800 it is 800 / 1280 = 0.625, so the frame is
    // 450 wide and the bars are (1000 - 450) / 2 = 275.
    const LetterboxCase cases[] = {
        {"reference size", {720, 1280}, {0, 0, 720, 1280}, {0, 0}, {0, 1280}},
        {"default window", {450, 800}, {0, 0, 450, 800}, {225, 400}, {360, 640}},
        {"wide window: bars left and right", {1000, 800}, {275, 0, 450, 800}, {275, 800}, {0, 0}},
        {"tall window: bars above and below", {450, 1000}, {0, 100, 450, 800}, {450, 100}, {720, 1280}},
    };
    for (const auto& c : cases) {
        Rect f = Screen::FrameFor(c.window);
        EXPECT_NEAR(f.x, c.frame.x, 1e-3) << c.what;
        EXPECT_NEAR(f.y, c.frame.y, 1e-3) << c.what;
        EXPECT_NEAR(f.width, c.frame.width, 1e-3) << c.what;
        EXPECT_NEAR(f.height, c.frame.height, 1e-3) << c.what;
        Vec2 r = Screen::WindowToReference(c.windowPoint, c.window);
        EXPECT_NEAR(r.x, c.reference.x, 1e-3) << c.what;
        EXPECT_NEAR(r.y, c.reference.y, 1e-3) << c.what;
        Vec2 back = Screen::ReferenceToWindow(r, c.window);
        EXPECT_NEAR(back.x, c.windowPoint.x, 1e-3) << c.what;
        EXPECT_NEAR(back.y, c.windowPoint.y, 1e-3) << c.what;
    }
    EXPECT_NEAR(Screen::ScaleFor({450, 800}), 0.625f, 1e-6);
}
}  // namespace
