#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

namespace eng {
class Image;
class Text;
}  // namespace eng

// One number ball of a row: the picture "Image" and the number "Text" under its first child.
class BallItem : public eng::Behaviour {
public:
    eng::Ref<eng::Image> ballIcon;
    eng::Ref<eng::Text> numText;

    void Awake() override;
    /// Sets the number; the ball shows exactly when the text is not empty.
    void Show(const std::string& num);
    /// Puts `icon` (a sprite path) on the ball.
    void ShowFlag(const std::string& icon);
};
