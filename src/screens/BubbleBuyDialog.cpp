/*
 * Sells a bomb, a beam, ten moves or a relive for coins, and the relive also for a rewarded video.
 * HandleMessage sets type and price, on which the texts, the buttons and the statistics depend,
 * checks the offer and starts the repeating refresh of the video button. OnClick takes the control
 * lock and passes to Buy, Video or Exit, which close the dialog or leave it open until the lock is
 * released. Declining a relive leads on to the level's result.
 */
#include "screens/BubbleBuyDialog.h"

#include "core/LanguageKey.h"
#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "screens/BuyNormalBubbleTip.h"
#include "screens/OfferRules.h"
#include "screens/RewardDialog.h"
#include "screens/ScreenServices.h"
#include "ui/LayerDef.h"
#include "ui/LayerManager.h"

#include <fmt/format.h>

#include <string>

BUBBLES_COMPONENT(BubbleBuyDialog);

namespace {
// Names the repeating refresh so that it can be cancelled without touching other delayed calls.
constexpr const char* kVideoRefreshTag = "video_button";
// Shop-entry page of the coin widget: the offer + this.
constexpr int kEnterPageBase = 2;
constexpr const char* kCoinHolder = "CoinHolder";
}  // namespace

void BubbleBuyDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("titleImg", titleImg);
    v.Field("descriptionTitleImg", descriptionTitleImg);
    v.Field("descriptionText", descriptionText);
    v.Field("priceText", priceText);
    v.Field("bubbleImg", bubbleImg);
    v.Field("bubbleImages", bubbleImages);
    v.Field("videoBtn", videoBtn);
    v.Field("videoBtnText", videoBtnText);
    v.Field("videoBtnImages", videoBtnImages);
}

void BubbleBuyDialog::ShowCoinWidget() {
    // The balance sits in its holder below the level's top bar, clear of the level and move labels.
    eng::GameObject* holder = gameObject()->Find(kCoinHolder);
    // The page is the offer type plus 2, so type 1 gives 3; Buy reports the same sum when it sends
    // the player to the shop.
    ScreenServices::MoveCoinWidget(holder ? holder : gameObject(), type + kEnterPageBase, level.currentLevel + 1);
}

void BubbleBuyDialog::OnShow() {
    Dialog::OnShow();
    level.Capture();
    ShowCoinWidget();
    ReleaseControl();
}

void BubbleBuyDialog::OnTranslucentShow() {
    Dialog::OnTranslucentShow();
    // A layer shown above, such as the shop, may have moved the coin widget, so it is fetched back
    // here.
    ShowCoinWidget();
    ReleaseControl();
}

void BubbleBuyDialog::OnDisable() {
    // Stops the refresh, which would otherwise go on repeating for a disabled dialog.
    CancelInvoke(kVideoRefreshTag);
    Dialog::OnDisable();
}

bool BubbleBuyDialog::HandleMessage(const Message& msg) {
    type = msg.arg1;
    price = msg.arg2;
    level.Capture();
    LayerMain::HandleMessage(msg);
    // A further message to the same dialog would otherwise leave two refresh loops running.
    CancelInvoke(kVideoRefreshTag);
    if (!OfferRules::Valid(type, kBomb, kRelive, price)) {
        if (videoBtn) videoBtn->SetActive(false);
        // A refused relive still ends the level as a declined one does.
        OfferRules::Refuse(*this, PATH, type, price, [this] { Exit(); });
        // The message counts as handled although the offer was refused, and the refresh loop is
        // never started.
        return true;
    }
    OfferRules::SetTexts(titleImg.get(), descriptionTitleImg.get(), descriptionText.get(), MathHelper::BubbleBuyTypeToString(type),
                         MathHelper::DescriptionTypeToString(type));
    // The type is also the index of the picture; the list is serialized data and may be shorter,
    // in which case the old picture stays.
    if (bubbleImg && type < int(bubbleImages.size())) {
        bubbleImg->SetSprite(bubbleImages[size_t(type)]);
        bubbleImg->SetNativeSize();
    }
    if (priceText) priceText->SetText(std::to_string(price));
    ShowCoinWidget();
    // Called once directly, because the scheduled refresh first runs after kVideoRefresh has
    // passed.
    RefreshVideoButton();
    Invoke([this] { RefreshVideoButton(); }, kVideoRefresh, kVideoRefreshTag, kVideoRefresh);
    return true;
}

std::string BubbleBuyDialog::ReliveIndex() const {
    // The boss level is tested first, so a boss level that also carries socks is reported as "4".
    if (ScreenServices::IsBossLevel()) return "4";
    if (ScreenServices::LevelCarriesSocks(level.levelOrder)) return "6";
    return "1";
}

void BubbleBuyDialog::SetVideoLook(int sprite, const eng::Color& color) {
    if (!videoBtn) return;
    if (auto* image = videoBtn->GetComponent<eng::Image>(); image && sprite < int(videoBtnImages.size()))
        image->SetSprite(videoBtnImages[size_t(sprite)]);
    if (videoBtnText) videoBtnText->color = color;
}

