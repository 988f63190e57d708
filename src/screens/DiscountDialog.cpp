/*
 * Runs the countdown of a promotion and leads to the skill screen. OnShow reads the remaining
 * seconds once, and a repeating timer then counts that copy down and clears the current activity
 * id at zero. "Go" checks the id at the moment of the click, so it stops leading on once the
 * countdown has cleared it. Coming back to the front starts a delayed close that repeats until the
 * layer stack accepts it.
 */
#include "screens/DiscountDialog.h"

#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "core/TimeHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "screens/ScreenServices.h"
#include "screens/SkillBubbleParam.h"
#include "ui/LayerDef.h"

#include <cstdio>

BUBBLES_COMPONENT(DiscountDialog);

void DiscountDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("titleImg", titleImg);
    v.Field("descriptionTitleImg", descriptionTitleImg);
    v.Field("discountImg", discountImg);
    v.Field("description", description);
    v.Field("goText", goText);
}

void DiscountDialog::ShowRemainTime(eng::Text* text, int64_t seconds) {
    if (!text) return;
    // Clamped first, because the remainder of a negative number is negative and would put minus
    // signs into the parts.
    if (seconds < 0) seconds = 0;
    char tail[64];
    // 3661 seconds give " 01H 01M 01S ". Hours are not split into days, so 90000 seconds show as
    // 25H.
    std::snprintf(tail, sizeof tail, " %02lldH %02lldM %02lldS ", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    LanguageHelper::SetLanguageText(text, LanguageKey::DISCOUNT_FINISH, text->font, LanguageHelper::eventEndsSize, "", tail);
}

void DiscountDialog::OnShow() {
    Dialog::OnShow();
    ReleaseControl();
    ScreenServices::StatisticsFor103("bubble_discount_show", "", "", TimeHelper::GetDateNowStatistics());
    SetLanguageSpriteText(titleImg.get(), LanguageKey::DISCOUNT_TITLE);
    SetLanguageSpriteText(descriptionTitleImg.get(), LanguageKey::DISCOUNT_NAME);
    SetLanguageSpriteText(discountImg.get(), LanguageKey::DISCOUNT_OFF);
    SetLanguageText(goText.get(), LanguageKey::RATING_BTN_OK, &LanguageHelper::okBtnSize);
    remainTime = ScreenServices::PromotionRemainTime(ScreenServices::CurrentActivityId());
    // Cancelled before it is started, so that showing the dialog again does not leave two timers
    // taking seconds off the same counter.
    CancelInvoke(kCountdownTag);
    Invoke([this] { CountDown(); }, 0, kCountdownTag, 1);
}

void DiscountDialog::OnDisable() {
    Dialog::OnDisable();
    CancelInvoke(kCountdownTag);
}

void DiscountDialog::CountDown() {
    // The value is drawn before it is lowered: from 2 the ticks show 2, then 1, and the third one
    // shows zeros and clears the id. Later ticks repeat that last step with the same result, until
    // OnDisable cancels the timer.
    if (remainTime > 0) {
        ShowRemainTime(description.get(), remainTime);
        remainTime--;
        return;
    }
    ScreenServices::SetCurrentActivityId(0);
    ShowRemainTime(description.get(), 0);
}

void DiscountDialog::OnTranslucentShow() {
    Dialog::OnTranslucentShow();
    // The skill screen it opened has closed: this promotion has done its work.
    GetControl();
    // Restarts the delay if a close is already pending. Close retries under the same tag, so this
    // cancels a waiting retry too.
    CancelInvoke("close");
    Invoke([this] { Close(); }, kCloseAfterSkillSeconds, "close");
}

void DiscountDialog::Close() {
    // A transition refuses the pop: try again shortly.
    if (!CanClick()) return Invoke([this] { Close(); }, 0.1, "close");
    Dismiss();
}

void DiscountDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClickButton() || !CanClick()) return;
    Dialog::OnClick(clicked);
    if (clicked->name == "Go") {
        ScreenServices::StatisticsFor103("bubble_discount_enter", "", "", "");
        // The enter statistic is sent before this test, so it also counts clicks made when another
        // activity or none is current. In that case the dialog stays open.
        if (ScreenServices::CurrentActivityId() == SkillBubbleParam::kDiscountId) PushLayer(LayerDef::LAYER_SKILLBUBBLEDIALOG);
    } else if (clicked->name == "Exit") {
        Dismiss();
    }
}
