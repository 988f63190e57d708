/*
 * Runs the egg-breaking screen on top of GoldenEggActivity, which holds the eggs, the hammer count
 * and the times, while this dialog keeps the click lock and the break's progress. OnShow fills the
 * screen and starts a repeating countdown. A click goes from OnClick or the guide's FirstBreakStep
 * to BreakClick, then by callbacks to OnRewardDecided and PayReward, and ends in RewardSettled, at
 * once or when the reward's popup has closed. breakInFlight_ spans that path and holds back
 * ReplacementCheck, so currentIndex keeps pointing into the set that was clicked.
 */
#include "events/GoldenEggDialog.h"

#include "core/CountDownText.h"
#include "core/LanguageKey.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "events/EggItem.h"
#include "events/EventServices.h"
#include "events/GoldenEggActivity.h"
#include "screens/HammerTipDialog.h"
#include "screens/PackGetDialog.h"
#include "services/CompanySDKHelper.h"
#include "services/CompanySDKID.h"
#include "services/CompanySDKInterfacesTamber.h"
#include "services/TamberSDK.h"
#include "ui/DialogRegistry.h"
#include "ui/GuideMask.h"

BUBBLES_COMPONENT(GoldenEggDialog);

namespace {
using Op = CompanySDKID::Protocol103OperationCode;
using Egg = GoldenEggActivity;
constexpr const char* kCountdownTag = "golden_egg_countdown";

// No arguments.
[[maybe_unused]] const bool kGoldenEggDialogRegistered = [] {
    DialogRegistry::Register("GoldenEggDialog", [](const Message&) { return GoldenEggDialog::Show() != nullptr; });
    return true;
}();
}  // namespace

void GoldenEggDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("title", title);
    v.Field("descriptionTitle", descriptionTitle);
    v.Field("descriptionText", descriptionText);
    v.Field("eventTimerText", eventTimerText);
    v.Field("refreshTimerText", refreshTimerText);
    v.Field("hammerCountText", hammerCountText);
    v.Field("tipText", tipText);
    v.Field("eggParent", eggParent);
    v.Field("guideMask", guideMask);
    v.Field("firstHitObj", firstHitObj);
}

GoldenEggDialog* GoldenEggDialog::Show() { return AddTemplate<GoldenEggDialog>(); }

std::string GoldenEggDialog::Clock(int64_t seconds) { return " " + CountDownText::Of(seconds) + " "; }

int GoldenEggDialog::EggIndex(const std::string& name) {
    if (name.size() != 1 || name[0] < '1' || name[0] > '9') return -1;
    return name[0] - '1';
}

void GoldenEggDialog::OnShow() {
    Dialog::OnShow();
    ReleaseControl();
    breakInFlight_ = false;
    Fill();
    if (CompanySDKInterfacesTamber::IsSDKReady()) TamberSDK::Instance()->UpdateUserInfo(nullptr);
}

void GoldenEggDialog::Fill() {
    Egg* egg = Egg::Instance();
    egg->LoadState();
    SetLanguageSpriteText(title.get(), LanguageKey::GODENEGGS_TITLE);
    SetLanguageSpriteText(descriptionTitle.get(), LanguageKey::GODENEGGS_REWARD);
    SetLanguageText(descriptionText.get(), LanguageKey::GODENEGGS_DESCRIPTION);
    SetHammerText(egg->HammerCount());
    // The order found here ties the parts together: item i shows eggDatas[i], and a click on the
    // name "3" picks item 2, so the children under eggParent must stand in the order of their
    // names.
    eggItems.clear();
    if (eggParent)
        for (EggItem* item : eggParent->GetComponentsInChildren<EggItem>(true)) eggItems.emplace_back(item);
    if (eggItems.size() != std::size_t(Egg::kEggCount)) eng::Log::Warn("golden egg dialog: {} eggs instead of {}", eggItems.size(), Egg::kEggCount);
    // Cleared before ShowEggs, so the check at opening replaces just a set with all eggs broken;
    // refreshTime is read after that and thus belongs to the set now on screen.
    needRefreshEgg = false;
    ShowEggs();
    SetUpGuide();
    remainTime = egg->CheckRemainTime();
    refreshTime = egg->CheckRefreshTime();
    CancelInvoke(kCountdownTag);
    Invoke([this] { CountdownStep(); }, kFirstTickSeconds, kCountdownTag, 1.0);
}

void GoldenEggDialog::SetHammerText(int count) {
    if (hammerCountText) hammerCountText->text = std::to_string(count);
}

