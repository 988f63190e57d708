/*
 * Offers to continue a lost level for coins or a video, and warns what giving up would cost.
 * HandleMessage takes the stake from the message and sets the matching warning; OnShow captures
 * the level data that the statistics use later. OnClick takes control before it hands over to Buy,
 * Video or Exit. Control comes back in OnShow, OnTranslucentShow or the video's second callback,
 * so a new path that keeps the dialog open must lead to one of these.
 */
#include "screens/WinningStopDialog.h"

#include "core/LanguageKey.h"
#include "core/PrefsHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "screens/BubbleBuyDialog.h"
#include "screens/OfferRules.h"
#include "screens/RewardDialog.h"
#include "screens/ScreenServices.h"
#include "ui/LayerDef.h"
#include "ui/LayerManager.h"

#include <string>

BUBBLES_COMPONENT(WinningStopDialog);

void WinningStopDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("titleImg", titleImg);
    v.Field("descriptionTitleImg", descriptionTitleImg);
    v.Field("descriptionText", descriptionText);
    v.Field("priceText", priceText);
    v.Field("tipImage", tipImage);
    v.Field("tipImages", tipImages);
    v.Field("stopTipText", stopTipText);
    v.Field("videoBtn", videoBtn);
    v.Field("videoBtnText", videoBtnText);
}

WinningStopDialog::StopParam WinningStopDialog::GetStopParam(int type, bool halloween) {
    switch (type) {
        case kItems: return halloween ? StopParam{LanguageKey::GHOSTS_FAIL, 2} : StopParam{LanguageKey::SCORPIONS_FAIL, 1};
        case kSnake: return {LanguageKey::SNAKELADDER_FAIL, 3};
        default: return {LanguageKey::BLESSING_FAIL, 0};
    }
}

// The free index is the stake plus one: streak "2", items "3", snake "4". Paying changes only the
// snake, to "7", while Halloween items give "5" either way.
std::string WinningStopDialog::ReliveIndex(bool paid) const {
    if (paid && type == kSnake) return "7";
    if (type == kItems && ScreenServices::IsHalloweenVersion()) return "5";
    return std::to_string(type + 1);
}

void WinningStopDialog::OnShow() {
    Dialog::OnShow();
    // Capture comes first because the line below reads currentLevel, and the click handlers reuse
    // the captured data.
    level.Capture();
    ScreenServices::MoveCoinWidget(gameObject(), kEnterPage, level.currentLevel + 1);
    ReleaseControl();
    // The button needs both a ready video and some of the allowance that is shared with
    // BubbleBuyDialog.
    if (videoBtn) videoBtn->SetActive(ScreenServices::IsRewardedVideoValid() && BubbleBuyDialog::remainVideoCount > 0);
    if (priceText) priceText->SetText(std::to_string(price));
}

void WinningStopDialog::OnTranslucentShow() {
    Dialog::OnTranslucentShow();
    ScreenServices::MoveCoinWidget(gameObject(), kEnterPage, level.currentLevel + 1);
    ReleaseControl();
}

bool WinningStopDialog::HandleMessage(const Message& msg) {
    type = msg.arg1;
    if (type < kStreak || type > kSnake) eng::Log::Warn("streak stop: unknown stake {}, warned as a streak", type);
    const StopParam stop = GetStopParam(type, ScreenServices::IsHalloweenVersion());
    SetLanguageText(stopTipText.get(), stop.key, &stopTipSize);
    // An icon beyond the sprite list is skipped: with three sprites, the snake's icon 3 would
    // leave the image as it is.
    if (tipImage && stop.icon < int(tipImages.size())) {
        tipImage->SetSprite(tipImages[size_t(stop.icon)]);
        tipImage->SetNativeSize();
    }
    OfferRules::SetTexts(titleImg.get(), descriptionTitleImg.get(), descriptionText.get(), LanguageKey::BUBBLEBUY_DESCRIPTIONTITLE_EXTENDEDMAG,
                         LanguageKey::BUBBLEBUY_DESCRIPTION_EXTENDEDMAG_RECOVERY);
    SetLanguageText(videoBtnText.get(), LanguageKey::BUBBLEBUY_BTN_FREE, &videoBtnSize);
    LayerMain::HandleMessage(msg);
    return true;
}

void WinningStopDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick() || !CanClickButton()) return;
    const std::string& n = clicked->name;
    // Other objects are dropped before GetControl, since nothing would release control after them.
    if (n != "Buy" && n != "Video" && n != "Exit") return;
    Dialog::OnClick(clicked);
    GetControl();
    if (n == "Buy") Buy();
    else if (n == "Video") Video();
    else Exit();
}

void WinningStopDialog::Buy() {
    ScreenServices::StatisticsFor103("bubble_addmove_click", "2", "", level.Tab());
    // Without enough coins the store opens over this dialog, which stays to be used again; control
    // is released when the dialog is shown again.
    if (!PrefsHelper::Instance().MinusCoins(price)) {
        ScreenServices::StatisticsFor103("bubble_shop_enter", "", std::to_string(kEnterPage), level.Tab());
        PushLayer(LayerDef::LAYER_STOREDIALOG);
        return;
    }
    OfferRules::CoinTotalStatistics(level);
    OfferRules::PaidReliveStatistics(level, ReliveIndex(true), price);
    ScreenServices::AddBubbleCount(5);
    Dismiss();
}

void WinningStopDialog::Video() {
    if (!ScreenServices::IsRewardedVideoValid()) {
        RewardDialog::Show(0, RewardDialog::kAdsNotReady, false);
        return;
    }
    // The callbacks run after this method may have returned, when the dialog can be gone, so they
    // hold a Ref and test it.
    eng::Ref<WinningStopDialog> self(this);
    ScreenServices::HandleRewardAD(
        [self] {
            if (!self) return;
            OfferRules::ReliveStatistics(self->level, "1", self->ReliveIndex(false));
            // The count is a static of BubbleBuyDialog, so a video watched here also uses up one
            // there.
            BubbleBuyDialog::remainVideoCount--;
            ScreenServices::AddBubbleCount(5);
            self->Dismiss();
        },
        [self] {
            // The dialog stays open with no relive given, so its buttons have to work again.
            if (self) self->ReleaseControl();
        });
}

void WinningStopDialog::Exit() {
    Dismiss();
    // The callback captures nothing and goes through LayerManager::sInstance, because this dialog
    // has already been dismissed. The streak is cleared before the failed dialog is pushed.
    ScreenServices::OnGameFinish([] {
        ScreenServices::ClearWinningStreakLevel();
        if (LayerManager* m = LayerManager::sInstance) m->PushLayer(LayerDef::LAYER_FAILEDDIALOG);
    });
}
