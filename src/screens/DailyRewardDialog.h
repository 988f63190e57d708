#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <string>
#include <vector>

class DayRewardControl;
namespace eng {
class Image;
}

// The seven-day login reward ("DailyRewardDialog"): days already claimed this week, today's claim and
// the days still waiting. "Button" claims day c + 1 of the stored count c; "Exit" closes. Missed days do
// not reset the week.
class DailyRewardDialog : public Dialog {
public:
    static constexpr int kDays = 7;

    /// The seven cells in day order; found on the template's day objects when created.
    std::vector<eng::Ref<DayRewardControl>> days;
    std::vector<eng::Ref<eng::GameObject>> dayCells;
    eng::Ref<eng::Image> dialogTitle;
    std::string now;
    int collectedCount = 0;

    /// The stored "daily_reward_count", 0 when outside 0 to 6 (logged).
    static int StoredCount();

    void Awake() override;
    void OnShow() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void Claim();
};
