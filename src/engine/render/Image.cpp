/*
 * Turns a sprite, a rectangle and the fill settings into quads or triangles for the draw list.
 * Draw fits the rectangle to the sprite if asked, then takes one of three ways: nine slices, a
 * partial fill or a single quad. FillGeometry works in the unit square, so its points serve both
 * as positions and as texture coordinates. Sprite users go through spriteAsset, which loads on
 * first need and again when the path changes.
 */
#include "engine/render/Image.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/DrawList.h"
#include "engine/render/EnumField.h"
#include "engine/render/Matrix2D.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

BUBBLES_COMPONENT(Image);

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Where a ray from p at angle a (degrees) leaves the unit square.
Vec2 Exit(Vec2 p, float a) {
    float r = a * kPi / 180;
    Vec2 d{std::cos(r), std::sin(r)};
    float t = 1e9f;
    // Only sides the ray heads for are tested, and the nearest wins: from (0.5, 0.5) at 45 degrees
    // it leaves at (1, 1). Parts below 1e-7 count as zero, because the cosine of 90 degrees comes
    // out slightly off zero and could stop a ray that runs along a side.
    if (d.x > 1e-7f) t = std::min(t, (1 - p.x) / d.x);
    if (d.x < -1e-7f) t = std::min(t, -p.x / d.x);
    if (d.y > 1e-7f) t = std::min(t, (1 - p.y) / d.y);
    if (d.y < -1e-7f) t = std::min(t, -p.y / d.y);
    if (t > 1e8f) t = 0;
    Vec2 q = p + d * t;
    return {std::clamp(q.x, 0.0f, 1.0f), std::clamp(q.y, 0.0f, 1.0f)};
}

void Rect2(std::vector<Image::Triangle>& out, float x0, float y0, float x1, float y1) {
    out.push_back({{Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}}});
    out.push_back({{Vec2{x0, y0}, Vec2{x1, y1}, Vec2{x0, y1}}});
}
}  // namespace

// Returns the filled part of the unit square as triangles, none when the amount is zero or less.
// Amounts above 1 count as 1.
std::vector<Image::Triangle> Image::FillGeometry(FillMethod method, int origin, float amount, bool clockwise) {
    std::vector<Triangle> out;
    float a = std::clamp(amount, 0.0f, 1.0f);
    if (a <= 0) return out;
    // Straight fills have two origins and radial ones four; the clamp also keeps the table lookups
    // below in range.
    origin = std::clamp(origin, 0, method == FillMethod::Horizontal || method == FillMethod::Vertical ? 1 : 3);
    switch (method) {
        case FillMethod::Horizontal:
            // Origin 0 grows from x = 0, the other from x = 1: amount 0.25 with origin 1 covers
            // 0.75..1.
            origin == 0 ? Rect2(out, 0, 0, a, 1) : Rect2(out, 1 - a, 0, 1, 1);
            return out;
        case FillMethod::Vertical:
            origin == 0 ? Rect2(out, 0, 0, 1, a) : Rect2(out, 0, 1 - a, 1, 1);
            return out;
        default: break;
    }
    // The pivot the sweep turns about, where a clockwise sweep starts (degrees, counter-clockwise
    // from +x) and the sweep's full range.
    Vec2 pivot;
    float start, range;
    if (method == FillMethod::Radial90) {
        static const Vec2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float starts[4] = {90, 0, -90, 180};
        pivot = pivots[origin], start = starts[origin], range = 90;
    } else if (method == FillMethod::Radial180) {
        static const Vec2 pivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float starts[4] = {180, 90, 0, -90};
        pivot = pivots[origin], start = starts[origin], range = 180;
    } else {
        static const float starts[4] = {-90, 0, 90, 180};
        pivot = {0.5f, 0.5f}, start = starts[origin], range = 360;
    }
    // The sweep as rising angles. Radial90 at origin 0 and amount 0.5 covers 45..90 clockwise and
    // 0..45 the other way: a counter-clockwise sweep starts at the far end of the range, so both
    // cover the same area when full. A full circle has no far end and starts at the same angle.
    float lo, hi;
    if (clockwise) {
        lo = start - range * a, hi = start;
    } else if (range == 360) {
        lo = start, hi = start + range * a;
    } else {
        lo = start - range, hi = start - range + range * a;
    }
    // A fan from the pivot through the square's corners inside the sweep.
    std::vector<std::pair<float, Vec2>> rim{{lo, Exit(pivot, lo)}};
    static const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vec2 c : corners) {
        Vec2 d = c - pivot;
        // A corner that is the pivot itself has no direction.
        if (d.SqrLength() < 1e-8f) continue;
        float ang = std::atan2(d.y, d.x) * 180 / kPi;
        // Brings the angle into the turn that begins at lo: with lo = 45, a corner at -135 becomes
        // 225. Adding 720 keeps the fmod argument from going negative.
        ang = lo + std::fmod(ang - lo + 720.0f, 360.0f);
        // Corners on either end are already there as exit points, and adding them again would give
        // empty triangles.
        if (ang > lo + 1e-3f && ang < hi - 1e-3f) rim.emplace_back(ang, c);
    }
    rim.emplace_back(hi, Exit(pivot, hi));
    // The two ends stay in place; only the corners between them are put in sweep order.
    std::sort(rim.begin() + 1, rim.end() - 1, [](auto& x, auto& y) { return x.first < y.first; });
    // Neighbouring rim points make one triangle each with the pivot: a full Radial360 has two ends
    // and four corners, so five triangles.
    for (size_t i = 0; i + 1 < rim.size(); i++) out.push_back({{pivot, rim[i].second, rim[i + 1].second}});
    return out;
}

