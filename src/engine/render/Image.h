#pragma once
#include "engine/core/Vec2.h"
#include "engine/render/Graphic.h"

#include <array>
#include <memory>
#include <vector>

namespace eng {

class Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Fill origins by method (the int stored in Image::fillOrigin):
//   Horizontal: 0 left, 1 right.            Vertical: 0 bottom, 1 top.
//   Radial90:  0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the corner it turns about).
//   Radial180: 0 bottom, 1 left, 2 top, 3 right (the edge whose centre it turns about).
//   Radial360: 0 bottom, 1 right, 2 top, 3 left (the side the sweep starts from, about the centre).

// A UI picture: a sprite stretched over the rect (simple), 9-sliced by its border (sliced), or
// partly drawn by fillAmount (filled). Without a sprite it is a plain coloured rectangle.
class Image : public Graphic {
public:
    std::string sprite;                   ///< resource path; empty: a white rectangle tinted by color
    ImageType type = ImageType::Simple;   ///< serialised as "imageType" ("type" names the component)
    bool preserveAspect = false;          ///< simple and filled: fit the sprite's aspect inside the rect
    bool fillCenter = true;               ///< sliced: draw the middle
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;                 ///< 0..1
    bool fillClockwise = true;
    std::vector<float> border;            ///< optional override of the sprite's border (l, b, r, t, sprite pixels)
    float pixelsPerUnitMultiplier = 1;    ///< sliced: divides the border's drawn size

    struct Triangle {
        std::array<Vec2, 3> p;  ///< in the unit square; the texture coordinate equals the position
    };
    /// The part of the unit square that a fill covers, as triangles.
    static std::vector<Triangle> FillGeometry(FillMethod method, int origin, float amount, bool clockwise);

    void SetSprite(const std::string& path) { sprite = path; }
    std::shared_ptr<Sprite> spriteAsset();
    /// Sizes the rect to the sprite's natural size.
    void SetNativeSize();

    float preferredWidth() override;
    float preferredHeight() override;
    void Draw(DrawList& out, const Matrix2D& toDevice, float alpha) override;
    void Serialize(FieldVisitor& v) override;

private:
    std::array<float, 4> Border();
    std::shared_ptr<Sprite> loaded_;
    std::string loadedPath_;
};

}  // namespace eng
