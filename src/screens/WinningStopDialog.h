#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <vector>

namespace eng {
class GameObject;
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

    eng::Ref<eng::Text> priceText;
    /// One warning per stake (streak, items, snake), by `arg1` - 1; only the stake's own shows.
    std::vector<eng::Ref<eng::GameObject>> tipImages;
    eng::Ref<eng::GameObject> videoBtn;
    eng::Ref<eng::Text> videoBtnText;

    int type = kStreak;
    int price = kPrice;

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
