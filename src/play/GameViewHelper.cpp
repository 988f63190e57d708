/*
 * Maps cells to points and back, holding no state. Cell centres are computed in the board's local
 * frame, then transformed to world; world points go through the inverse transform to LocateLocal.
 * Both directions must agree on row pitch and odd-row shift.
 */
#include "play/GameViewHelper.h"

#include "engine/core/Transform.h"

namespace {
constexpr float kSin60 = 0.8660254f;       // row pitch is 2r * sin 60
constexpr float kInvSqrt3 = 0.57735026f;  // half a hexagon side over r
}  // namespace

eng::Vec2 GameViewHelper::GetCellCenterLocalPosition(int rowFromTop, int colFromLeft, float radius) {
    float x = radius + 2 * radius * float(colFromLeft);
    if (rowFromTop & 1) x += radius;
    // With radius 1, row 1 lies at -1 - 1.732 = -2.732.
    float y = -radius - (2 * kSin60) * radius * float(rowFromTop);
    return {x, y};
}

eng::Vec2 GameViewHelper::GetCellCenterWorldPosition(const eng::Transform& board, int rowFromTop, int colFromLeft,
                                                     float radius) {
    eng::Vec2 local = GetCellCenterLocalPosition(rowFromTop, colFromLeft, radius);
    return board.TransformPoint(eng::Vec3{local.x, local.y, 0}).xy();
}

GameViewHelper::ColRow GameViewHelper::LocateBubble(eng::Vec3 worldPos, const eng::Transform& board, float radius) {
    return LocateLocal(board.InverseTransformPoint(worldPos).xy(), radius);
}

GameViewHelper::ColRow GameViewHelper::LocateBubble(const eng::Transform& bubble, const eng::Transform& board,
                                                    float radius) {
    return LocateBubble(bubble.position(), board, radius);
}

GameViewHelper::ColRow GameViewHelper::LocateLocal(eng::Vec2 local, float radius) {
    const float r = radius;
    const float a = r * kInvSqrt3;
    // Equals the row pitch: a band spans one row's slanted tops (a) plus its straight sides (2a).
    const float h = 3 * a;
    // Depth below the top corners of row 0's hexagons.
    const float yDepth = (r / kSin60 - r) - local.y;
    const int d = int(yDepth / h);
    const bool odd = d % 2 == 1;
    const float x = odd ? local.x - r : local.x;
    const int q = int(x / (2 * r));
    const float o = x - 2 * r * float(q);
    const double f = double(o) * double(a) / double(r);
    // Up to one band above the board, d truncates to 0 and g is negative, so a test below yields
    // row -1.
    const float g = yDepth - h * float(d);
    // Strict tests: a point on a slanted edge belongs to the lower cell.
    if (double(a) - f > double(g)) return {odd ? q : q - 1, d - 1};
    // The upper-right neighbour is column q + 1 only from odd rows, which sit r further right.
    if (f - double(a) > double(g)) return {odd ? q + 1 : q, d - 1};
    return {q, d};
}
