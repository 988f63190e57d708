#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"
#include "ui/Message.h"

namespace eng {
class Text;
}

// A level's reward notice, filled by the Message handed over with its push: its `extra` is the text
// shown. OK or close dismisses it.
class LevelRewardDialog : public Dialog {
public:
    static constexpr const char* PATH = "LevelRewardDialog";

    eng::Ref<eng::Text> descriptionText;
    /// The message of the last push.
    Message msg;

    void OnShow() override;
    bool HandleMessage(const Message& m) override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;
};