std::shared_ptr<Sprite> Image::spriteAsset() {
    if (sprite.empty()) {
        loaded_.reset();
        loadedPath_.clear();
        return nullptr;
    }
    // Comparing the path lets a changed sprite field take effect at the next call, with no setter
    // needed.
    if (!loaded_ || loadedPath_ != sprite) {
        loaded_ = Sprite::Load(sprite);
        loadedPath_ = sprite;
    }
    return loaded_;
}

// Entries 0 and 2 are measured across, 1 and 3 upwards. The image's own border counts only with
// exactly four numbers; otherwise the sprite's is used, or zeros without a sprite.
std::array<float, 4> Image::Border() {
    if (border.size() == 4) return {border[0], border[1], border[2], border[3]};
    auto s = spriteAsset();
    return s ? s->border() : std::array<float, 4>{0, 0, 0, 0};
}

void Image::SetNativeSize() {
    auto s = spriteAsset();
    auto* rt = rectTransform();
    if (!s || !rt) return;
    // At 100 pixels per unit one sprite pixel is one canvas unit; at 200 a sprite 300 wide becomes
    // 150.
    float k = 100 / s->pixelsPerUnit();
    rt->SetSizeWithCurrentAnchors(true, s->size().x * k);
    rt->SetSizeWithCurrentAnchors(false, s->size().y * k);
}

float Image::preferredWidth() {
    auto s = spriteAsset();
    if (!s) return 0;
    // A sliced image can shrink to its borders: 20 + 30 at 100 pixels per unit and a multiplier of
    // 2 gives 25. The lower bound on the multiplier avoids dividing by zero.
    if (type == ImageType::Sliced) {
        auto b = Border();
        return (b[0] + b[2]) * 100 / s->pixelsPerUnit() / std::max(1e-3f, pixelsPerUnitMultiplier);
    }
    return s->size().x * 100 / s->pixelsPerUnit();
}

float Image::preferredHeight() {
    auto s = spriteAsset();
    if (!s) return 0;
    if (type == ImageType::Sliced) {
        auto b = Border();
        return (b[1] + b[3]) * 100 / s->pixelsPerUnit() / std::max(1e-3f, pixelsPerUnitMultiplier);
    }
    return s->size().y * 100 / s->pixelsPerUnit();
}

