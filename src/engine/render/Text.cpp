/*
 * Lays out a string through TextCache and draws the resulting block as textured quads. Draw first
 * settles the font size, by a best-fit search if enabled, then requests a rendered block in device
 * pixels, converts its size back to rect units to align it, and emits effect copies followed by
 * the text. The preferred sizes and the search use Layout, which only measures. Requests are made
 * at device scale, so changing the scale changes what is asked of the cache.
 */
#include "engine/render/Text.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/RectTransform.h"
#include "engine/render/DrawList.h"
#include "engine/render/EnumField.h"
#include "engine/render/Matrix2D.h"
#include "engine/render/TextBlock.h"
#include "engine/render/TextCache.h"

#include <algorithm>
#include <cmath>

namespace eng {

BUBBLES_COMPONENT(Text);

std::shared_ptr<const TextBlock> Text::Layout(float scale, int size, bool wrap, float wrapWidth, float maxHeight) {
    TextCache::Request r;
    r.font = font;
    // Never below one pixel, even for a tiny scale.
    r.pixelSize = std::max(1, int(std::lround(float(size) * scale)));
    r.text = text;
    r.wrap = wrap;
    // The small addition absorbs float error: a product of 199.995 still gives 200 rather than
    // 199.
    r.wrapWidth = int(std::floor(wrapWidth * scale + 0.01f));
    r.lineSpacing = lineSpacing;
    r.maxHeight = maxHeight > 0 ? int(std::floor(maxHeight * scale + 0.5f)) : 0;
    // Anchors are numbered row by row in threes, so the remainder is the column: MiddleRight is 5
    // and gives 2, the right.
    r.align = int(alignment) % 3;
    r.render = false;
    return TextCache::Get(r);
}

int Text::BestFitSize(float scale, Vec2 rectSize) {
    if (!resizeTextForBestFit) return fontSize;
    // Keeps lo at 1 or more and not above hi. A minimum of 50 with a maximum of 40 tries only 40.
    int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize)), hi = std::max(lo, resizeTextMaxSize);
    // Asked on every draw: the key goes into a kept buffer (the numbers are short enough not to allocate).
    static std::string key;
    // Everything that affects the fit goes into the key, so a new layout input must be added here
    // or a stale size is returned. The separator keeps font and text from running together.
    key.assign(font);
    key += '\x1f';
    key += text;
    key += '\x1f';
    key += std::to_string(scale);
    key += '\x1f';
    key += std::to_string(rectSize.x);
    key += 'x';
    key += std::to_string(rectSize.y);
    key += '\x1f';
    key += std::to_string(lo);
    key += '-';
    key += std::to_string(hi);
    key += '\x1f';
    key += std::to_string(lineSpacing);
    key += horizontalOverflow == HorizontalWrapMode::Wrap ? 'w' : 'o';
    // Only the latest result is kept, so asking at two scales in turn searches every time.
    if (key == fitFor_) return fitSize_;
    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    auto fits = [&](int s) {
        // Measured without a height limit, as dropped lines would hide an overflow. Half a pixel
        // of excess is tolerated.
        auto b = Layout(scale, s, wrap, rectSize.x, 0);
        return float(b->width) <= rectSize.x * scale + 0.5f && float(b->height) <= rectSize.y * scale + 0.5f;
    };
    // Binary search for the largest size that fits, taking it that sizes below a fitting one fit
    // too. For 10..40 it tries 25, then 33 if that fits or 17 if not. When nothing fits, the
    // minimum is returned.
    int best = lo;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (fits(mid)) best = mid, lo = mid + 1;
        else hi = mid - 1;
    }
    fitFor_ = key;
    fitSize_ = best;
    return best;
}

int Text::appliedFontSize() {
    auto* rt = rectTransform();
    // Measured at scale 1, so pixel rounding can make this differ from the size Draw picks at
    // device scale.
    return rt ? BestFitSize(1, rt->rect().size()) : fontSize;
}

float Text::preferredWidth() {
    if (text.empty()) return 0;
    // Uses fontSize itself, not the best-fit size.
    return float(Layout(1, fontSize, false, 0, 0)->width);
}

float Text::preferredHeight() {
    if (text.empty()) return 0;
    auto* rt = rectTransform();
    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rt;
    return float(Layout(1, fontSize, wrap, rt ? rt->rect().width : 0, 0)->height);
}

