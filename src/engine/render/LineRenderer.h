#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace eng {

// A polyline of constant width, in world space or the object's local space. With a texture it is
// tiled along the line, one tile every `tileLength` world units (dotted guide lines).
class LineRenderer : public Renderer {
public:
    std::vector<Vec3> points;
    bool useWorldSpace = true;
    float width = 0.1f;                 ///< world units
    Color color = Color::White();
    Color endColor = Color::White();    ///< colour at the last point (gradient along the line)
    std::string texture;                ///< sprite path; empty draws a solid line
    float tileLength = 0;               ///< world units per texture tile; 0 stretches the texture

    void SetPositions(std::vector<Vec3> p) { points = std::move(p); }
    void SetPosition(int index, Vec3 p);
    int positionCount() const { return int(points.size()); }
    /// Sets both ends' colour.
    void SetColor(Color c) { color = endColor = c; }

    void Draw(DrawList& out, const Matrix2D& world) override;
    void Serialize(FieldVisitor& v) override;
};

}  // namespace eng
