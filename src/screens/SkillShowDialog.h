#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

// Teaches the skill bubble of a teaching level: the skill GameDataManager.currentUnlockType names.
class SkillShowDialog : public Dialog {
public:
    static constexpr const char* PATH = "SkillShowDialog";
    static constexpr float kPictureDelay = 0.2f;
    static constexpr FontSize descriptionSize{37, 37, 34, 0};

    /// Parent of one picture per skill type, in type order.
    eng::Ref<eng::GameObject> bubbleImage;
    eng::Ref<eng::GameObject> currentImage;
    eng::Ref<eng::Text> descriptionText;

    /// Adds the dialog on top of the layer stack.
    static SkillShowDialog* Show();

    void OnShow() override;
    /// "btn_close" and "btn_ok" close it.
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;
};
