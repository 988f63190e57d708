/*
 * Draws the demo scene with a software device and checks the resulting pixels. The tests cover
 * four things: the look of chosen spots, the skipping of unchanged frames, partial redraws against
 * whole ones, and the runner command that saves a PNG. The scene is global engine state, so a
 * change made through GameObject reaches whichever device draws next, and two devices can draw the
 * same scene.
 */
#include "RenderFixture.h"

#include "engine/render/GraphicsDevice.h"
#include "engine/runner/Runner.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>

using namespace eng;

namespace {
class ScreenshotTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The scene is loaded after the base set-up, which sets the resource root. A failed ASSERT
        // here makes GoogleTest skip the test body, so the tests can use device_ without checking
        // it.
        ASSERT_TRUE(LoadDemo());
        device_ = GraphicsDevice::CreateSoftware(720, 1280);
        ASSERT_NE(device_, nullptr);
    }
    void TearDown() override {
        // The device is released while the engine state still stands, before the base class tears
        // it down.
        device_.reset();
        RenderFixture::TearDown();
    }
    std::unique_ptr<GraphicsDevice> device_;
};

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(SDL_Surface* s, int x, int yFromBottom) {
    // Surface rows start at the top, while the tests count y from the bottom: in a surface 1280
    // high, y 0 is row 1279. Nothing checks the range, so x and y must lie inside the surface.
    int y = s->h - 1 - yFromBottom;
    // The pitch is used for the row step because rows may be padded; a pixel takes 4 bytes, with
    // red, green and blue first.
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b, int tol = 8) { return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol; }

// Pixels darker than `level` in a reference-pixel box (text ink).
int DarkPixels(SDL_Surface* s, int x0, int y0, int x1, int y1, int level) {
    int n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            Rgb c = PixelAt(s, x, y);
            // Compares the mean of the three channels with the level, so at 120 the sum must be
            // below 360. The navy background sums to 204 and would count as ink, so a box has to
            // lie on a light ground. The upper bounds x1 and y1 are excluded.
            if (c.r + c.g + c.b < level * 3) n++;
        }
    return n;
}

TEST_F(ScreenshotTest, DrawsTheDemoScene) {
    ASSERT_TRUE(device_->RenderFrame());
    SDL_Surface* s = device_->ReadPixels();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, 720);
    ASSERT_EQ(s->h, 1280);
    // Saved before the probes run, so the picture is there to look at even when one of them fails.
    if (const char* out = std::getenv("BUBBLES_SCREENSHOT_OUT")) IMG_SavePNG(s, out);
    const Rgb navy{0x2b, 0x3a, 0x67}, white{255, 255, 255};
    struct Probe {
        const char* what;
        int x, y;  // reference pixels, origin bottom left
        // A predicate rather than a colour, because textured or shaded spots can only be held to a
        // range or to a relation between channels.
        std::function<bool(Rgb)> ok;
    };
    const Probe probes[] = {
        {"board background (camera canvas)", 600, 1230, [&](Rgb c) { return Near(c, navy); }},
        {"a sprite ordered below the board canvas stays hidden", 327, 1213, [&](Rgb c) { return Near(c, navy); }},
        {"a bubble sprite above the board canvas", 100, 100, [](Rgb c) { return c.b > c.r + 60 && c.b > 150; }},
        {"progress bar, filled part", 200, 910, [](Rgb c) { return Near(c, {0x3c, 0xc3, 0x5a}); }},
        {"progress bar, empty part", 500, 910, [](Rgb c) { return Near(c, {0x5b, 0x4a, 0x3a}); }},
        {"list row inside the window", 200, 420, [&](Rgb c) { return Near(c, white); }},
        {"list row clipped below the window", 200, 390, [&](Rgb c) { return !Near(c, white, 20) && c.r > 200; }},
        {"list background", 104, 600, [](Rgb c) { return Near(c, {0xe9, 0xd6, 0xb4}); }},
        {"sliced panel inside", 80, 640, [](Rgb c) { return c.r > 235 && c.g > 215 && c.b > 180 && c.b < 235; }},
        {"green button", 240, 330, [](Rgb c) { return c.g > c.r + 40 && c.g > c.b + 40; }},
        {"radial star fill, covered quarter", 350, 815, [](Rgb c) { return c.r > 230 && c.g > 140 && c.b < 160; }},
        {"radial star fill, uncovered quarter", 372, 785, [](Rgb c) { return c.b > 180 && c.r < 252; }},
    };
    for (const auto& p : probes) {
        Rgb c = PixelAt(s, p.x, p.y);
        EXPECT_TRUE(p.ok(c)) << p.what << " at " << p.x << ", " << p.y << ": " << c.r << " " << c.g << " " << c.b;
    }
    // The lower limits fail when a title is missing or nearly blank, without fixing the exact
    // glyph shapes.
    EXPECT_GT(DarkPixels(s, 170, 1030, 550, 1085, 120), 1500) << "English title";
    EXPECT_GT(DarkPixels(s, 150, 955, 570, 995, 120), 800) << "Arabic title";
    EXPECT_EQ(DarkPixels(s, 150, 1100, 570, 1120, 120), 0) << "above the titles";
    SDL_FreeSurface(s);
}

