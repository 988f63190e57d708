#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

// The level-number block of the pre-level window on challenge levels: a number and a label picture
// under one parent, in reading order of the language (Arabic puts the number first).
class GetInGameLevelLayout : public eng::Behaviour {
public:
    eng::Ref<eng::Text> levelText;
    eng::Ref<eng::Image> levelImg;

    /// Active exactly when `state`; then the number levelIndex mod 10000 + 1 and the label of the mode.
    void Show(int levelIndex, bool state);
    void Serialize(eng::FieldVisitor& v) override;
};
