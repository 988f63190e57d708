/*
 * Presents the piggy bank on one of three pages and carries out its breaking. OnShow reads the
 * bank's state from PiggyBankHelper into members, chooses the page and, on the full page, may
 * start a timed discount that ticks once a second. A click on the buy button either breaks the
 * bank directly or goes through the store, and both ways meet in OnBought. From there Break pays
 * the coins at once and then plays the animation, closes the dialog and shows the reward in timed
 * steps. The discount state affects the button text, the product bought and the level reported in
 * statistics.
 */
#include "screens/PiggyBankDialog.h"

#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/Text.h"
#include "screens/PayCountHelper.h"
#include "screens/PiggyBankHelper.h"
#include "screens/RewardDialog.h"
#include "screens/ScreenServices.h"
#include "services/CompanySDKID.h"
#include "services/GameIAPManager.h"
#include "ui/AnimationEvent.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

BUBBLES_COMPONENT(PiggyBankDialog);

namespace {
using Op = CompanySDKID::Protocol103OperationCode;
constexpr const char* kCountdownTag = "discount";
// Both timed steps of the break share this tag, so a single cancel stops whichever is pending.
constexpr const char* kBreakTag = "break";

void SetActive(eng::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

// Hours are not wrapped into days: 90061 seconds gives " 25H 01M 01S ". Negative input shows as
// zero.
std::string Countdown(int64_t seconds) {
    seconds = std::max<int64_t>(0, seconds);
    char buf[48];
    std::snprintf(buf, sizeof buf, " %02lldH %02lldM %02lldS ", (long long)(seconds / 3600), (long long)(seconds / 60 % 60),
                  (long long)(seconds % 60));
    return buf;
}
}  // namespace

void PiggyBankDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("unlockContent", unlockContent);
    v.Field("normalContent", normalContent);
    v.Field("fullContent", fullContent);
    v.Field("title", title);
    v.Field("unlockTitle", unlockTitle);
    v.Field("listTitle", listTitle);
    v.Field("unlockText1", unlockText1);
    v.Field("unlockText2", unlockText2);
    v.Field("normalText", normalText);
    v.Field("levelText", levelText);
    v.Field("fullText", fullText);
    v.Field("hammerText", hammerText);
    v.Field("buyBtn", buyBtn);
    v.Field("buyBtnText", buyBtnText);
    v.Field("discountTimerText", discountTimerText);
    // The key speaks of texts but the field holds game objects; Awake looks up the Text component
    // of each. The key has to match the saved data.
    v.Field("bankJewelTexts", bankJewelObjects);
    v.Field("piggyContainers", piggyContainers);
    v.Field("piggyObj", piggyObj);
    v.Field("piggyBanks", piggyBanks);
    v.Field("coinEffect", coinEffect);
}

void PiggyBankDialog::Awake() {
    Dialog::Awake();
    // The order must match the numbers Page returns: 0 unlock, 1 normal, 2 full.
    contents = {unlockContent.get(), normalContent.get(), fullContent.get()};
    bankJewelTexts.clear();
    // A missing object or component still adds a null entry, because OnShow uses the same index
    // for the pigs and their texts.
    for (const auto& g : bankJewelObjects) bankJewelTexts.emplace_back(g ? g->GetComponent<eng::Text>() : nullptr);
    for (const auto& pig : piggyBanks)
        if (pig)
            if (auto* relay = pig->GetComponent<AnimationEvent>())
                relay->AddOnEventTriggerHandler(AnimationEvent::Handler(this, &PiggyBankDialog::OnCoinEffect));
}

// Must stay in step with the product chosen in Buy: level 2 is product 1, level 3 is product 2 and
// higher levels are product 3. Up to level 1 the break is free, so there is no price.
std::string PiggyBankDialog::PriceText(int level) {
    if (level <= 1) return "Break";
    if (level == 2) return "3.99";
    if (level == 3) return "6.99";
    return "9.99";
}

int PiggyBankDialog::Page() const {
    // Type 0 takes the unlock page even when the bank is full; otherwise canBuy decides, so OnShow
    // has to set it first.
    if (PiggyBankHelper::showBankType == 0) return 0;
    return canBuy ? 2 : 1;
}