TEST_F(ScreenshotTest, AFrameThatDidNotChangeIsNotDrawnAgain) {
    ASSERT_TRUE(device_->RenderFrame());
    // The result tells whether the frame was drawn: nothing has changed since the last call, so it
    // is false and counts as skipped.
    EXPECT_FALSE(device_->RenderFrame());
    EXPECT_FALSE(device_->RenderFrame());
    EXPECT_EQ(device_->stats().framesSkipped, 2);
    GameObject::FindGlobal("Board/Bubble0")->transform()->SetLocalPosition({-3.8f, -8.1f, 0});
    EXPECT_TRUE(device_->RenderFrame());
    auto* fill = GameObject::FindGlobal("Canvas/Panel/ProgressBack/ProgressFill")->GetComponent<Image>();
    fill->fillAmount = 0.7f;
    EXPECT_TRUE(device_->RenderFrame());
    // Nothing changed after the frame before, so only the true argument makes this one draw.
    EXPECT_TRUE(device_->RenderFrame(true));
}

// A frame that changed in a few places is drawn only there; the pixels must be those of a whole draw.
TEST_F(ScreenshotTest, AFrameRedrawnWhereItChangedEqualsAWholeDraw) {
    // The reference device draws the same scene, but is always called with true, so its picture
    // never depends on an earlier frame.
    auto whole = GraphicsDevice::CreateSoftware(720, 1280);
    ASSERT_NE(whole, nullptr);
    auto* coin = GameObject::FindGlobal("Canvas/Coin")->rectTransform();
    auto* row = GameObject::FindGlobal("Canvas/Panel/ScrollView/Content")->rectTransform();
    auto* star = GameObject::FindGlobal("Canvas/Panel/Star")->transform();
    auto* button = GameObject::FindGlobal("Canvas/Panel/PlayButton")->rectTransform();
    struct Step {
        const char* what;
        std::function<void()> change;
        bool inPart;  // drawn only where it changed (not when the change reaches under a scaled panel)
    };
    // The changes add up: a step starts from the scene that the steps before it left, so
    // reordering them changes what is compared.
    const Step steps[] = {
        {"a bubble moves a fraction of a pixel", [] { GameObject::FindGlobal("Board/Bubble0")->transform()->SetLocalPosition({-3.81f, -8.13f, 0}); }, true},
        {"a bubble grows (a raster of another size)", [] { GameObject::FindGlobal("Board/Bubble1")->transform()->SetLocalScale({1.13f, 1.13f, 1}); }, false},
        {"a bar fills", [] { GameObject::FindGlobal("Canvas/Panel/ProgressBack/ProgressFill")->GetComponent<Image>()->fillAmount = 0.37f; }, false},
        {"an image slides", [&] { coin->anchoredPosition = coin->anchoredPosition + Vec2{7.3f, -2.6f}; }, true},
        {"a masked list scrolls", [&] { row->anchoredPosition = row->anchoredPosition + Vec2{0, 13.7f}; }, false},
        {"a star turns", [&] { star->SetLocalEulerAngles({0, 0, 17}); }, false},
        {"a sliced button grows", [&] { button->sizeDelta = button->sizeDelta + Vec2{9.5f, 3.25f}; }, false},
        {"two places at once", [] {
             GameObject::FindGlobal("Board/Bubble0")->transform()->SetLocalPosition({-3.9f, -8.1f, 0});
             GameObject::FindGlobal("Board/Bubble5")->transform()->SetLocalPosition({4.2f, -8.0f, 0});
         }, true},
        {"a bubble goes (the make-up changes)", [] { GameObject::FindGlobal("Board/Bubble3")->SetActive(false); }, false},
    };
    // Gives the device a previous frame, without which the first step could not be drawn in part.
    ASSERT_TRUE(device_->RenderFrame());
    for (const Step& step : steps) {
        step.change();
        // The counter runs on over the whole test, so the step is judged by the difference.
        const int64_t inPart = device_->stats().framesDrawnInPart;
        ASSERT_TRUE(device_->RenderFrame()) << step.what;
        EXPECT_EQ(device_->stats().framesDrawnInPart - inPart, step.inPart ? 1 : 0) << step.what;
        ASSERT_TRUE(whole->RenderFrame(true));
        SDL_Surface* a = device_->ReadPixels();
        SDL_Surface* b = whole->ReadPixels();
        ASSERT_TRUE(a && b);
        int differing = 0;
        // Rows are compared one at a time and only over their w * 4 pixel bytes, since padding
        // after them may differ. There is no tolerance: one differing byte marks the row. Both
        // surfaces are taken to have the same size, as both devices were created with 720 x 1280.
        for (int y = 0; y < a->h; y++)
            differing += std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch, static_cast<uint8_t*>(b->pixels) + y * b->pitch,
                                     size_t(a->w) * 4) != 0;
        EXPECT_EQ(differing, 0) << step.what << ": rows that differ";
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
}

TEST_F(ScreenshotTest, TheRunnerCommandWritesAPng) {
    testing_support::TempDir dir;
    // The shots folder does not exist yet, so the command has to create it as well as the file.
    std::string file = (dir.path() / "shots" / "demo.png").string();
    EXPECT_EQ(Runner::RunScriptText("screenshot " + file + "\n", "shot.txt"), 0);
    ASSERT_TRUE(std::filesystem::exists(file));
    // Loading the file back proves that it holds a readable image of the full reference size, not
    // just that something was written.
    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 720);
    EXPECT_EQ(png->h, 1280);
    SDL_FreeSurface(png);
    // A missing file name must give a result other than 0, the value for success.
    EXPECT_NE(Runner::RunScriptText("screenshot\n", "bad.txt"), 0);
}
}  // namespace
