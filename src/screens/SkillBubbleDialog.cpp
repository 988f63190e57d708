/*
 * Runs a two-tab dialog where coins raise skill grades and the player switches between owned
 * launcher skins. Grades, ownership and the current skin live in ScreenServices; the cards only
 * display them, so a change is stored first and the cards concerned are then filled again. While a
 * discount runs, OnShow also starts a repeating countdown that ends by restoring the layout
 * without it. That countdown is cancelled before a new start, on hide, on disable and when time
 * runs out, so two never run together.
 */
#include "screens/SkillBubbleDialog.h"

#include "core/ColorHelper.h"
#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "core/MathHelper.h"
#include "core/PrefsHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "screens/DiscountDialog.h"
#include "screens/LauncherParam.h"
#include "screens/ScreenServices.h"
#include "screens/SkillBubbleParam.h"
#include "ui/LayerDef.h"

#include <algorithm>
#include <charconv>

BUBBLES_COMPONENT(SkillBubbleDialog);

namespace {
constexpr int kTopGrade = 3;

// The number after `prefix` in a clicked name ("Buy2" -> 2); 0 when there is none.
int NumberAfter(const std::string& name, const std::string& prefix) {
    // A name that is just the prefix, such as "Buy", has no number and gives 0.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    int n = 0;
    auto [end, ec] = std::from_chars(name.data() + prefix.size(), name.data() + name.size(), n);
    // Both tests are needed: the error code catches a missing or overflowing number, and the end
    // pointer catches trailing characters, so "Buy2x" gives 0. A minus sign is accepted, which is
    // why OnClick checks the range as well.
    return ec == std::errc() && end == name.data() + name.size() ? n : 0;
}

void TabText(eng::GameObject* g, const std::string& key) {
    if (auto* t = g ? g->GetComponent<eng::Text>() : nullptr) LanguageHelper::SetLanguageText(t, key, LanguageHelper::CurrentFont());
}
}  // namespace

void SkillBubbleDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("skillBubbles", skillBubbles);
    v.Field("launcherItems", launcherItems);
    v.Field("buttonSprites", buttonSprites);
    v.Field("delayTime", delayTime);
    v.Field("bubblePage", bubblePage);
    v.Field("launcherPage", launcherPage);
    v.Field("btnImages", btnImages);
    v.Field("btnTexts", btnTexts);
    v.Field("btnSprites", btnSprites);
    v.Field("spacing", spacing);
    v.Field("countDownTime", countDownTime);
    v.Field("dialogTitle", dialogTitle);
}

void SkillBubbleDialog::OnShow() {
    Dialog::OnShow();
    ScreenServices::MoveCoinWidget(gameObject(), kEnterPage, -1);
    SetLanguageSpriteText(dialogTitle.get(), LanguageKey::SKILLBUBBLE_NEWTITLE);
    if (btnTexts.size() > 0) TabText(btnTexts[0].get(), LanguageKey::SKILLBUBBLE_BUBBLE);
    if (btnTexts.size() > 1) TabText(btnTexts[1].get(), LanguageKey::SKILLBUBBLE_LAUNCHER);
    // The dialog opens on the skill tab, whichever tab was showing when it was last closed.
    ShowPage(0);
    InitSkillBubbles();
    InitLaunchers();
    // Cancels a countdown left from an earlier show; otherwise two would run and remainTime would
    // drop twice as fast.
    StopCountdown();
    if (SkillBubbleParam::DiscountPercent()) {
        remainTime = ScreenServices::PromotionRemainTime(SkillBubbleParam::kDiscountId);
        if (countDownTime) countDownTime->gameObject()->SetActive(true);
        SetSpacing(kSpacingWithCountdown);
        // The first tick comes without delay, so the label shows the remaining time at once. The
        // tag is what StopCountdown cancels by. The callback holds this, so it must not outlive
        // the dialog's active time.
        Invoke([this] { CountDown(); }, 0, kCountdownTag, 1);
    } else {
        SetSpacing(kSpacingWithout);
        if (countDownTime) countDownTime->gameObject()->SetActive(false);
    }
}

void SkillBubbleDialog::OnTranslucentShow() {
    Dialog::OnTranslucentShow();
    ScreenServices::ReparentCoinWidget(gameObject());
}

void SkillBubbleDialog::OnHide() {
    Dialog::OnHide();
    StopCountdown();
}

void SkillBubbleDialog::OnDisable() {
    Dialog::OnDisable();
    StopCountdown();
}

void SkillBubbleDialog::StopCountdown() { CancelInvoke(kCountdownTag); }

// The false argument selects the vertical axis, so only the height changes.
void SkillBubbleDialog::SetSpacing(float height) {
    if (eng::RectTransform* rt = spacing ? spacing->rectTransform() : nullptr) rt->SetSizeWithCurrentAnchors(false, height);
}

// Sets both pages and both tab buttons on each call, so the tab being left is reset too. For page
// 1, button 0 gets btnSprites[1] and button 1 gets btnSprites[0]. The sprites are left alone
// unless both exist.
void SkillBubbleDialog::ShowPage(int page) {
    currentPage = page;
    if (bubblePage) bubblePage->SetActive(page == 0);
    if (launcherPage) launcherPage->SetActive(page == 1);
    for (int i = 0; i < 2; i++) {
        const bool active = i == page;
        if (i < int(btnImages.size()) && btnImages[i] && btnSprites.size() > 1)
            if (auto* img = btnImages[i]->GetComponent<eng::Image>()) img->SetSprite(btnSprites[active ? 0 : 1]);
        if (i < int(btnTexts.size()) && btnTexts[i])
            if (auto* t = btnTexts[i]->GetComponent<eng::Text>()) t->color = active ? ColorHelper::usedColor : ColorHelper::selectColor;
    }
}

