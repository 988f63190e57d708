/*
 * Tests text rendering both through TextCache requests and through Text components on a canvas.
 * Building a frame makes the components ask the cache for their rendered blocks, and its hit and
 * miss counters then show whether anything was rendered anew. Those counters are shared, so the
 * tests compare them with an earlier reading instead of a fixed total.
 */
#include "RenderFixture.h"

#include "engine/render/RenderQueue.h"
#include "engine/render/Text.h"
#include "engine/render/TextBlock.h"
#include "engine/render/TextCache.h"

using namespace eng;

namespace {
class TextTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A block left by an earlier test could otherwise turn the first frame's expected miss
        // into a hit.
        TextCache::Clear();
        canvas_ = MakeCanvas("UI", RenderMode::ScreenSpaceOverlay, 0);
    }
    Text* MakeText(const std::string& s, Vec2 size) {
        auto* g = GameObject::Create("Label", canvas_->gameObject(), true);
        g->rectTransform()->sizeDelta = size;
        auto* t = g->AddComponent<Text>();
        t->text = s;
        // PreferredSizeFollowsTheText relies on this size when it expects more than 2 * 32 in
        // height.
        t->fontSize = 32;
        return t;
    }
    static int64_t Misses() { return TextCache::stats().misses; }
    // The draw list is thrown away; only the effect of the build on the cache counters matters.
    static void Frame() {
        DrawList list;
        RenderQueue::Build(list, Screen::referenceSize());
    }
    Canvas* canvas_ = nullptr;
};

TEST_F(TextTest, AnUnchangedTextIsRenderedOnce) {
    auto* t = MakeText("Score 100", {300, 60});
    Frame();
    int64_t afterFirst = Misses();
    EXPECT_GE(afterFirst, 1);
    int64_t hits = TextCache::stats().hits;
    Frame();
    Frame();
    EXPECT_EQ(Misses(), afterFirst);
    EXPECT_GT(TextCache::stats().hits, hits);
    t->color = {1, 0, 0, 1};  // colour is a tint, not a new rendering
    Frame();
    EXPECT_EQ(Misses(), afterFirst);
    t->text = "Score 200";
    Frame();
    EXPECT_EQ(Misses(), afterFirst + 1);
}

TEST_F(TextTest, CacheReturnsTheSameBlockForTheSameRequest) {
    TextCache::Request r;
    r.font = "Fonts/NotoSans-Regular";
    r.pixelSize = 30;
    r.text = "Hello";
    auto a = TextCache::Get(r);
    auto b = TextCache::Get(r);
    EXPECT_EQ(a.get(), b.get());
    ASSERT_NE(a->surface, nullptr) << "fonts missing from " BUBBLES_DATA_DIR "/Fonts";
    EXPECT_GT(a->width, 30);
    r.pixelSize = 60;
    auto c = TextCache::Get(r);
    EXPECT_NE(c.get(), a.get());
    // Twice the pixel size should give about twice the width; asking for 1.5 times leaves room for
    // rounding. Multiplying first matters, as 3 / 2 alone is 1 in integers.
    EXPECT_GT(c->width, a->width * 3 / 2);
}

TEST_F(TextTest, WrapsAtTheRectWidthAndDropsLinesThatDoNotFit) {
    TextCache::Request r;
    r.font = "Fonts/NotoSans-Regular";
    r.pixelSize = 30;
    r.text = "one two three four five six seven eight";
    r.wrap = true;
    r.wrapWidth = 160;
    auto wrapped = TextCache::Get(r);
    EXPECT_GE(wrapped->lines, 3);
    EXPECT_LE(wrapped->width, 160);
    r.maxHeight = 80;
    auto cut = TextCache::Get(r);
    EXPECT_LT(cut->lines, wrapped->lines);
    EXPECT_LE(cut->height, 80);
    r.wrap = false;
    // A maxHeight of 0 lifts the limit. With wrapping off wrapWidth is ignored and only newlines
    // break, so eight words stay on one line.
    r.maxHeight = 0;
    EXPECT_EQ(TextCache::Get(r)->lines, 1);
    r.text = "a\nb\nc";
    EXPECT_EQ(TextCache::Get(r)->lines, 3);
}

TEST_F(TextTest, BestFitShrinksToTheRect) {
    auto* t = MakeText("A rather long title for a small box", {200, 50});
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 8;
    t->resizeTextMaxSize = 60;
    int small = t->appliedFontSize();
    // The bound lies below the label's own fontSize of 32, so the plain size cannot pass for a
    // fitted one.
    EXPECT_LT(small, 30);
    EXPECT_GE(small, 8);
    // The size is worked out for the new rect with no frame built in between.
    t->rectTransform()->sizeDelta = {700, 300};
    EXPECT_GT(t->appliedFontSize(), small);
}

TEST_F(TextTest, ArabicIsShapedRightToLeftWithTheArabicFont) {
    TextCache::Request r;
    r.font = "Fonts/NotoSans-Regular";  // the Latin font falls back to the Arabic one for Arabic runs
    r.pixelSize = 30;
    r.text = "مرحبا";
    auto ar = TextCache::Get(r);
    EXPECT_TRUE(ar->rtl);
    ASSERT_NE(ar->surface, nullptr);
    EXPECT_GT(ar->width, 40);
    // Digits run left to right even inside Arabic, and must not flip the direction of the whole
    // block.
    r.text = "المستوى 12";
    auto mixed = TextCache::Get(r);
    EXPECT_TRUE(mixed->rtl);
    EXPECT_GT(mixed->width, ar->width);
}

TEST_F(TextTest, PreferredSizeFollowsTheText) {
    auto* t = MakeText("Hi", {400, 40});
    float shortW = t->preferredWidth();
    t->text = "Hi there, this is longer";
    EXPECT_GT(t->preferredWidth(), shortW * 3);
    t->rectTransform()->sizeDelta = {120, 40};
    // The rect is only 40 high, so the preferred height comes from the wrapped text and is not
    // clamped to the rect.
    EXPECT_GT(t->preferredHeight(), 2 * 32);
    t->text.clear();
    EXPECT_EQ(t->preferredWidth(), 0);
}

TEST_F(TextTest, AMissingFontFallsBackToTheDefault) {
    TextCache::Request r;
    r.font = "Fonts/NoSuchFont";
    r.pixelSize = 20;
    r.text = "Fallback";
    EXPECT_NE(TextCache::Get(r)->surface, nullptr);
    EXPECT_TRUE(Log::Contains("font not found"));
}
}  // namespace
