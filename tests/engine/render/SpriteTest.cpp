#include "RenderFixture.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/Matrix2D.h"
#include "engine/render/Sprite.h"

#include <SDL.h>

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
    EXPECT_EQ(Log::WarningCount(), 1);
    EXPECT_EQ(Sprite::TryLoad("../outside"), nullptr);
}

TEST_F(SpriteTest, RastersAtTheDrawnSizeInSharedBuckets) {
    auto s = Sprite::FromSvg("test", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 20"><rect width="10" height="20" fill="#ff0000"/></svg>)");
    EXPECT_EQ(s->size(), (Vec2{10, 20}));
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
    const uint8_t* p = static_cast<const uint8_t*>(px->pixels) + (px->h / 2) * px->pitch + (px->w / 2) * 4;
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    SDL_FreeSurface(px);
}

TEST_F(SpriteTest, DottedLinesTileTheirTextureAlongTheLength) {
    auto* g = GameObject::Create("Guide");
    auto* line = g->AddComponent<LineRenderer>();
    line->points = {{0, 0, 0}, {1, 0, 0}, {1, 1.5f, 0}};
    line->texture = "UIRes/white";
    line->tileLength = 0.5f;
    DrawList list;
    line->Draw(list, Matrix2D::Scale({100, 100}));
    EXPECT_EQ(list.drawCount(), 5);  // 2.5 world units in tiles of 0.5
    line->tileLength = 0;
    list.Clear();
    line->Draw(list, Matrix2D::Scale({100, 100}));
    EXPECT_EQ(list.drawCount(), 2);  // one stretched quad a segment
}
}  // namespace
