/*
 * Resolves a sprite path to a loaded picture and emits it as one quad or a nine-slice. Draw places
 * the picture around its pivot in local units, mirrors it if asked, and uses the world matrix's
 * axis scale to choose a raster size. The loaded sprite is kept between draws, so assigning a new
 * path takes effect at the next lookup.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/DrawList.h"
#include "engine/render/EnumField.h"
#include "engine/render/Matrix2D.h"
#include "engine/render/Sprite.h"


namespace eng {

BUBBLES_COMPONENT(SpriteRenderer);

std::shared_ptr<Sprite> SpriteRenderer::spriteAsset() {
    if (sprite.empty()) {
        loaded_.reset();
        loadedPath_.clear();
        return nullptr;
    }
    // The cache is keyed on the requested path, so a fallback picture is kept too and is not
    // looked up again until the path changes. A null result is retried on each call.
    if (!loaded_ || loadedPath_ != sprite) {
        loaded_ = Sprite::Load(sprite);
        loadedPath_ = sprite;
    }
    return loaded_;
}

Vec2 SpriteRenderer::drawSize() {
    if (drawMode == SpriteDrawMode::Sliced) return size;
    auto s = spriteAsset();
    return s ? s->size() / s->pixelsPerUnit() : Vec2{};
}

void SpriteRenderer::Draw(DrawList& out, const Matrix2D& worldIn) {
    auto s = spriteAsset();
    if (!s) return;
    Material m = materialKind();
    Vec2 sz = drawSize();
    Vec2 pv = s->pivot();
    // Lower-left corner relative to the pivot: a width of 2 with pivot 0.5 starts at -1.
    float x0 = -pv.x * sz.x, y0 = -pv.y * sz.y;
    // Flips mirror the picture about its own centre.
    Matrix2D world = worldIn;
    if (flipX || flipY) {
        Vec2 c{x0 + sz.x / 2, y0 + sz.y / 2};
        // Read from right to left: the centre moves to the origin, the picture is mirrored, then
        // it moves back.
        world = worldIn * Matrix2D::Translate(c) * Matrix2D::Scale({flipX ? -1.f : 1.f, flipY ? -1.f : 1.f}) * Matrix2D::Translate(-c);
    }
    Vec2 axis = world.AxisScale();
    if (drawMode == SpriteDrawMode::Simple || !s->hasBorder()) {
        auto [bw, bh] = s->BucketFor(sz.x * axis.x, sz.y * axis.y);
        Vec2 c[4] = {world.Apply({x0, y0}), world.Apply({x0 + sz.x, y0}), world.Apply({x0 + sz.x, y0 + sz.y}), world.Apply({x0, y0 + sz.y})};
        out.Quad({s.get(), bw, bh, nullptr}, c, {0, 0}, {1, 1}, color, m);
        return;
    }
    // Sliced: corners keep their natural size (sprite pixels / pixelsPerUnit), the middle stretches.
    auto b = s->border();
    float ppu = s->pixelsPerUnit();
    Vec2 nat = s->size();
    // The raster follows the natural size rather than the stretched one, so resizing a panel
    // reuses it.
    auto [bw, bh] = s->BucketFor(nat.x / ppu * axis.x, nat.y / ppu * axis.y);
    // The same borders in two measures, both in left, bottom, right, top order. A 20-pixel border
    // on a 100-pixel side at 100 pixels per unit is 0.2 world units and 0.2 of the texture.
    float edges[4] = {b[0] / ppu, b[1] / ppu, b[2] / ppu, b[3] / ppu};
    float uv[4] = {b[0] / nat.x, b[1] / nat.y, b[2] / nat.x, b[3] / nat.y};
    out.NineSlice({s.get(), bw, bh, nullptr}, world, x0, y0, sz.x, sz.y, edges, uv, color, m);
}

void SpriteRenderer::Serialize(FieldVisitor& v) {
    Renderer::Serialize(v);
    v.Field("sprite", sprite);
    v.Field("color", color);
    v.Field("flipX", flipX);
    v.Field("flipY", flipY);
    EnumField(v, "drawMode", drawMode, {"Simple", "Sliced"});
    v.Field("size", size);
}

}  // namespace eng
