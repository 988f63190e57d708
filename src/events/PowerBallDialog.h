#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <cstdint>

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

class BallPanel;

// The lottery's status: today's issue with the player's numbers and what they still need, the
// previous issue's numbers and date, and the time to the next draw. "Tip" opens the prize table.
class PowerBallDialog : public Dialog {
public:
    static constexpr const char* PATH = "PowerBallDialog";
    static constexpr FontSize dateSize{36, 36, 36, 30};

    eng::Ref<eng::Image> title;
    eng::Ref<eng::Text> descriptionText, eventTimerText, winningNumText, userNumText, userNumTipText, okText;
    eng::Ref<BallPanel> winningNumPanel, userNumPanel;
    int64_t remainTime = 0;

    static PowerBallDialog* Show();

    void OnShow() override;
    void OnDisable() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void InitParam();
    void ShowCountDown();
};
