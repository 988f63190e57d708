#pragma once
#include "core/FontSize.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Text;
}  // namespace eng

// One launcher-skin card of the skill dialog: title, how the skin is obtained, what it does, and the
// select button, whose object name carries the skin number ("Select2").
class LauncherParam : public eng::Behaviour {
public:
    static constexpr FontSize fontSize{30, 30, 0, 0};
    static constexpr FontSize selectTextSize{42, 42, 30, 0};
    static constexpr FontSize textSize{23, 25, 23, 0};

    eng::Ref<eng::GameObject> selectBtn;
    eng::Ref<eng::Text> selectText;  ///< "Text" under selectBtn
    eng::Ref<eng::Text> itemName;
    /// Its first child text holds the skin's description.
    eng::Ref<eng::Text> description;
    std::vector<eng::Ref<eng::GameObject>> particlesRender;

    /// The skin number in selectBtn's name; 0 (logged) when it has none.
    int SkinNumber() const;
    /// sprites: [0] not owned, [1] owned, [2] in use.
    void InitParam(bool hasGet, bool used, const std::vector<std::string>& sprites);

    void Serialize(eng::FieldVisitor& v) override;
};
