/*
 * Sells challenge lives for coins and sends the player to the store when the coins do not suffice.
 * The opener sets the static enterType before pushing the window; it decides whether the coin
 * widget and the statistics get a level. OnShow stores that level, and OnTranslucentShow repeats
 * the widget move and the lock release when the window comes back into view.
 */
#include "screens/HPBuyDialog.h"

#include "core/LanguageKey.h"
#include "core/PrefsHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "screens/OfferRules.h"
#include "screens/ScreenServices.h"
#include "ui/LayerDef.h"

#include <string>

BUBBLES_COMPONENT(HPBuyDialog);

void HPBuyDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("titleImg", titleImg);
    v.Field("descriptionTitleImg", descriptionTitleImg);
    v.Field("descriptionText", descriptionText);
    v.Field("priceText", priceText);
}

void HPBuyDialog::OnShow() {
    Dialog::OnShow();
    if (enterType > 0) {
        levelOrder = PrefsHelper::Instance().GetCurrentLevelId();
        currentLevel = ScreenServices::CurrentLevelId();
    } else {
        levelOrder = currentLevel = -1;
    }
    // The widget gets the level counted from 1: position 41 gives 42, and -1 stands for no level.
    ScreenServices::MoveCoinWidget(gameObject(), kEnterPage, enterType > 0 ? levelOrder + 1 : -1);
    ReleaseControl();
    if (priceText) priceText->SetText(std::to_string(kPrice));
    OfferRules::SetTexts(titleImg.get(), descriptionTitleImg.get(), descriptionText.get(), LanguageKey::BUBBLEBUY_DESCRIPTIONTITLE_ENERGY,
                         LanguageKey::BUBBLEBUY_DESCRIPTION_ENERGY);
}

void HPBuyDialog::OnTranslucentShow() {
    Dialog::OnTranslucentShow();
    ScreenServices::MoveCoinWidget(gameObject(), kEnterPage, enterType > 0 ? levelOrder + 1 : -1);
    ReleaseControl();
}

// Reads the levelOrder stored by OnShow: position 11 gives "12", and an enterType of 0 gives an
// empty string.
std::string HPBuyDialog::Tab() const { return enterType > 0 ? std::to_string(levelOrder + 1) : std::string(); }

void HPBuyDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick()) return;
    Dialog::OnClick(clicked);
    if (clicked->name == "Exit") {
        Dismiss();
    } else if (clicked->name == "Buy") {
        // Check and payment are one call. When it fails no lives are added and the window stays
        // under the store, so the player can return and buy.
        if (!PrefsHelper::Instance().MinusCoins(kPrice)) {
            ScreenServices::StatisticsFor103("bubble_shop_enter", "", std::to_string(kEnterPage), Tab());
            PushLayer(LayerDef::LAYER_STOREDIALOG);
            return;
        }
        ScreenServices::StatisticsFor103("bubble_coin_expend", std::to_string(kPrice), "6", Tab());
        // Reached only after the payment. The lives are added to those left: 2 become 7.
        ScreenServices::SetChallengeHP(ScreenServices::GetChallengeHP() + kLives);
        Dismiss();
    }
}
