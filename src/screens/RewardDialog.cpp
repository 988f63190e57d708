/*
 * Shows a popup for a coin grant or one of four fixed tips, chosen by a tip type. Show stores the
 * amount, type and video flag before Fill reads them to set texts, buttons and pictures. OnClick
 * then either dismisses the popup or starts the video, whose two outcomes come back through
 * OnVideoFinished or a plain release of control. Two initializers make the popup reachable from
 * the dialog registry and from PrefsHelper.
 */
#include "screens/RewardDialog.h"

#include "core/MathHelper.h"
#include "core/LanguageKey.h"
#include "core/PrefsHelper.h"
#include "core/SoundService.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "screens/ADCoinHelper.h"
#include "screens/ScreenServices.h"
#include "ui/DialogRegistry.h"

#include <string>

BUBBLES_COMPONENT(RewardDialog);

namespace {
// arg1: coins, arg2: tip type, extra "1": with the video offer.
[[maybe_unused]] const bool kRewardDialogRegistered = [] {
    DialogRegistry::Register("RewardDialog", [](const Message& msg) {
        return RewardDialog::Show(msg.arg1, msg.arg2, msg.extra == "1") != nullptr;
    });
    return true;
}();
}  // namespace

namespace {
constexpr const char* kCoinEffectTag = "coin_effect";

[[maybe_unused]] const bool kInstalled = [] {
    // Every coin grant with a popup comes through the store helper.
    PrefsHelper::Instance().showRewardDialog = [](int num, bool needVideo) { RewardDialog::Show(num, RewardDialog::kCoins, needVideo); };
    return true;
}();

void SetActive(const eng::Ref<eng::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

// The amount, type, video flag and okText are not visited here; Show and Fill set them at run
// time.
void RewardDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("m_Info", m_Info);
    v.Field("btnOK", btnOK);
    v.Field("btnClose", btnClose);
    v.Field("videoBtns", videoBtns);
    v.Field("tipImgs", tipImgs);
    v.Field("tipImage", tipImage);
    v.Field("tipImage2", tipImage2);
    v.Field("coinEffect", coinEffect);
}

RewardDialog* RewardDialog::Show(int coinsNum, int coinTipType, bool needVideo) {
    RewardDialog* dialog = AddTemplate<RewardDialog>();
    if (!dialog) return nullptr;
    dialog->currentCoinNum = coinsNum;
    dialog->currentCoinTipType = coinTipType;
    dialog->currentNeedVideo = needVideo;
    dialog->Fill();
    return dialog;
}

void RewardDialog::OnShow() {
    Dialog::OnShow();
    ReleaseControl();
    // A map position counted from 0; the statistics calls send it + 1, so position 4 is reported
    // as "5".
    levelOrder = PrefsHelper::Instance().GetCurrentLevelId();
    currentLevel = ScreenServices::CurrentLevelId();
}

void RewardDialog::OnTranslucentShow() {
    Dialog::OnTranslucentShow();
    ReleaseControl();
}

void RewardDialog::ShowCoinEffectLater() {
    // Cancelling by tag first leaves at most one pending effect, so a second call within the 0.3
    // delay restarts the wait.
    CancelInvoke(kCoinEffectTag);
    Invoke(
        [this] {
            SetActive(coinEffect, true);
            if (m_GameMain) SoundService::Play("gold_collect");
        },
        kCoinEffectDelay, kCoinEffectTag);
}

void RewardDialog::Fill() {
    okText = btnOK ? btnOK->GetComponentInChildren<eng::Text>(true) : nullptr;
    SetActive(videoBtns, false);
    int picture = 0;
    switch (currentCoinTipType) {
        case kCoins:
            SetLanguageText(m_Info.get(), LanguageKey::REWARD_GET_COIN, &infoSize, {}, std::to_string(currentCoinNum), " ");
            ShowCoinEffectLater();
            SetActive(btnClose, false);
            // OK and the video group exclude each other: with an offer the popup starts without
            // OK, and OnClick or OnVideoFinished brings it back.
            SetActive(btnOK, !currentNeedVideo);
            SetActive(videoBtns, currentNeedVideo);
            if (currentNeedVideo) ScreenServices::StatisticsFor103("bubble_doublebonus_show", "", "", std::to_string(levelOrder + 1));
            picture = 0;
            break;
        case kDeveloping:
        case kAdsNotReady:
        case kNewReward:
        case kCashLoading: {
            SetLanguageText(m_Info.get(), MathHelper::RewardTypeToString(currentCoinTipType));
            SetActive(btnOK, currentCoinTipType == kNewReward);
            SetActive(btnClose, currentCoinTipType != kNewReward);
            // For types 1 to 3 the type is also the picture index. Type 4 borrows picture 2,
            // because tipImgs[4] is the second picture of the new reward.
            picture = currentCoinTipType == kCashLoading ? 2 : currentCoinTipType;
            break;
        }
        default:
            eng::Log::Warn("reward popup: unknown tip type {}, shown with a close button", currentCoinTipType);
            SetActive(btnOK, false);
            SetActive(btnClose, true);
            // A negative index skips the picture step below, so the template's own sprite stays.
            picture = -1;
            break;
    }
    if (tipImage && picture >= 0) {
        if (picture < int(tipImgs.size())) {
            tipImage->SetSprite(tipImgs[size_t(picture)]);
            tipImage->SetNativeSize();
        } else {
            eng::Log::Warn("reward popup: no picture {} in its template", picture);
        }
    }
    if (tipImage2) {
        // The size test keeps tipImgs[4] in range; with four pictures or fewer the second image is
        // hidden.
        bool second = currentCoinTipType == kNewReward && tipImgs.size() > 4;
        tipImage2->gameObject()->SetActive(second);
        if (second) {
            tipImage2->SetSprite(tipImgs[4]);
            tipImage2->SetNativeSize();
        }
    }
    SetLanguageText(okText.get(), LanguageKey::REWARD_GET_BTN_OK);
}

void RewardDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick() || !CanClickButton()) return;
    const std::string& n = clicked->name;
    // Other names must leave here, because the else branch below dismisses the popup for whatever
    // is not "btn_video".
    if (n != "btn_close" && n != "btn_ok" && n != "btn_video") return;
    Dialog::OnClick(clicked);
    // Control taken here is given back by the finish callback, the failure callback or the
    // no-video branch; the other two buttons dismiss instead.
    GetControl();
    if (n == "btn_video") {
        if (ScreenServices::IsRewardedVideoValid()) {
            eng::Ref<RewardDialog> self(this);
            ScreenServices::HandleRewardAD(
                [self] {
                    if (self) self->OnVideoFinished();
                },
                [self] {
                    if (self) self->ReleaseControl();
                });
        } else {
            // No video can be played, so the offer turns into a plain OK and the granted coins
            // stay as they are.
            SetActive(videoBtns, false);
            SetActive(btnOK, true);
            ReleaseControl();
        }
    } else {
        Dismiss();
    }
    SetActive(coinEffect, false);
}

void RewardDialog::OnVideoFinished() {
    ScreenServices::StatisticsFor103("bubble_doublebonus_collect", "", "", std::to_string(levelOrder + 1));
    ADCoinHelper::SetRewardCoinVideoCount(ADCoinHelper::RewardCoinVideoCount() - 1);
    // The first amount is already stored by the caller, so a grant of 50 shows 100 here while
    // AddCoins below adds only the other 50.
    SetLanguageText(m_Info.get(), LanguageKey::REWARD_GET_COIN, &infoSize, {}, std::to_string(currentCoinNum * 2), " ");
    ShowCoinEffectLater();
    PrefsHelper::Instance().AddCoins(currentCoinNum, false, false);
    SetActive(videoBtns, false);
    SetActive(btnOK, true);
    ReleaseControl();
}
