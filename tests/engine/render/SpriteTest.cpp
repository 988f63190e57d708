/*
 * Exercises sprite loading, raster size buckets, the refusal of oversized or malformed pictures,
 * and the quads a textured line emits. The two refusal tests write their own pictures to a
 * temporary folder, point the global resource root at it, and put root and cache back at the end.
 * They clear the cache and the log counters before loading, because they expect an exact total of
 * one log line.
 */
#include "RenderFixture.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/Matrix2D.h"
#include "engine/render/Sprite.h"

#include <SDL.h>

#include <filesystem>
#include <string>

using namespace eng;

namespace {
class SpriteTest : public RenderFixture {};

TEST_F(SpriteTest, ReadsSizeAndTheNineSliceBorderFromItsSidecar) {
    auto panel = Sprite::Load("UIRes/panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->size(), (Vec2{96, 96}));
    EXPECT_TRUE(panel->hasBorder());
    EXPECT_EQ(panel->border()[0], 32);
    auto coin = Sprite::Load("UIRes/coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->hasBorder());
    EXPECT_EQ(Sprite::Load("UIRes/coin").get(), coin.get());  // cached
}

TEST_F(SpriteTest, AMissingSpriteFallsBackToTheDefaultWithOneLogLine) {
    auto a = Sprite::Load("Nowhere/missing");
    auto b = Sprite::Load("Nowhere/missing");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->path(), "UIRes/default");
    EXPECT_EQ(a.get(), b.get());
    // The count is absolute: two loads of the same path must add up to one warning, so the second
    // load has to be answered without logging again.
    EXPECT_EQ(Log::WarningCount(), 1);
    // TryLoad reports failure as null where Load substitutes the default. A path that climbs out
    // with `..` yields no sprite.
    EXPECT_EQ(Sprite::TryLoad("../outside"), nullptr);
}

TEST_F(SpriteTest, RastersAtTheDrawnSizeInSharedBuckets) {
    auto s = Sprite::FromSvg("test", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 20"><rect width="10" height="20" fill="#ff0000"/></svg>)");
    EXPECT_EQ(s->size(), (Vec2{10, 20}));
    // Both requests must share a bucket, so a picture that grows by a pixel or so can reuse its
    // raster. The bucket is never narrower than the request, and at most 110 for a request of 100.
    auto [w1, h1] = s->BucketFor(100, 200);
    auto [w2, h2] = s->BucketFor(101, 203);
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    EXPECT_GE(w1, 100);
    EXPECT_LE(w1, 110);
    SDL_Surface* px = s->Rasterise(w1, h1);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px->w, w1);
    EXPECT_EQ(px->h, h1);
    // Samples the centre pixel. Rows are stepped by pitch, not by width times 4, because SDL may
    // pad them; the first byte is red and the second green.
    const uint8_t* p = static_cast<const uint8_t*>(px->pixels) + (px->h / 2) * px->pitch + (px->w / 2) * 4;
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    // The surface belongs to the caller, who has to free it.
    SDL_FreeSurface(px);
}

TEST_F(SpriteTest, DottedLinesTileTheirTextureAlongTheLength) {
    auto* g = GameObject::Create("Guide");
    auto* line = g->AddComponent<LineRenderer>();
    // An L of two segments. Each divides evenly, 1 / 0.5 = 2 and 1.5 / 0.5 = 3, so the total is 5
    // whether tiling restarts at the corner or runs on.
    line->points = {{0, 0, 0}, {1, 0, 0}, {1, 1.5f, 0}};
    line->texture = "UIRes/white";
    line->tileLength = 0.5f;
    DrawList list;
    line->Draw(list, Matrix2D::Scale({100, 100}));
    EXPECT_EQ(list.drawCount(), 5);  // 2.5 world units in tiles of 0.5
    line->tileLength = 0;
    // Without this the second count would include the first five quads.
    list.Clear();
    line->Draw(list, Matrix2D::Scale({100, 100}));
    EXPECT_EQ(list.drawCount(), 2);  // one stretched quad a segment
}
}  // namespace

namespace {
// A PNG signature and header chunk declaring `w` x `h` pixels, and a little of nothing after it:
// what a hundred-byte file claiming a huge picture (or a compression bomb) starts with.
std::string PngDeclaring(uint32_t w, uint32_t h) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    // The explicit length is needed because the literal starts with NUL bytes, which would
    // otherwise end it. The 0x0d is the chunk's length of 13: two 4-byte sizes and the 5 bytes
    // added after them.
    out += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores numbers with the high byte first: 100000 is 0x000186a0 and goes out as 00 01 86
    // a0.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xff);
    out += std::string("\x08\x06\0\0\0", 5);
    out += std::string(64, '\0');
    return out;
}
}  // namespace

