/*
 * Shows five stars and acts on the grade held by StarChanging when "OK" is clicked. The store
 * address is built once at creation and opened only for a full grade; either button closes the
 * dialog.
 */
#include "screens/RatingDialog.h"

#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "engine/bridge/UrlOpener.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "screens/StarChanging.h"
#include "services/ServicesSettings.h"

BUBBLES_COMPONENT(RatingDialog);

void RatingDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("starChanging", starChanging);
    v.Field("dialogTitle", dialogTitle);
    v.Field("description", description);
    v.Field("btnOK", btnOK);
}

// The configured app identifier is appended to the store prefix, so the page follows the service
// settings.
std::string RatingDialog::StorePage() { return kStorePage + ServicesSettings::Current().appId; }

void RatingDialog::Awake() {
    Dialog::Awake();
    url = StorePage();
}

void RatingDialog::OnShow() {
    Dialog::OnShow();
    SetLanguageSpriteText(dialogTitle.get(), LanguageKey::RATING_TITLE);
    SetLanguageText(description.get(), LanguageKey::RATING_DESCRIPTION);
    SetLanguageText(btnOK.get(), LanguageKey::RATING_BTN_OK, &LanguageHelper::okBtnSize);
    if (starChanging) starChanging->InitStar();
}

void RatingDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick()) return;
    Dialog::OnClick(clicked);
    if (clicked->name == "OK") {
        // Exactly 5 opens the store. A grade of 4, or a template without the star component, just
        // closes the dialog.
        if (starChanging && starChanging->Grade == 5) eng::UrlOpener::Open(url);
        Dismiss();
    } else if (clicked->name == "Exit") {
        Dismiss();
    }
}
