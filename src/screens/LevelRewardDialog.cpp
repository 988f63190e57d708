/*
 * Shows the text carried by a pushed message and closes on either button. HandleMessage stores and
 * displays the message, OnShow calls ReleaseControl after the base's show, and OnClick ignores
 * null clicks and those that CanClick refuses.
 */
#include "screens/LevelRewardDialog.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Text.h"

BUBBLES_COMPONENT(LevelRewardDialog);

void LevelRewardDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("descriptionText", descriptionText);
}

void LevelRewardDialog::OnShow() {
    Dialog::OnShow();
    ReleaseControl();
}

bool LevelRewardDialog::HandleMessage(const Message& m) {
    msg = m;
    if (descriptionText) descriptionText->SetText(m.extra);
    LayerMain::HandleMessage(m);
    return true;
}

void LevelRewardDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick()) return;
    Dialog::OnClick(clicked);
    if (clicked->name == "btn_ok" || clicked->name == "btn_close") Dismiss();
}
