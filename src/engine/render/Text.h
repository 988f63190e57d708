#pragma once
#include "engine/core/Vec2.h"
#include "engine/render/Graphic.h"

#include <memory>
#include <string>

namespace eng {

class TextBlock;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class TextEffect { None, Outline, Shadow };

// A UI text in UTF-8: laid out in its rect with the alignment, wrapped at the rect's width (or not),
// lines that do not fit dropped (or not), optionally shrunk to fit (best fit). Arabic is shaped and
// laid out right to left, mixed text is split into runs of one direction, and each run uses the font
// that has its script (the Latin fonts fall back to the Arabic ones). Laid-out text is cached, so a
// text that does not change is not rendered again.
class Text : public Graphic {
public:
    std::string text;
    std::string font = "Fonts/NotoSans-Regular";  ///< resource path of a .ttf under data/
    int fontSize = 28;                            ///< em size, reference pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10, resizeTextMaxSize = 40;
    TextEffect effect = TextEffect::None;
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};                   ///< reference pixels

    void SetText(const std::string& t) { text = t; }
    /// The size used after best fit (fontSize without it).
    int appliedFontSize();
    /// Width of the text on one line per paragraph (no wrapping), reference pixels.
    float preferredWidth() override;
    /// Height of the text wrapped at the rect's current width, reference pixels.
    float preferredHeight() override;

    void Draw(DrawList& out, const Matrix2D& toDevice, float alpha) override;
    void Serialize(FieldVisitor& v) override;

private:
    std::shared_ptr<const TextBlock> Layout(float scale, int size, bool wrap, float wrapWidth, float maxHeight);
    int BestFitSize(float scale, Vec2 rectSize);
    std::string fitFor_;  // what the cached best-fit size was computed for
    int fitSize_ = 0;
};

}  // namespace eng