void BubbleBuyDialog::RefreshVideoButton() {
    if (!videoBtn) return;
    // Only the relive can be had for a video; clearing canWatchVideo makes Video() refuse as well.
    if (type != kRelive) {
        videoBtn->SetActive(false);
        canWatchVideo = false;
        return;
    }
    if (ScreenServices::CanShowVideoCount()) {
        // The button hides when no video is ready or none remain; canWatchVideo is still set, and
        // Video() checks readiness again on the click.
        videoBtn->SetActive(ScreenServices::IsRewardedVideoValid() && remainVideoCount > 0);
        SetVideoLook(0, kVideoReadyColor);
        SetLanguageText(videoBtnText.get(), LanguageKey::BUBBLEBUY_BTN_FREE, &videoBtnSize);
        canWatchVideo = true;
        return;
    }
    videoBtn->SetActive(true);
    int wait = ScreenServices::CountDownTime();
    if (wait > 0) {
        SetVideoLook(1, eng::Color::White());
        // A wait of 125 s shows as "02:05"; minutes aren't carried into hours, so 3600 s shows as
        // "60:00".
        if (videoBtnText) videoBtnText->SetText(fmt::format("{:02d}:{:02d}", wait / 60, wait % 60));
        canWatchVideo = false;
    } else {
        SetVideoLook(0, kVideoReadyColor);
        SetLanguageText(videoBtnText.get(), LanguageKey::BUBBLEBUY_BTN_FREE);
        canWatchVideo = true;
    }
}

void BubbleBuyDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick() || !CanClickButton()) return;
    const std::string& n = clicked->name;
    // Only these three names may reach GetControl, as any other would leave the lock held with
    // nothing to release it.
    if (n != "Buy" && n != "Video" && n != "Exit") return;
    Dialog::OnClick(clicked);
    GetControl();
    if (n == "Buy") Buy();
    else if (n == "Video") Video();
    else Exit();
}

void BubbleBuyDialog::Buy() {
    // Ten moves and relive share the add-move event, bomb and beam the prop event; the "1" or "2"
    // tells the two of each pair apart.
    const bool move = type == kTenMoves || type == kRelive;
    ScreenServices::StatisticsFor103(move ? "bubble_addmove_click" : "bubble_propbuy_click", type == kBomb || type == kTenMoves ? "1" : "2",
                                     "", Tab());
    // The coins are taken before anything is handed out; if that fails, the dialog stays open
    // beneath the shop and the offer can be tried again.
    if (!PrefsHelper::Instance().MinusCoins(price)) {
        ScreenServices::StatisticsFor103("bubble_shop_enter", "", std::to_string(type + kEnterPageBase), Tab());
        // The lock is released when the dialog shows again after the shop.
        PushLayer(LayerDef::LAYER_STOREDIALOG);
        return;
    }
    OfferRules::CoinTotalStatistics(level);
    BuyStatistics();
    switch (type) {
        case kBomb:
        // The offer type is passed on as the kind of special bubble, so kBomb and kBeam must keep
        // the values that call expects.
        case kBeam: ScreenServices::SetSpecialBubbleCount(type, 1, true); break;
        case kTenMoves:
            ScreenServices::AddBubbleCount(10);
            BuyNormalBubbleTip::HideBuyButton(false);
            break;
        case kRelive: ScreenServices::AddBubbleCount(5); break;
        default: break;
    }
    Dismiss();
}

void BubbleBuyDialog::BuyStatistics() {
    const std::string paid = std::to_string(price);
    switch (type) {
        case kBomb:
        case kBeam:
            ScreenServices::StatisticsFor103("bubble_propbuy_success", type == kBomb ? "1" : "2", "", Tab());
            ScreenServices::StatisticsFor103("bubble_coin_expend", paid, type == kBomb ? "3" : "4", Tab());
            break;
        case kTenMoves:
            ScreenServices::StatisticsFor103(" bubble_addmove_success", "1", "", Tab());
            ScreenServices::StatisticsFor103("bubble_coin_expend", paid, "1", Tab());
            break;
        case kRelive: OfferRules::PaidReliveStatistics(level, ReliveIndex(), price); break;
        default: break;
    }
}

void BubbleBuyDialog::Video() {
    // While the countdown runs, a click does nothing but give back the lock taken in OnClick.
    if (!canWatchVideo) {
        ReleaseControl();
        return;
    }
    if (!ScreenServices::IsRewardedVideoValid()) {
        // The lock stays held under this popup; OnTranslucentShow releases it when the dialog
        // shows again.
        RewardDialog::Show(0, RewardDialog::kAdsNotReady, false);
        return;
    }
    // The video may outlast the dialog, so both callbacks test this reference before using it.
    eng::Ref<BubbleBuyDialog> self(this);
    ScreenServices::HandleRewardAD(
        [self] {
            if (self) self->OnVideoFinished();
        },
        [self] {
            if (self) self->ReleaseControl();
        });
}

void BubbleBuyDialog::OnVideoFinished() {
    OfferRules::ReliveStatistics(level, "1", ReliveIndex());
    remainVideoCount--;
    Prefs::Instance().SetString(PrefsKeyDef::WATCHVIDEO_RECOVERTIME, std::to_string(ScreenServices::TimeNow()));
    // The same amounts as in Buy, 10 for ten moves and 5 for a relive; a change to one place needs
    // the other too.
    ScreenServices::AddBubbleCount(type == kTenMoves ? 10 : type == kRelive ? 5 : 0);
    Dismiss();
}

void BubbleBuyDialog::Exit() {
    Dismiss();
    // The other offers simply close and the level goes on.
    if (type != kRelive) return;
    // Declining the relive ends the level: the ad policy first, then the result.
    ScreenServices::OnGameFinish([] {
        // The callback captures nothing, since the dialog has been dismissed by then; it looks up
        // the layer manager afresh and does nothing if there is none.
        if (LayerManager* m = LayerManager::sInstance)
            m->PushLayer(ScreenServices::IsBossLevel() ? LayerDef::LAYER_BOSSCOMPLETE : LayerDef::LAYER_FAILEDDIALOG);
    });
}
