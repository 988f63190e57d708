/*
 * Draws a polyline as one quad per segment, or one per texture tile when a tile length is set.
 * Draw finds the map from point coordinates to device pixels, then walks the points twice: once
 * for the total length, once to emit quads. The distance walked and the tile phase carry over
 * between segments, so gradient and pattern run on through corners.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Matrix2D.h"
#include "engine/render/Sprite.h"

#include <cmath>

namespace eng {

BUBBLES_COMPONENT(LineRenderer);

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index < 0) return;
    // Index 4 on a two-point line makes five points, with 2 and 3 left at their default.
    if (index >= int(points.size())) points.resize(index + 1);
    points[index] = p;
}

void LineRenderer::Draw(DrawList& out, const Matrix2D& world) {
    if (points.size() < 2 || width <= 0) return;
    Matrix2D toDevice = world;
    // The incoming matrix expects local coordinates, so for world-space points the object's own
    // transform is undone first.
    if (useWorldSpace) {
        Transform* t = transform();
        Vec3 p = t->position(), s = t->lossyScale();
        toDevice = world * Matrix2D::TRS({p.x, p.y}, t->rotationZ(), {s.x, s.y}).Inverse();
    }
    float unitPx = toDevice.AxisScale().x;  // device pixels per line unit
    float halfW = width * unitPx / 2;
    std::shared_ptr<Sprite> tex = texture.empty() ? nullptr : Sprite::Load(texture);
    Material m = materialKind();

    float total = 0;
    for (size_t i = 1; i < points.size(); i++) total += (points[i].xy() - points[i - 1].xy()).Length();
    if (total <= 0) return;

    float walked = 0;
    float phase = 0;  // position inside the current tile, 0..1
    for (size_t i = 1; i < points.size(); i++) {
        Vec2 a = points[i - 1].xy(), b = points[i].xy();
        float len = (b - a).Length();
        if (len <= 1e-6f) continue;
        Vec2 da = toDevice.Apply(a), db = toDevice.Apply(b);
        Vec2 dir = (db - da).Normalized();
        Vec2 n{-dir.y * halfW, dir.x * halfW};
        // Each quad gets one flat colour, taken at its middle: two equal untextured segments get
        // 1/4 and 3/4 of the gradient.
        auto colourAt = [&](float along) { return Color::Lerp(color, endColor, (walked + along) / total); };
        if (!tex || tileLength <= 0) {
            Vec2 c[4] = {da - n, db - n, db + n, da + n};
            DrawList::Source src;
            if (tex) {
                auto [bw, bh] = tex->BucketFor(len * unitPx, halfW * 2);
                src = {tex.get(), bw, bh, nullptr};
            }
            out.Quad(src, c, {0, 0}, {1, 1}, colourAt(len / 2), m);
        } else {
            auto [bw, bh] = tex->BucketFor(tileLength * unitPx, halfW * 2);
            float at = 0;
            while (at < len - 1e-6f) {
                // With tileLength 1 and segments of 0.6 and 0.8, the quads cover u 0 to 0.6, then
                // 0.6 to 1, then 0 to 0.4.
                float step = std::min((1 - phase) * tileLength, len - at);
                Vec2 p0 = Vec2::Lerp(da, db, at / len), p1 = Vec2::Lerp(da, db, (at + step) / len);
                Vec2 c[4] = {p0 - n, p1 - n, p1 + n, p0 + n};
                float u1 = phase + step / tileLength;
                out.Quad({tex.get(), bw, bh, nullptr}, c, {phase, 0}, {u1, 1}, colourAt(at + step / 2), m);
                at += step;
                // A phase of exactly 1 would make the next step zero, and the loop would never
                // end.
                phase = u1 >= 1 - 1e-5f ? 0 : u1;
            }
        }
        walked += len;
    }
}

void LineRenderer::Serialize(FieldVisitor& v) {
    Renderer::Serialize(v);
    v.Field("points", points);
    v.Field("useWorldSpace", useWorldSpace);
    v.Field("width", width);
    v.Field("color", color);
    v.Field("endColor", endColor);
    v.Field("texture", texture);
    v.Field("tileLength", tileLength);
}

}  // namespace eng
