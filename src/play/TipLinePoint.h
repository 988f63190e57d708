#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

#include <string>

namespace eng {
class SortingGroup;
class SpriteRenderer;
}  // namespace eng

// One dot of the launcher's aim line or guide line: a ring tinted with the line's colour around a centre
// picture. Every dot of both lines shares one colour and one centre picture.
class TipLinePoint : public eng::Behaviour {
public:
    /// Draw order of a dot that is seen; dots on the launcher and parked ones sit behind the background.
    static constexpr int kShownOrder = -98;
    static constexpr int kHiddenOrder = -110;
    /// A beam's dots draw above the board's effects.
    static constexpr int kBeamRaise = 30;
    static constexpr eng::Color kGuideColor{0.35f, 0.95f, 0.35f, 1};

    static inline eng::Color lineColor = eng::Color::White();
    static inline std::string centerSprite;

    eng::Ref<eng::SpriteRenderer> center;  ///< the dot's centre
    eng::Ref<eng::SpriteRenderer> img;     ///< its ring
    eng::Ref<eng::SortingGroup> sortGroup;

    /// Places and shows the dot; `count` <= 0 is the dot on the launcher or a parked one.
    void Show(int count, eng::Vec3 pos, bool isBeam, bool isTrueLine);
    void Hide();
    /// The colour and centre picture of every dot from now on.
    static void ChangeLineColor(eng::Color color, const std::string& sprite);

    void Serialize(eng::FieldVisitor& v) override;
};
