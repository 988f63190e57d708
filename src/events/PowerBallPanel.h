#pragma once
#include "core/FontSize.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class BallPanel;

// The lottery's panel on the map: one view per state (first sight; a pick waiting or levels to
// win, which share a view; six picks; draw due), a countdown to the next draw, and its button,
// (on the panel itself), which opens the dialog of the current state.
class PowerBallPanel : public eng::Behaviour {
public:
    static constexpr FontSize chooseTipSize1{30, 30, 30, 30};
    static constexpr FontSize chooseTipSize2{25, 25, 19, 22};

    /// Its children are the state views, in order.
    eng::Ref<eng::GameObject> itemParent;
    std::vector<eng::GameObject*> items;
    eng::Ref<eng::Text> unlockTip, chooseTip, CountDownTip, CountDownTimer, DrawTip1, DrawTip2;
    eng::Ref<BallPanel> ballPanel;
    int64_t remainTime = 0;
    /// The state shown last.
    int shownState = -1;

    /// " hh:mm:ss " of `r` seconds (hours not wrapped; zeros when r <= 0).
    static std::string CountDownText(int64_t r);
    /// `text` with its first "{0}" replaced by `value`.
    static std::string FillFirst(std::string text, const std::string& value);

    void Awake() override;
    void OnDisable() override;
    /// Shows the view and texts of a state (4 whenever a draw is due) and restarts the countdown.
    void ShowPanel(int index);
    /// The button: the dialog of the current state, or the loading notice while a draw waits for
    /// the cash-reward service or a network.
    void ShowDialog();
    /// One tick: shows the time left; below 0 the day has turned and the draw view shows.
    void ShowCountDown();
    void Serialize(eng::FieldVisitor& v) override;
};