void GoldenEggDialog::ShowEggItems() {
    const auto& eggs = Egg::Instance()->eggDatas;
    for (std::size_t i = 0; i < eggItems.size() && i < eggs.size(); i++)
        if (eggItems[i]) eggItems[i]->ShowEgg(eggs[i]);
}

void GoldenEggDialog::ShowEggs() {
    ShowEggItems();
    ReplacementCheck();
}

void GoldenEggDialog::ReplacementCheck() {
    Egg* egg = Egg::Instance();
    if (!needRefreshEgg && egg->hitEggCount != Egg::kEggCount) return;
    if (breakInFlight_) return;  // waits until the reward in flight is settled, so it lands on its own set
    // Sent before RefreshEggData, so it carries the count of the outgoing set: one that ran out of
    // time with 4 eggs broken reports 4 and "1", a fully broken one reports "2".
    CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103, Op::BUBBLE_GOLDENEGG_REPLACE, std::to_string(egg->hitEggCount),
                                       needRefreshEgg ? "1" : "2", "");
    egg->RefreshEggData();
    needRefreshEgg = false;
    ShowEggItems();
    refreshTime = egg->CheckRefreshTime();
}

void GoldenEggDialog::SetUpGuide() {
    GuideMask* mask = guideMask.get();
    const GuideMask::Handler handler(this, &GoldenEggDialog::FirstBreakStep);
    // Removed before either branch, so a repeated call, as from FirstBreakStep, does not add the
    // handler a second time.
    if (mask) mask->RemoveOnGuideMaskClickHandler(handler);
    if (Egg::Instance()->HammerCount() > 0 && Prefs::Instance().GetBool(PrefsKeyDef::FIRST_HIT_FLAG, true)) {
        hitFirst = true;
        if (!mask) return;
        mask->gameObject()->SetActive(true);
        SetLanguageText(tipText.get(), LanguageKey::GODENEGGS_TEACH, &tipTextSize);
        mask->AddOnGuideMaskClickHandler(handler);
    } else {
        hitFirst = false;
        if (mask) mask->gameObject()->SetActive(false);
    }
}

void GoldenEggDialog::FirstBreakStep() {
    GuideMask* mask = guideMask.get();
    if (mask) mask->RemoveOnGuideMaskClickHandler(GuideMask::Handler(this, &GoldenEggDialog::FirstBreakStep));
    if (!CanClick() || !CanClickButton()) {
        SetUpGuide();  // too early (the entry still runs): the guide stays
        return;
    }
    GetControl();
    // BreakClick passes hitFirst on to GetBreakReward, so the flag may be cleared only after this
    // call.
    BreakClick(firstHitObj.get());
    Prefs::Instance().SetBool(PrefsKeyDef::FIRST_HIT_FLAG, false);
    hitFirst = false;
}

// Each value is shown before it is lowered: a remainTime of 1 shows 1, then 0 on the next tick,
// where it becomes -1 and the timer stops with the refresh clock at 0.
void GoldenEggDialog::CountdownStep() {
    SetLanguageText(eventTimerText.get(), LanguageKey::GODENEGGS_ENDS, &timerSize, "", "", Clock(remainTime));
    remainTime -= 1;
    if (remainTime < 0) {
        SetLanguageText(refreshTimerText.get(), LanguageKey::GODENEGGS_REPLACE, &timerSize, "", "", Clock(0));
        CancelInvoke(kCountdownTag);
        return;
    }
    SetLanguageText(refreshTimerText.get(), LanguageKey::GODENEGGS_REPLACE, &timerSize, "", "", Clock(refreshTime));
    refreshTime -= 1;
    if (refreshTime < 0) {
        // With a break in flight the request stays set and RewardSettled carries it out; otherwise
        // ReplacementCheck clears it and reads the new set's refreshTime.
        needRefreshEgg = true;
        ReplacementCheck();
    }
}

void GoldenEggDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick() || !CanClickButton()) return;
    Dialog::OnClick(clicked);
    // The lock taken here has to be given back on every path: BreakClick releases it when no break
    // starts, and RewardSettled does so after one.
    GetControl();
    if (clicked->name == "Exit") {
        ReleaseControl();  // the pop needs a clickable dialog; it closes it anyway
        Dismiss();
        return;
    }
    BreakClick(clicked);
}

