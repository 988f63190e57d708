#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

namespace eng {
class Image;
class Text;
}  // namespace eng

class ObstacleTipData;

// One obstacle of the catalogue: its icon, name and explanation.
class ObstacleTipItem : public eng::Behaviour {
public:
    eng::Ref<eng::Image> icon;
    eng::Ref<eng::Text> title;
    eng::Ref<eng::Text> description;

    /// Fills the item from its row: the icon under `iconPath` (the shared fallback when it is missing)
    /// at its native size, and the two texts.
    void Init(const ObstacleTipData& row, const std::string& iconPath);
    void Serialize(eng::FieldVisitor& v) override;
};