void PiggyBankDialog::OnShow() {
    Dialog::OnShow();
    ScreenServices::PlaySound("windows");
    SetActive(coinEffect.get(), false);
    ReleaseControl();
    // Stops a break sequence left over from an earlier showing, which would otherwise dismiss this
    // one.
    CancelInvoke(kBreakTag);
    // The level is looked up just for the types for which LevelText returns a text.
    if (PiggyBankHelper::showBankType >= 2) {
        levelOrder = PrefsHelper::Instance().GetCurrentLevelId();
        currentLevel = ScreenServices::OrderToLevel(levelOrder + 1);
    }
    if (PiggyBankHelper::showBankType == 0) PiggyBankHelper::PlaySound("piggybank unlock");
    bankLevel = PiggyBankHelper::GetCurrentBankLevel();
    needBuy = bankLevel > 1;
    const int gems = PiggyBankHelper::GetCurrentBankGems(), total = PiggyBankHelper::GetTotalGems();
    canBuy = gems >= total;
    const int k = PiggyBankHelper::GetPiggyLevel();
    for (size_t i = 0; i < piggyBanks.size(); i++) SetActive(piggyBanks[i].get(), int(i) == k);
    // The cast turns a negative level into a huge index, so one comparison rejects both ends. With
    // no matching pig the pointers are null and the uses below are skipped.
    currentPiggyBank = size_t(k) < piggyBanks.size() ? piggyBanks[size_t(k)].get() : nullptr;
    currentPiggyBankAnimator = currentPiggyBank ? currentPiggyBank->GetComponent<eng::SpriteAnimator>() : nullptr;
    currentbBankJewelText = size_t(k) < bankJewelTexts.size() ? bankJewelTexts[size_t(k)].get() : nullptr;
    // The shown count is capped at the total, so 120 gems of 100 read "100/100"; canBuy was worked
    // out from the uncapped number.
    if (currentbBankJewelText) currentbBankJewelText->SetText(std::to_string(std::min(gems, total)) + "/" + std::to_string(total));
    if (currentPiggyBankAnimator) currentPiggyBankAnimator->Play("Pig");
    // Needs bankLevel, and has to come before ShowPage: it writes the plain price on the button,
    // which the page may replace and the discount may replace again.
    ResetDiscount();
    SetLanguageSpriteText(title.get(), LanguageKey::PIGGYBANK_TITLE);
    ShowPage(Page());
    // Sent after ShowPage, since that call may switch the discount on and so change the level
    // reported.
    ScreenServices::StatisticsFor103(Op::BUBBLE_PIGGYBANK_SHOW, std::to_string(StatisticsLevel()), std::to_string(typeOfEnter), "");
}

void PiggyBankDialog::ShowPage(int page) {
    for (size_t i = 0; i < contents.size(); i++) SetActive(contents[i], int(i) == page);
    if (page == 0) {
        SetLanguageSpriteText(unlockTitle.get(), LanguageKey::PIGGYBANK_DESCRIPTION_UNLOCK);
        SetLanguageText(unlockText1.get(), LanguageKey::PIGGYBANK_DESCRIPTION1);
        SetLanguageText(unlockText2.get(), LanguageKey::PIGGYBANK_DESCRIPTION2);
        SetActive(buyBtn.get(), true);
        SetLanguageText(buyBtnText.get(), LanguageKey::RATING_BTN_OK, &LanguageHelper::okBtnSize);
    } else if (page == 2) {
        SetLanguageText(fullText.get(), LanguageKey::PIGGYBANK_DESCRIPTION_FULL, &normalSize);
        SetLanguageText(hammerText.get(), LanguageKey::PIGGYBANK_BTN_BREAK_IT, &normalSize);
        if (needBuy) {
            if (buyBtnText) buyBtnText->SetText(PriceText(bankLevel));
        } else {
            SetLanguageText(buyBtnText.get(), LanguageKey::PIGGYBANK_BTN_BREAK);
        }
        SetActive(buyBtn.get(), true);
    } else {
        SetLanguageSpriteText(listTitle.get(), LanguageKey::PIGGYBANK_COUNTS_TITLE);
        SetLanguageText(normalText.get(), LanguageKey::PIGGYBANK_DESCRIPTION_ENCOURAGE, &normalSize);
        SetLanguageText(levelText.get(), LanguageKey::PIGGYBANK_COUNTS_LEVEL);
        SetActive(buyBtn.get(), false);
    }
    // The pages share one pig object. It moves into the container of the current page and is put
    // back at that container's origin.
    if (piggyObj && size_t(page) < piggyContainers.size() && piggyContainers[size_t(page)]) {
        piggyObj->SetParent(piggyContainers[size_t(page)].get(), false);
        piggyObj->transform()->SetLocalPosition({0, 0, 0});
    }
    // Comes last because a running discount overwrites the price set above.
    if (page == 2) CheckDiscount();
}

