/*
 * Offers coins for a rewarded video and settles the day's quotas by the player's answer. OnClick
 * takes the control lock, then either spends a refusal and closes or starts the video.
 * OnVideoFinished pays the coins and raises closeFlag, and the next OnTranslucentShow closes the
 * dialog. InLevel chooses between the in-level and the store quotas in all these steps.
 */
#include "screens/ADCoinDialog.h"

#include "core/LanguageKey.h"
#include "core/PrefsHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Text.h"
#include "screens/ADCoinHelper.h"
#include "screens/RewardDialog.h"
#include "screens/ScreenServices.h"
#include "ui/DialogRegistry.h"

#include <string>

BUBBLES_COMPONENT(ADCoinDialog);

namespace {
// arg1: the coins the video doubles; opened from no board.
[[maybe_unused]] const bool kADCoinDialogRegistered = [] {
    // Runs during static initialisation, so the dialog can be opened by name without a call from
    // elsewhere; the handler reports false when no dialog could be added.
    DialogRegistry::Register("ADCoinDialog", [](const Message& msg) {
        return ADCoinDialog::Show(msg.arg1, nullptr) != nullptr;
    });
    return true;
}();
}  // namespace

void ADCoinDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("tipText", tipText);
    v.Field("noText", noText);
    v.Field("watchText", watchText);
}

ADCoinDialog* ADCoinDialog::Show(int randomCoins, eng::Component* gameView) {
    ADCoinDialog* dialog = AddTemplate<ADCoinDialog>();
    if (!dialog) return nullptr;
    dialog->coins = randomCoins;
    dialog->mGameView = gameView;
    // Kept apart from mGameView because that reference may be empty by the time the dialog ends;
    // InLevel and OnHide must still know that the offer came from a board.
    dialog->hadBoard_ = gameView != nullptr;
    return dialog;
}

void ADCoinDialog::OnShow() {
    Dialog::OnShow();
    ReleaseControl();
    closeFlag = false;
    levelOrder = PrefsHelper::Instance().GetCurrentLevelId();
    currentLevel = ScreenServices::CurrentLevelId();
    SetLanguageText(tipText.get(), LanguageKey::BOUNS_FREECOIN);
    SetLanguageText(noText.get(), LanguageKey::BOUNS_BTN_NO, &fontSize);
    SetLanguageText(watchText.get(), LanguageKey::BOUNS_BTN_WATCH, &fontSize);
}

void ADCoinDialog::OnTranslucentShow() {
    Dialog::OnTranslucentShow();
    // After a finished video the lock from OnClick is not released here, so the buttons stay
    // blocked during the half second before closing.
    if (closeFlag) Invoke([this] { Dismiss(); }, kCloseDelay);
    else ReleaseControl();
}

void ADCoinDialog::OnHide() {
    Dialog::OnHide();
    // Only a board's own offer holds its turn until the offer is over.
    if (hadBoard_) ScreenServices::CoinBubbleEnd(mGameView.get());
}

void ADCoinDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick() || !CanClickButton()) return;
    const std::string& n = clicked->name;
    // Other names are turned away before GetControl, since no branch below would release the lock
    // for them.
    if (n != "NoWatch" && n != "Video") return;
    Dialog::OnClick(clicked);
    GetControl();
    if (n == "NoWatch") {
        // Each "no" costs one refusal: from 2 to 1 to 0, and at 0 CanShowADCoinDialog stops
        // offering for the day.
        if (InLevel()) ADCoinHelper::SetRefuseCoinCount(ADCoinHelper::RefuseCoinCount() - 1);
        else ADCoinHelper::SetRefuseStoreCount(ADCoinHelper::RefuseStoreCount() - 1);
        Dismiss();
        return;
    }
    // Choosing the video refills the refusals to 2, even if no video turns out to be ready.
    if (InLevel()) ADCoinHelper::SetRefuseCoinCount(ADCoinHelper::kRefusalsPerDay);
    else ADCoinHelper::SetRefuseStoreCount(ADCoinHelper::kRefusalsPerDay);
    if (!ScreenServices::IsRewardedVideoValid()) {
        // The lock is released when that popup closes over this dialog.
        RewardDialog::Show(0, RewardDialog::kAdsNotReady, false);
        return;
    }
    // The callbacks may come after the dialog is gone; the reference is tested first so that they
    // don't touch a destroyed object.
    eng::Ref<ADCoinDialog> self(this);
    ScreenServices::HandleRewardAD(
        [self] {
            if (self) self->OnVideoFinished();
        },
        [self] {
            if (self) self->ReleaseControl();
        });
}

void ADCoinDialog::OnVideoFinished() {
    PrefsHelper::Instance().AddCoins(coins, true, false);
    if (InLevel()) {
        ADCoinHelper::SetAdCoinBubbleCount(ADCoinHelper::AdCoinBubbleCount() - 1);
        ScreenServices::StatisticsFor103("bubble_bonus_collect", std::to_string(coins), "", std::to_string(levelOrder + 1));
    } else {
        ADCoinHelper::SetAdCoinStoreCount(ADCoinHelper::AdCoinStoreCount() - 1);
        // Starts the 1800 s gap that CheckInterval measures before the next store offer.
        ADCoinHelper::SetTimeForGetCoinStore(std::to_string(ScreenServices::TimeNow()));
        ScreenServices::StatisticsFor103("bubble_storebonus_collect", std::to_string(coins), ScreenServices::StoreEnterPage(), "");
    }
    closeFlag = true;
}
