#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <cstdint>
#include <string>

namespace eng {
class Image;
class Text;
}  // namespace eng

// The skill discount's promotion: "Go" opens the skill screen while the discount runs; when that
// screen closes this one follows a second later.
class DiscountDialog : public Dialog {
public:
    static constexpr double kCloseAfterSkillSeconds = 1.0;
    static constexpr const char* kCountdownTag = "countdown";

    eng::Ref<eng::Image> titleImg;
    eng::Ref<eng::Image> descriptionTitleImg;
    eng::Ref<eng::Image> discountImg;
    eng::Ref<eng::Text> description;
    eng::Ref<eng::Text> goText;
    int64_t remainTime = 0;

    /// The countdown line: the "ends in" text and " HHH MMM SSS " of `seconds` (0 and below: zeros).
    static void ShowRemainTime(eng::Text* text, int64_t seconds);

    void OnShow() override;
    void OnTranslucentShow() override;
    void OnDisable() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;
    void CountDown();

private:
    void Close();
};