void PiggyBankDialog::ResetDiscount() {
    CancelInvoke(kCountdownTag);
    discountState = false;
    if (buyBtnText) buyBtnText->SetText(PriceText(bankLevel));
    if (eng::GameObject* timer = discountTimerText ? discountTimerText->gameObject() : nullptr)
        if (eng::GameObject* box = timer->parent() ? timer->parent()->parent() : nullptr) box->SetActive(false);
}

void PiggyBankDialog::CheckDiscount() {
    if (PrefsHelper::Instance().GetMaxUnlockedLevelId() < kDiscountPosition || bankLevel != kDiscountBankLevel) return;
    Prefs& prefs = Prefs::Instance();
    const int64_t now = ScreenServices::TimeNow();
    // The start is stored only when absent, so showing the dialog again continues the same
    // discount period instead of starting a new one.
    if (!prefs.ContainsKey(PrefsKeyDef::PIGGY_BANK_DISCOUNT_START_TIME)) {
        prefs.SetString(PrefsKeyDef::PIGGY_BANK_DISCOUNT_START_TIME, std::to_string(now));
        ScreenServices::StatisticsFor103(Op::BUBBLE_PIGGYBANK_DISCOUNT, "", "", "");
    }
    const std::string stored = prefs.GetString(PrefsKeyDef::PIGGY_BANK_DISCOUNT_START_TIME, "");
    long long start = 0;
    auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), start);
    // The whole string has to be a number; one with trailing characters is refused rather than
    // read in part.
    if (ec != std::errc() || end != stored.data() + stored.size()) {
        eng::Log::Warn("piggy bank: discount start \"{}\" is not a number; the discount counts as over", stored.substr(0, 32));
        return;
    }
    // A clock standing before the stored start counts as expired, so turning it back does not
    // lengthen the discount. Opened 100 seconds after the start, the dialog has kDiscountSeconds
    // minus 100 left.
    remainTime = now < start ? -1 : start + kDiscountSeconds - now;
    if (remainTime <= 0) return;
    discountState = true;
    if (buyBtnText) buyBtnText->SetText(kDiscountPrice);
    if (eng::GameObject* timer = discountTimerText ? discountTimerText->gameObject() : nullptr)
        if (eng::GameObject* box = timer->parent() ? timer->parent()->parent() : nullptr) box->SetActive(true);
    // The direct call fills the timer at once; the repeating one takes over a second later.
    DiscountTick();
    Invoke([this] { DiscountTick(); }, 1.0, kCountdownTag, 1.0);
}

void PiggyBankDialog::DiscountTick() {
    // The time is shown before it is counted down: from 2, the ticks show 2, then 1, and the third
    // finds 0 and ends the discount.
    if (remainTime > 0) {
        SetLanguageText(discountTimerText.get(), LanguageKey::DISCOUNT_FINISH, &LanguageHelper::eventEndsSize, "", Countdown(remainTime));
    } else {
        // Kept beforehand because ResetDiscount clears the flag. That call also cancels the
        // repeating tick and restores the normal price.
        const bool wasOn = discountState;
        ResetDiscount();
        discountState = false;
        if (wasOn && discountTimerText) SetLanguageText(discountTimerText.get(), LanguageKey::DISCOUNT_FINISH, &LanguageHelper::eventEndsSize, "", Countdown(0));
        return;
    }
    remainTime--;
}

// A running discount is reported as a level of its own in place of the bank's.
int PiggyBankDialog::StatisticsLevel() const { return discountState ? kDiscountStatisticsLevel : PiggyBankHelper::GetStatisticsLevel(); }

std::string PiggyBankDialog::LevelText() const {
    if (PiggyBankHelper::showBankType < 2) return "";
    // From order 10000 on, the number comes from the order itself, so 10000 gives "10001"; below
    // that it comes from the level OnShow looked up.
    return std::to_string(levelOrder >= 10000 ? levelOrder + 1 : currentLevel + 1);
}

void PiggyBankDialog::OnTranslucentShow() {
    Dialog::OnTranslucentShow();
    SetActive(coinEffect.get(), false);
    ReleaseControl();
}

// The countdown can stop while hidden, since the next OnShow works out the remaining time from the
// stored start.
void PiggyBankDialog::OnDisable() { CancelInvoke(kCountdownTag); }

void PiggyBankDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick() || !CanClickButton()) return;
    const std::string& name = clicked->name;
    if (name != "Exit" && name != "Buy") return;  // "Tip" and the rest change nothing
    // Locks the buttons until the store reports failure or the dialog is shown again, so a second
    // tap cannot start another purchase.
    GetControl();
    ScreenServices::PlaySound("button");
    // With a bank that is not full, the buy button just closes the dialog, as on the unlock page
    // where it carries the OK text.
    if (name == "Exit" || !canBuy) {
        Dismiss();
        return;
    }
    Buy();
}

void PiggyBankDialog::Buy() {
    const std::string level = std::to_string(StatisticsLevel());
    ScreenServices::StatisticsFor103(Op::BUBBLE_PIGGYBANK_CLICK, level, std::to_string(typeOfEnter - 2), LevelText());
    if (!needBuy) {
        // A free break has no purchase details; the null makes OnBought skip the payment records.
        OnBought(nullptr);
        return;
    }
    // Levels 2, 3 and 4 give products 1, 2 and 3, and higher levels stay at 3. A running discount
    // replaces this with product 0.
    int product = std::min(bankLevel - 1, 3);
    if (discountState) {
        Prefs::Instance().SetBool(PrefsKeyDef::PIGGY_BANK_DISCOUNT_BUY, true);
        product = 0;
    }
    // The store answers later, when the dialog may be gone, so both callbacks test this reference
    // before using it.
    eng::Ref<PiggyBankDialog> self(this);
    GameIAPManager::Instance()->BuyPiggyBank(
        product,
        [self](const IAPManager::PurchaseDetails* purchase) {
            if (self) self->OnBought(purchase);
        },
        [self] {
            if (self) self->ReleaseControl();
        });
}

void PiggyBankDialog::OnBought(const IAPManager::PurchaseDetails* purchase) {
    if (!gameObject()->activeInHierarchy()) {
        // Answered after the dialog was closed: the break without its animation.
        PiggyBankHelper::BreakBank();
        if (purchase) PayCountHelper::UpdatePayCount(purchase);
        return;
    }
    const std::string enter = std::to_string(typeOfEnter - 2), level = LevelText();
    if (purchase) {
        PayCountHelper::UpdatePayCount(purchase);
        ScreenServices::StatisticsFor103(Op::BUBBLE_PIGGYBANK_BUY, purchase->transactionId, enter, level);
    }
    // Read before Break, because breaking the bank raises its level and would change the number.
    const int statisticsLevel = StatisticsLevel();
    ScreenServices::StatisticsFor103(Op::BUBBLE_PIGGYBANK_GET, std::to_string(statisticsLevel), enter, level);
    // The discounted sale reports exactly the discount level and so sends no group event. For
    // higher levels the group depends on the stored discount flag.
    if (statisticsLevel > kDiscountStatisticsLevel)
        ScreenServices::StatisticsFor103(Op::BUBBLE_PIGGYBANK_GROUP, std::to_string(statisticsLevel),
                                         Prefs::Instance().GetBool(PrefsKeyDef::PIGGY_BANK_DISCOUNT_BUY, false) ? "2" : "1", "");
    Break();
}

void PiggyBankDialog::Break() {
    ScreenServices::ReparentCoinWidget(gameObject());
    // A tick during the animation could otherwise still change the button and the timer.
    CancelInvoke(kCountdownTag);
    // Paid now, with the level-up, so an app that ends during the animation keeps the coins.
    const int gems = PiggyBankHelper::BreakBank();
    if (currentPiggyBankAnimator) currentPiggyBankAnimator->Play("Pig1");
    const std::string level = LevelText();
    // Two delays in a row: the sound plays after kBreakSeconds, and the dialog closes with its
    // reward kCloseSeconds after that. The gem count and level text are captured by value, because
    // the bank has already moved on.
    Invoke([this, gems, level] {
        PiggyBankHelper::PlaySound("piggybank break");
        Invoke([this, gems, level] {
            Dismiss();
            ScreenServices::StatisticsFor103(Op::BUBBLE_COIN_GET, std::to_string(gems), "4", "");
            RewardDialog::Show(gems, RewardDialog::kCoins, false);
            ScreenServices::StatisticsFor103(Op::BUBBLE_COIN_TOTAL, std::to_string(PrefsHelper::Instance().GetCoins()), "", level);
        }, kCloseSeconds, kBreakTag);
    }, kBreakSeconds, kBreakTag);
}

// Called through the animation relay that Awake connected, so the coins follow the pig's animation
// rather than a timer here.
void PiggyBankDialog::OnCoinEffect() {
    SetActive(coinEffect.get(), true);
    if (coinEffect)
        if (auto* ps = coinEffect->GetComponent<eng::ParticleSystem>()) ps->Play();
}
