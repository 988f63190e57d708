/*
 * Sells one booster for coins inside a level. HandleMessage takes the offer and price from the
 * message, refuses a bad pair and fills the views; a click on "Buy" then takes the coins, adds the
 * booster and closes. When the coins do not suffice, the store is pushed and the dialog stays open
 * for another try. The offer number, added to a different base each time, gives the page,
 * statistics and booster ids.
 */
#include "screens/PropBuyDialog.h"

#include "core/MathHelper.h"
#include "core/PrefsHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "screens/OfferRules.h"
#include "screens/ScreenServices.h"
#include "ui/LayerDef.h"

#include <string>

BUBBLES_COMPONENT(PropBuyDialog);

void PropBuyDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("titleImg", titleImg);
    v.Field("descriptionTitleImg", descriptionTitleImg);
    v.Field("descriptionText", descriptionText);
    v.Field("priceText", priceText);
    v.Field("bubbleImg", bubbleImg);
    v.Field("bubbleImages", bubbleImages);
    v.Field("bubbleImgSize", bubbleImgSize);
}

void PropBuyDialog::OnShow() {
    Dialog::OnShow();
    level.Capture();
    // Uses the offer as it stands at this moment; HandleMessage repeats the move once the message
    // has set it. The page is 11 for the shuriken and 12 for the potion.
    ScreenServices::MoveCoinWidget(gameObject(), type + kEnterPageBase, level.currentLevel + 1);
    ReleaseControl();
}

void PropBuyDialog::OnTranslucentShow() {
    Dialog::OnTranslucentShow();
    ScreenServices::MoveCoinWidget(gameObject(), type + kEnterPageBase, level.currentLevel + 1);
    // OnClick takes control before Buy, and the store branch of Buy returns without giving it
    // back, so it is released here.
    ReleaseControl();
}

bool PropBuyDialog::HandleMessage(const Message& msg) {
    type = msg.arg1;
    price = msg.arg2;
    level.Capture();
    LayerMain::HandleMessage(msg);
    // Checked before the show statistic and the views, so a refused offer is not counted as shown.
    if (!OfferRules::Valid(type, kShuriken, kPotion, price)) {
        OfferRules::Refuse(*this, PATH, type, price, [this] { Dismiss(); });
        return true;
    }
    ScreenServices::StatisticsFor103("bubble_propbuy_show", std::to_string(type + kStatisticsObjectBase), "", level.Tab());
    OfferRules::SetTexts(titleImg.get(), descriptionTitleImg.get(), descriptionText.get(), MathHelper::PropBuyTypeToTitle(type),
                         MathHelper::PropBuyTypeToDescription(type));
    if (bubbleImg && type < int(bubbleImages.size())) {
        bubbleImg->SetSprite(bubbleImages[size_t(type)]);
        // An offer with a sprite but no size entry keeps the picture's present size.
        if (type < int(bubbleImgSize.size())) bubbleImg->gameObject()->rectTransform()->sizeDelta = bubbleImgSize[size_t(type)];
    }
    if (priceText) priceText->SetText(std::to_string(price));
    ScreenServices::MoveCoinWidget(gameObject(), type + kEnterPageBase, level.currentLevel + 1);
    return true;
}

void PropBuyDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick() || !CanClickButton()) return;
    const std::string& n = clicked->name;
    // Other objects are turned away before GetControl, which would otherwise hold the input with
    // no action to follow.
    if (n != "Buy" && n != "Exit") return;
    Dialog::OnClick(clicked);
    GetControl();
    if (n == "Exit") Dismiss();
    else Buy();
}

void PropBuyDialog::Buy() {
    const std::string object = std::to_string(type + kStatisticsObjectBase);
    ScreenServices::StatisticsFor103("bubble_propbuy_click", object, "", level.Tab());
    // The test is also the payment: true means the coins are already taken, so the booster must be
    // granted below.
    if (!PrefsHelper::Instance().MinusCoins(price)) {
        ScreenServices::StatisticsFor103("bubble_shop_enter", "", std::to_string(type + kEnterPageBase), level.Tab());
        PushLayer(LayerDef::LAYER_STOREDIALOG);
        return;
    }
    OfferRules::CoinTotalStatistics(level);
    ScreenServices::StatisticsFor103("bubble_propbuy_success", object, "", level.Tab());
    ScreenServices::StatisticsFor103("bubble_coin_expend", std::to_string(price), std::to_string(type + 10), level.Tab());
    // Booster kind 2 for the shuriken, 3 for the potion.
    ScreenServices::SetSpecialBubbleCount(type + kFirstBoosterKind, 1, true);
    Dismiss();
}