// The position in the list is the skill type, so the order matters: the third card shows type 2.
// An empty slot is skipped without shifting the cards after it.
void SkillBubbleDialog::InitSkillBubbles() {
    for (int i = 0; i < int(skillBubbles.size()); i++) {
        auto* card = skillBubbles[i] ? skillBubbles[i]->GetComponent<SkillBubbleParam>() : nullptr;
        if (!card) continue;
        card->InitParam(ScreenServices::SkillGrade(i), buttonSprites, i);
        card->ChangeParticlesOrder(sortingOrder);
        card->ShowBubbleImageDelay(delayTime);
    }
}

void SkillBubbleDialog::InitLaunchers() {
    const int current = ScreenServices::CurrentEmitter();
    for (auto& item : launcherItems) {
        auto* card = item ? item->GetComponent<LauncherParam>() : nullptr;
        if (!card) continue;
        // Unlike the skill cards, a launcher card states its own skin number, so the list order is
        // free. Refilling them all moves the in-use mark from the old skin to the new one.
        const int skin = card->SkinNumber();
        card->InitParam(ScreenServices::HasEmitter(skin), skin == current, buttonSprites);
    }
}

void SkillBubbleDialog::OnClick(eng::GameObject* clicked) {
    // This test precedes the base call, so a click that is refused has no effect at all, not even
    // the base handling.
    if (!clicked || !CanClick()) return;
    Dialog::OnClick(clicked);
    const std::string& name = clicked->name;
    if (name == "Exit") Dismiss();
    else if (name == "Bubble") {
        if (currentPage != 0) ShowPage(0);
    } else if (name == "Launcher") {
        if (currentPage != 1) ShowPage(1);
    } else if (int n = NumberAfter(name, "Buy"); n >= 1 && n <= 3) {
        // Button numbers start at 1 and skill types at 0, so "Buy2" raises type 1. Skins count
        // from 1 as well, so "Select2" is passed on as 2.
        Upgrade(n - 1);
    } else if (int s = NumberAfter(name, "Select"); s >= 1 && s <= 3) {
        SelectSkin(s);
    }
}

void SkillBubbleDialog::Upgrade(int type) {
    // A stored grade outside 0 to 3 counts as the nearest one, so nothing buys past the top grade.
    const int grade = std::clamp(ScreenServices::SkillGrade(type), 0, kTopGrade);
    // Only the steps 1 to 2 and 2 to 3 can be bought. Grade 0 is locked and can't be unlocked
    // here; a stored 5 was clamped to 3 and stops as well.
    if (grade < 1 || grade > 2) return;
    const bool discount = SkillBubbleParam::DiscountPercent().has_value();
    const int cost = SkillBubbleParam::UpgradeCost(type, grade);
    // The payment decides: when it is refused, the store opens and the grade stays as it was. The
    // grade is raised only after the coins are taken.
    if (!PrefsHelper::Instance().MinusCoins(cost)) {
        ScreenServices::StatisticsFor103("bubble_shop_enter", "", std::to_string(kEnterPage), "");
        PushLayer(LayerDef::LAYER_STOREDIALOG);
        return;
    }
    const int next = grade + 1;
    ScreenServices::SetSkillGrade(type, next);
    // The grade is already stored at this point, so a missing card costs only the display. With
    // type 1 at grade 1, the card is refilled with grade 2 and the statistics report skill "2",
    // grade "2".
    if (type < int(skillBubbles.size()) && skillBubbles[type])
        if (auto* card = skillBubbles[type]->GetComponent<SkillBubbleParam>()) card->InitParam(next, buttonSprites, type);
    ScreenServices::StatisticsFor103("bubble_skill_upgrade", std::to_string(type + 1), std::to_string(next), "");
    ScreenServices::StatisticsFor103("bubble_coin_expend", std::to_string(cost), "5", "");
    if (discount) ScreenServices::StatisticsFor103("bubble_discount_buy", std::to_string(type + 1), std::to_string(next), "");
}

void SkillBubbleDialog::SelectSkin(int skin) {
    // A skin that isn't owned or is already in use ends here, before the restart button is
    // touched.
    if (!ScreenServices::HasEmitter(skin) || skin == ScreenServices::CurrentEmitter()) return;
    // From the failed window: the board of the lost level still stands, and its restart would replay
    // the level with the old launcher.
    if (ScreenServices::FindBoard()) ScreenServices::SetHideRestartBtn(true);
    // The new skin must be set before the refill, because InitLaunchers asks for the current one.
    ScreenServices::SetNewEmitter(skin);
    InitLaunchers();
}

// Shows the time first and lowers it afterwards. Starting from 2, the ticks show 2, then 1, and
// the third one ends the discount. A start at 0 or below ends it on the first tick.
void SkillBubbleDialog::CountDown() {
    if (remainTime > 0) {
        DiscountDialog::ShowRemainTime(countDownTime.get(), remainTime);
        remainTime--;
        return;
    }
    // The activity is reset before the cards are refilled, so that they are drawn from the state
    // after the discount.
    ScreenServices::SetCurrentActivityId(0);
    DiscountDialog::ShowRemainTime(countDownTime.get(), 0);
    StopCountdown();
    InitSkillBubbles();
    if (countDownTime) countDownTime->gameObject()->SetActive(false);
    SetSpacing(kSpacingWithout);
}
