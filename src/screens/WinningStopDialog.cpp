#include "screens/WinningStopDialog.h"

#include "core/LanguageKey.h"
#include "core/PrefsHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Text.h"
#include "screens/BubbleBuyDialog.h"
#include "screens/RewardDialog.h"
#include "screens/ScreenServices.h"
#include "ui/LayerDef.h"
#include "ui/LayerManager.h"

#include <string>

BUBBLES_COMPONENT(WinningStopDialog);

void WinningStopDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("priceText", priceText);
    v.Field("tipImages", tipImages);
    v.Field("videoBtn", videoBtn);
    v.Field("videoBtnText", videoBtnText);
}

void WinningStopDialog::OnShow() {
    Dialog::OnShow();
    ScreenServices::MoveCoinWidget(gameObject(), kEnterPage, ScreenServices::CurrentLevelId() + 1);
    ReleaseControl();
    if (videoBtn) videoBtn->SetActive(ScreenServices::IsRewardedVideoValid() && BubbleBuyDialog::remainVideoCount > 0);
    if (priceText) priceText->SetText(std::to_string(price));
}

void WinningStopDialog::OnTranslucentShow() {
    Dialog::OnTranslucentShow();
    ScreenServices::MoveCoinWidget(gameObject(), kEnterPage, ScreenServices::CurrentLevelId() + 1);
    ReleaseControl();
}

bool WinningStopDialog::HandleMessage(const Message& msg) {
    type = msg.arg1;
    // Any other stake warns as a streak would.
    int tip = type >= kStreak && type <= kSnake ? type - 1 : 0;
    if (type < kStreak || type > kSnake) eng::Log::Warn("streak stop: unknown stake {}, warned as a streak", type);
    for (size_t i = 0; i < tipImages.size(); i++)
        if (tipImages[i]) tipImages[i]->SetActive(int(i) == tip);
    SetLanguageText(videoBtnText.get(), LanguageKey::BUBBLEBUY_BTN_FREE, &videoBtnSize);
    LayerMain::HandleMessage(msg);
    return true;
}

void WinningStopDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick() || !CanClickButton()) return;
    const std::string& n = clicked->name;
    if (n != "Buy" && n != "Video" && n != "Exit") return;
    Dialog::OnClick(clicked);
    GetControl();
    if (n == "Buy") Buy();
    else if (n == "Video") Video();
    else Exit();
}

void WinningStopDialog::Buy() {
    if (!PrefsHelper::Instance().MinusCoins(price)) {
        PushLayer(LayerDef::LAYER_STOREDIALOG);
        return;
    }
    ScreenServices::AddBubbleCount(5);
    Dismiss();
}

void WinningStopDialog::Video() {
    if (!ScreenServices::IsRewardedVideoValid()) {
        RewardDialog::Show(0, RewardDialog::kAdsNotReady, false);
        return;
    }
    eng::Ref<WinningStopDialog> self(this);
    ScreenServices::HandleRewardAD(
        [self] {
            if (!self) return;
            BubbleBuyDialog::remainVideoCount--;
            ScreenServices::AddBubbleCount(5);
            self->Dismiss();
        },
        [self] {
            if (self) self->ReleaseControl();
        });
}

void WinningStopDialog::Exit() {
    Dismiss();
    ScreenServices::OnGameFinish([] {
        ScreenServices::ClearWinningStreakLevel();
        if (LayerManager* m = LayerManager::sInstance) m->PushLayer(LayerDef::LAYER_FAILEDDIALOG);
    });
}
