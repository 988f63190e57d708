#pragma once
#include "engine/core/Ref.h"
#include "screens/LevelExit.h"
#include "ui/Dialog.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

// The relive offer shown instead of the buy-moves dialog when running out of moves would also lose an
// event's progress. The pushed Message's `arg1` names what is at stake: 1 a winning streak, 2 the
// item-collect items of this level, 3 the snake-and-ladder special level. The price is fixed.
class WinningStopDialog : public Dialog {
public:
    static constexpr const char* PATH = "WinningStopDialog";
    static constexpr int kStreak = 1, kItems = 2, kSnake = 3;
    static constexpr int kPrice = 15;
    static constexpr int kEnterPage = 5;
    static constexpr FontSize videoBtnSize{60, 60, 30, 50};
    static constexpr FontSize stopTipSize{35, 35, 35, 0};

    /// The warning of a stake: its text key and its icon (0 streak, 1 item collect, 2 its Halloween look, 3 snake).
    struct StopParam {
        std::string key;
        int icon = 0;
    };
    /// Any stake but 2 and 3 warns as a streak does.
    static StopParam GetStopParam(int type, bool halloween);

    eng::Ref<eng::Image> titleImg;
    eng::Ref<eng::Image> descriptionTitleImg;
    eng::Ref<eng::Text> descriptionText;
    eng::Ref<eng::Text> priceText;
    /// The warning icon, one sprite path per icon, at its native size, and the warning text.
    eng::Ref<eng::Image> tipImage;
    std::vector<std::string> tipImages;
    eng::Ref<eng::Text> stopTipText;
    eng::Ref<eng::GameObject> videoBtn;
    eng::Ref<eng::Text> videoBtnText;

    int type = kStreak;
    int price = kPrice;
    LevelExit level;

    /// Relive index of "bubble_game_relive": "5" items in the Halloween look, else the stake + 1; a coin
    /// relive of a snake run is "7".
    std::string ReliveIndex(bool paid) const;

    void OnShow() override;
    void OnTranslucentShow() override;
    bool HandleMessage(const Message& msg) override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void Buy();
    void Video();
    void Exit();
};