void GoldenEggDialog::BreakClick(eng::GameObject* clicked) {
    const int index = clicked ? EggIndex(clicked->name) : -1;
    if (index < 0 || std::size_t(index) >= eggItems.size() || !eggItems[std::size_t(index)]) {
        ReleaseControl();  // not an egg: nothing changes
        return;
    }
    Egg* egg = Egg::Instance();
    if (egg->HammerCount() <= 0) {
        HammerTipDialog::Show(LanguageKey::GODENEGGS_NOHAMMER);
        ReleaseControl();
        return;
    }
    currentIndex = index;
    // Set before GetBreakReward, so the callback finds the break's state ready however soon it
    // comes. The lowered hammer count is display only; OnRewardDecided, or the failure branch
    // below, reads the real one again.
    breakInFlight_ = true;
    rewardPaid_ = false;
    SetHammerText(egg->HammerCount() - 1);
    // The callback may come after the dialog is gone; testing the reference keeps it from calling
    // into a destroyed object.
    eng::Ref<GoldenEggDialog> self(this);
    if (!egg->GetBreakReward(index, [self] { if (self) self->OnRewardDecided(); }, hitFirst)) {
        breakInFlight_ = false;
        SetHammerText(egg->HammerCount());
        ReleaseControl();
    }
}

void GoldenEggDialog::OnRewardDecided() {
    Egg* egg = Egg::Instance();
    SetHammerText(egg->HammerCount());
    EggItem* item = eggItems[std::size_t(currentIndex)].get();
    eng::Ref<GoldenEggDialog> self(this);
    if (!item) {
        PayReward();
        return;
    }
    item->BreakEgg(egg->eggDatas[std::size_t(currentIndex)], [self] { if (self) self->PayReward(); });
}

void GoldenEggDialog::PayReward() {
    Egg* egg = Egg::Instance();
    // From here on the next OnTranslucentShow counts as the reward's popup closing and settles the
    // break; before this point it is ignored while a break runs.
    rewardPaid_ = true;
    const Egg::EggData data = egg->eggDatas[std::size_t(currentIndex)];
    const int value = int(data.rewardValue);
    bool popup = false;
    switch (data.rewardType) {
        case Egg::kCoins:
            popup = bool(PrefsHelper::Instance().showRewardDialog);
            PrefsHelper::Instance().AddCoins(value, true, false);
            break;
        case Egg::kCash:
            // The amount itself is credited by the cash-reward service.
            popup = PackGetDialog::Show(std::vector<int>(4, 0), std::vector<std::string>{data.moneyType + TamberSDK::FloatText(data.rewardValue)}) != nullptr;
            break;
        case Egg::kBombs:
        case Egg::kBeams:
        case Egg::kHammer: {
            if (data.rewardType == Egg::kBombs) EventServices::AddBoosterCount(value, 1);
            else if (data.rewardType == Egg::kBeams) EventServices::AddBoosterCount(value, 2);
            else {
                egg->SetHammerCount(egg->HammerCount() + 1);
                SetHammerText(egg->HammerCount());
            }
            std::vector<int> rewards(4, 0);
            // The slot is the type less one, so with beams as type 3 and a value of 2 the list
            // becomes 0, 0, 2, 0.
            rewards[std::size_t(data.rewardType - 1)] = value;
            popup = PackGetDialog::Show(rewards) != nullptr;
            break;
        }
        default: break;  // a group without rows pays nothing
    }
    // Without a popup no later OnTranslucentShow would end this break, so it is settled here;
    // otherwise the dialog would stay locked.
    if (!popup) RewardSettled();
}

void GoldenEggDialog::OnTranslucentShow() {
    Dialog::OnTranslucentShow();
    if (breakInFlight_ && !rewardPaid_) return;  // a dialog closed above while the reward is still coming
    RewardSettled();
}

void GoldenEggDialog::RewardSettled() {
    // The flag falls first because ReplacementCheck returns while it is set; the lock goes last,
    // after any new set is in place.
    breakInFlight_ = false;
    ReplacementCheck();
    ReleaseControl();
}

void GoldenEggDialog::OnBackPressed() {
    if (breakInFlight_) return;  // the reward in flight is paid in this dialog
    Dialog::OnBackPressed();
}

void GoldenEggDialog::OnDisable() {
    CancelInvoke(kCountdownTag);
    Dialog::OnDisable();
}

void GoldenEggDialog::OnDestroy() {
    // The handler carries this dialog's pointer, so a mask that outlives the dialog would
    // otherwise call into a destroyed object.
    if (GuideMask* mask = guideMask.get()) mask->RemoveOnGuideMaskClickHandler(GuideMask::Handler(this, &GoldenEggDialog::FirstBreakStep));
    Dialog::OnDestroy();
}