void Text::Draw(DrawList& out, const Matrix2D& toDevice, float alpha) {
    auto* rt = rectTransform();
    if (!rt || text.empty()) return;
    Rect r = rt->rect();
    Vec2 axis = toDevice.AxisScale();
    // The vertical scale sets the glyph size and heights, the horizontal one the wrap width. A
    // zero scale is replaced by 1 because both are divisors below.
    float scale = axis.y > 0 ? axis.y : 1;
    float sx = axis.x > 0 ? axis.x : 1;
    int size = BestFitSize(scale, r.size());

    // Kept from draw to draw: assigning the same font and text again reuses the strings' storage.
    static TextCache::Request req;
    // The request outlives the call and is shared by all texts, so every field has to be assigned
    // each time or the previous text's value leaks in.
    req.font = font;
    req.pixelSize = std::max(1, int(std::lround(float(size) * scale)));
    req.text = text;
    req.render = true;
    req.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    req.wrapWidth = int(std::floor(r.width * sx + 0.01f));
    req.lineSpacing = lineSpacing;
    // At least 1 when truncating, because 0 stands for no limit.
    req.maxHeight = verticalOverflow == VerticalWrapMode::Truncate ? std::max(1, int(std::floor(r.height * scale + 0.5f))) : 0;
    req.align = int(alignment) % 3;
    auto block = TextCache::Get(req);
    if (!block->surface) return;
    // The quads carry only a raw pointer to the block, so the draw list is given shared ownership
    // of it first.
    out.Keep(block);

    float bw = float(block->width) / sx, bh = float(block->height) / scale;
    int h = int(alignment) % 3, v = int(alignment) / 3;
    // In a rect 200 wide, a block 50 wide starts at 75 when centred and at 150 when right-aligned.
    // The y axis points up, so the upper row starts from the rect's top edge less the block's
    // height.
    float x = h == 0 ? r.x : h == 1 ? r.x + (r.width - bw) / 2 : r.x + r.width - bw;
    float y = v == 0 ? r.y + r.height - bh : v == 1 ? r.y + (r.height - bh) / 2 : r.y;

    Vec2 q[4] = {toDevice.Apply({x, y}), toDevice.Apply({x + bw, y}), toDevice.Apply({x + bw, y + bh}), toDevice.Apply({x, y + bh})};
    // Whole device pixels keep the glyphs crisp.
    Vec2 snap{std::round(q[3].x) - q[3].x, std::round(q[3].y) - q[3].y};
    for (auto& p : q) p += snap;
    DrawList::Source src{nullptr, 0, 0, block.get()};
    Material m = materialKind();
    Color c = color;
    c.a *= alpha;
    if (effect != TextEffect::None) {
        Color ec = effectColor;
        // The effect fades with the text: an effect alpha of 0.5 on text at 0.5 gives 0.25.
        ec.a *= c.a;
        Vec2 d = toDevice.ApplyVector(effectDistance);
        // An outline uses all four diagonal offsets, a shadow just the first. Each is rounded so
        // the copies stay on the pixel grid of the snapped text.
        Vec2 offsets[4] = {d, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
        int n = effect == TextEffect::Outline ? 4 : 1;
        for (int i = 0; i < n; i++) {
            Vec2 o{std::round(offsets[i].x), std::round(offsets[i].y)};
            Vec2 e[4] = {q[0] + o, q[1] + o, q[2] + o, q[3] + o};
            out.Quad(src, e, {0, 0}, {1, 1}, ec, m);
        }
    }
    // Added after the effect copies so that the text lies over them.
    out.Quad(src, q, {0, 0}, {1, 1}, c, m);
}

void Text::Serialize(FieldVisitor& v) {
    Graphic::Serialize(v);
    v.Field("text", text);
    v.Field("font", font);
    v.Field("fontSize", fontSize);
    // The names follow TextAnchor's order, on which the column and row arithmetic in Draw also
    // depends.
    EnumField(v, "alignment", alignment,
              {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
    v.Field("lineSpacing", lineSpacing);
    EnumField(v, "horizontalOverflow", horizontalOverflow, {"Wrap", "Overflow"});
    EnumField(v, "verticalOverflow", verticalOverflow, {"Truncate", "Overflow"});
    v.Field("resizeTextForBestFit", resizeTextForBestFit);
    v.Field("resizeTextMinSize", resizeTextMinSize);
    v.Field("resizeTextMaxSize", resizeTextMaxSize);
    EnumField(v, "effect", effect, {"None", "Outline", "Shadow"});
    v.Field("effectColor", effectColor);
    v.Field("effectDistance", effectDistance);
}

}  // namespace eng