void Image::Draw(DrawList& out, const Matrix2D& toDevice, float alpha) {
    auto* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    // Also protects the width to height ratio below from a zero height.
    if (r.width == 0 || r.height == 0) return;
    auto s = spriteAsset();
    Color c = color;
    c.a *= alpha;
    Material m = materialKind();
    Vec2 axis = toDevice.AxisScale();

    if (s && preserveAspect && type != ImageType::Sliced) {
        // Shrinks the side that is too long and shares the spare room by the pivot: a 2:1 sprite
        // in a 100 x 100 rectangle gets height 50 and, with pivot 0.5, moves up by 25.
        float sa = s->size().x / s->size().y, ra = r.width / r.height;
        if (sa > ra) {
            float h = r.width / sa;
            r.y += (r.height - h) * rt->pivot.y, r.height = h;
        } else {
            float w = r.height * sa;
            r.x += (r.width - w) * rt->pivot.x, r.width = w;
        }
    }

    DrawList::Source src;
    if (type == ImageType::Sliced && s) {
        auto b = Border();
        // Without any border there is nothing to slice, and the image goes on as one stretched
        // quad.
        if (b[0] > 0 || b[1] > 0 || b[2] > 0 || b[3] > 0) {
            // Borders drawn at sprite pixels * 100 / pixelsPerUnit canvas units.
            float k = 100 / s->pixelsPerUnit() / std::max(1e-3f, pixelsPerUnitMultiplier);
            Vec2 nat = s->size();
            // The raster size follows the scale of the borders and not the rectangle, since the
            // slices share one picture of the whole sprite.
            auto [bw, bh] = s->BucketFor(nat.x * k * axis.x, nat.y * k * axis.y);
            float edges[4] = {b[0] * k, b[1] * k, b[2] * k, b[3] * k};
            float uv[4] = {b[0] / nat.x, b[1] / nat.y, b[2] / nat.x, b[3] / nat.y};
            out.NineSlice({s.get(), bw, bh, nullptr}, toDevice, r.x, r.y, r.width, r.height, edges, uv, c, m, fillCenter);
            return;
        }
    }
    if (s) {
        // The axis scale turns canvas units into device pixels, so the raster fits the size on
        // screen. Without a sprite the source stays empty and the shape is a plain colour.
        auto [bw, bh] = s->BucketFor(r.width * axis.x, r.height * axis.y);
        src = {s.get(), bw, bh, nullptr};
    }
    if (type == ImageType::Filled) {
        auto tris = FillGeometry(fillMethod, fillOrigin, fillAmount, fillClockwise);
        std::vector<Vec2> pos, uv;
        pos.reserve(tris.size() * 3);
        uv.reserve(tris.size() * 3);
        for (auto& t : tris)
            for (Vec2 p : t.p) {
                // The same unit point gives position and texture coordinate, so a partial fill
                // uncovers the sprite and does not squeeze it.
                pos.push_back(toDevice.Apply({r.x + p.x * r.width, r.y + p.y * r.height}));
                uv.push_back(p);
            }
        out.Triangles(src, pos.data(), uv.data(), int(pos.size()), c, m);
        return;
    }
    Vec2 q[4] = {toDevice.Apply({r.x, r.y}), toDevice.Apply({r.x + r.width, r.y}), toDevice.Apply({r.x + r.width, r.y + r.height}),
                 toDevice.Apply({r.x, r.y + r.height})};
    out.Quad(src, q, {0, 0}, {1, 1}, c, m);
}

void Image::Serialize(FieldVisitor& v) {
    Graphic::Serialize(v);
    v.Field("sprite", sprite);
    EnumField(v, "imageType", type, {"Simple", "Sliced", "Filled"});  // "type" names the component
    v.Field("preserveAspect", preserveAspect);
    v.Field("fillCenter", fillCenter);
    EnumField(v, "fillMethod", fillMethod, {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"});
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillAmount", fillAmount);
    v.Field("fillClockwise", fillClockwise);
    v.Field("border", border);
    v.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

}  // namespace eng
