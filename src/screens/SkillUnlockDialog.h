#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

// Announces a newly unlocked skill bubble: the skill GameDataManager.currentUnlockType names.
class SkillUnlockDialog : public Dialog {
public:
    static constexpr const char* PATH = "SkillUnlockDialog";
    static constexpr float kPictureDelay = 0.2f;

    /// Parent of one picture per skill type, in type order.
    eng::Ref<eng::GameObject> bubbleImage;
    eng::Ref<eng::GameObject> currentImage;
    eng::Ref<eng::Text> okText;
    eng::Ref<eng::Text> unlockText;

    /// Adds the dialog on top of the layer stack.
    static SkillUnlockDialog* Show();

    void OnShow() override;
    /// "btn_close" and "btn_ok" close it.
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;
};
