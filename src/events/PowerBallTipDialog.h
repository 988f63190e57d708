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

class PowerBallTipItem;

// The lottery's prize table: one row per number of matches, laid out right to left in Arabic.
class PowerBallTipDialog : public Dialog {
public:
    static constexpr const char* PATH = "PowerBallTipDialog";
    static constexpr FontSize descriptionSize{33, 33, 25, 25};

    eng::Ref<eng::Image> title;
    eng::Ref<eng::Text> descriptionText;
    /// [0] the rows left to right, [1] the Arabic layout.
    std::vector<eng::Ref<eng::GameObject>> group;
    std::vector<PowerBallTipItem*> items;

    static PowerBallTipDialog* Show();
    /// An amount shortened: above 999999 millions with "M", above 9999 thousands with "K" (both
    /// rounded up), else as it is; the number in its shortest decimal form, then the suffix.
    static std::string ShortAmount(double x);
    /// The printed prize for `matches`: glyph, amount (Arabic: amount, glyph) of the player's country.
    static std::string CashText(int matches, bool arabic);

    void OnShow() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;
};
