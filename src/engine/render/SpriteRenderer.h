#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace eng {

class Sprite;

enum class SpriteDrawMode { Simple, Sliced };

// Draws a sprite at its natural size (sprite pixels / pixelsPerUnit world units) around its pivot,
// or 9-sliced to `size` world units.
class SpriteRenderer : public Renderer {
public:
    std::string sprite;                 ///< resource path; empty draws nothing
    Color color = Color::White();
    bool flipX = false, flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};                    ///< world units, for the sliced mode

    void SetSprite(const std::string& path) { sprite = path; }
    /// The loaded sprite (or the fallback), or null when the path is empty.
    std::shared_ptr<Sprite> spriteAsset();
    /// World-space size of the drawn picture before scaling by the transform.
    Vec2 drawSize();

    void Draw(DrawList& out, const Matrix2D& world) override;
    void Serialize(FieldVisitor& v) override;

private:
    std::shared_ptr<Sprite> loaded_;
    std::string loadedPath_;
};

}  // namespace eng
