#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

namespace eng {
class Text;
}

// Gives a title object one place to put its text (SceneUtil::SetTitle).
class TextHolder : public eng::Behaviour {
public:
    eng::Ref<eng::Text> text;

    /// Sets the text; nothing without one.
    void SetText(const std::string& value);
    /// Shows or hides the text's object; nothing without one.
    void SetTextActive(bool active);

    void Serialize(eng::FieldVisitor& v) override;
};