// Pictures past a limit never reach the decoder: refused with one log line naming the file and why.
TEST_F(SpriteTest, PicturesPastTheirLimitsAreRefusedBeforeDecoding) {
    testing_support::TempDir dir;
    Resources::SetRoot(dir.path().string());
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        // Fragment that the log line must contain. A null result alone would not tell one kind of
        // refusal from another.
        const char* why;
    } cases[] = {
        {"huge declared size", "Huge.png", PngDeclaring(100000, 100000), "declares 100000 x 100000 pixels"},
        {"wide and flat", "Wide.png", PngDeclaring(1u << 31, 1), "above the limit"},
        {"empty picture", "Empty.png", PngDeclaring(0, 16), "declares 0 x 16"},
        {"another format", "Other.png", std::string("\xff\xd8\xff\xe0", 4) + std::string(200, 'j'), "not a PNG"},
        {"huge svg", "Big.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">" + std::string(Sprite::kMaxSvgBytes, ' ') + "</svg>",
         "bytes, above the limit"},
        {"svg of countless elements", "Many.svg",
         [] {
             std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">";
             // The `<=` writes kMaxSvgElements + 1 groups, so the limit is passed whether or not
             // the root element counts.
             for (size_t i = 0; i <= Sprite::kMaxSvgElements; i++) svg += "<g/>";
             return svg + "</svg>";
         }(),
         "elements, above the limit"},
        {"svg without a size", "Unsized.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><line x1="5" y1="0" x2="5" y2="10" stroke="red"/></svg>)",
         "no positive width/height"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Resources::ClearCache();
        Log::ResetCounts();
        dir.Write(c.file, c.bytes);
        // Cuts the four characters of the extension: "Huge.png" has 8, so 4 remain, "Huge". A new
        // case needs a three-letter extension too.
        const std::string path = std::string(c.file).substr(0, std::string(c.file).size() - 4);
        EXPECT_EQ(Sprite::TryLoad(c.file), nullptr);
        EXPECT_EQ(Log::ErrorCount() + Log::WarningCount(), 1);
        EXPECT_TRUE(Log::Contains(c.why));
        EXPECT_TRUE(Log::Contains(path));
    }
    Resources::SetRoot(BUBBLES_DATA_DIR);
    Resources::ClearCache();
}

// The default picture stands in for a refused one, and the refusal is the only line.
TEST_F(SpriteTest, ARefusedPictureDrawsTheDefault) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "UIRes");
    // The fallback is looked up under the current root, so the temporary folder needs its own copy
    // of the default picture.
    std::filesystem::copy_file(std::filesystem::path(BUBBLES_DATA_DIR) / "UIRes" / "default.svg", dir.path() / "UIRes" / "default.svg");
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits, so the pixel count has to be judged in a
    // wider type.
    dir.Write("Huge.png", PngDeclaring(65536, 65536));
    Resources::SetRoot(dir.path().string());
    Resources::ClearCache();
    Log::ResetCounts();
    auto s = Sprite::Load("Huge");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->path(), "UIRes/default");
    EXPECT_EQ(Log::ErrorCount() + Log::WarningCount(), 1);
    // A picture that cannot be sized never reaches the rasteriser (which fails on it, and leaked).
    EXPECT_EQ(Sprite::FromSvg("degenerate", R"(<svg xmlns="http://www.w3.org/2000/svg"><path d="M5 0 L5 10" stroke="red"/></svg>)"), nullptr);
    Resources::SetRoot(BUBBLES_DATA_DIR);
    Resources::ClearCache();
}
