#pragma once
#include "core/BubbleColors.h"
#include "engine/core/Color.h"

#include <string>

// The bubble colour palette and the fixed UI colours.
class ColorHelper {
public:
    /// The palette: green, orange, turquoise, blue, red, purple, pink, yellow, then pink and yellow again
    /// (the entries of the black hole and lightning powers).
    static constexpr eng::Color colors[10] = {
        eng::Color::FromHex(0x36BF07FF), eng::Color::FromHex(0xFF9000FF), eng::Color::FromHex(0x00E7B9FF),
        eng::Color::FromHex(0x1D69D6FF), eng::Color::FromHex(0xCD1608FF), eng::Color::FromHex(0x9D12C9FF),
        eng::Color::FromHex(0xFF25EDFF), eng::Color::FromHex(0xFFD200FF), eng::Color::FromHex(0xFF25EDFF),
        eng::Color::FromHex(0xFFD200FF)};

    static constexpr eng::Color textColor = eng::Color::FromHex(0x56E3FCFF);      ///< level numbers on the map
    static constexpr eng::Color levelColor = eng::Color::FromHex(0xA8A8A8FF);
    static constexpr eng::Color levelMaxColor = eng::Color::FromHex(0xA352FFFF);  ///< a skill grade label at the top grade
    static constexpr eng::Color usedColor = eng::Color::FromHex(0x4DFF00FF);      ///< the shown page tab
    static constexpr eng::Color selectColor = eng::Color::FromHex(0x002E01FF);    ///< other page tabs; an affordable price
    static constexpr eng::Color noGetColor = eng::Color::FromHex(0xDDDDDDFF);     ///< a price that cannot be paid
    static constexpr eng::Color redColor = eng::Color::FromHex(0xC72512FF);

    /// The display colour of a bubble colour; Random, Green and unknown values show green.
    static eng::Color ColorToScenaColor(BubbleColors::Color color);
    static eng::Color GetSentryColor(BubbleColors::Color color) { return ColorToScenaColor(color); }
    /// The display colour of a shot power (BubbleColors::kPower* numbering): Beam, BlackHole and
    /// Lightning have their own, every other power pink.
    static eng::Color GetSuperPowerColor(int power);
    /// The bubble colour whose value is `num` (the colour numbers of the data tables).
    static BubbleColors::Color NumToBubbleColor(int num);
    static eng::Color GetTextColor() { return textColor; }
    /// Writes `text` wrapped in a colour tag to the debug log.
    static void LogColored(const std::string& text, const std::string& color);
};
