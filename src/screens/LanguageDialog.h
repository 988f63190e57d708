#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <vector>

namespace eng {
class GameObject;
class Image;
class Toggle;
}  // namespace eng

// One toggle per language; switching a toggle on switches the game's language. Each toggle's object
// name is its language number ("0" English, "1" Arabic, "2" German, "3" Portuguese).
class LanguageDialog : public Dialog {
public:
    static constexpr const char* PATH = "LanguageDialog";

    /// The toggles' objects, in a toggle group.
    std::vector<eng::Ref<eng::GameObject>> toggles;
    eng::Ref<eng::Image> dialogTitle;

    void Awake() override;
    void OnShow() override;
    /// A toggle changed: a player's switch-on sends "bubble_language_set" once and sets the language;
    /// the switch-offs and the dialog's own marking at its showing change nothing.
    void OnToggleClick(eng::Toggle* toggle, bool isOn);
    /// "Exit" closes it.
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    bool settingUp_ = false;
};
