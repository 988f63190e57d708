#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

class BallPanel;

// The pick: 49 number buttons ("0" to "48"); a white pick offers only numbers not yet picked, the
// red (sixth) pick every number. The last number tapped is the choice; "OK" makes the pick.
class PowerBallChooseDialog : public Dialog {
public:
    static constexpr const char* PATH = "PowerBallChooseDialog";
    enum Icon { kFree = 0, kChosen = 1, kTaken = 2, kRed = 3 };

    eng::Ref<eng::Image> title;
    eng::Ref<eng::Text> descriptionText, userNumText, pickText;
    eng::Ref<BallPanel> userNumPanel;
    /// 49 number buttons, child i being number i.
    eng::Ref<eng::GameObject> numParent;
    /// Sprites: free, chosen, taken, red.
    std::vector<std::string> ballIcons;
    bool redBall = false;
    int chooseBallNum = -1;

    static PowerBallChooseDialog* Show();

    void OnShow() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void InitParam();
    void InitBalls();
    void SetIcon(int num, int icon);
};
