#include "screens/PropBuyDialog.h"

#include "core/PrefsHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Text.h"
#include "screens/ScreenServices.h"
#include "ui/LayerDef.h"

#include <string>

BUBBLES_COMPONENT(PropBuyDialog);

void PropBuyDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("priceText", priceText);
    v.Field("bubbleImages", bubbleImages);
}

void PropBuyDialog::OnShow() {
    Dialog::OnShow();
    ScreenServices::MoveCoinWidget(gameObject(), type + kEnterPageBase, ScreenServices::CurrentLevelId() + 1);
    ReleaseControl();
}

void PropBuyDialog::OnTranslucentShow() {
    Dialog::OnTranslucentShow();
    ScreenServices::MoveCoinWidget(gameObject(), type + kEnterPageBase, ScreenServices::CurrentLevelId() + 1);
    ReleaseControl();
}

bool PropBuyDialog::HandleMessage(const Message& msg) {
    type = msg.arg1;
    price = msg.arg2;
    if (type != kShuriken && type != kPotion) eng::Log::Warn("prop dialog: unknown offer {}, sold as shown", type);
    for (size_t i = 0; i < bubbleImages.size(); i++)
        if (bubbleImages[i]) bubbleImages[i]->SetActive(int(i) == type);
    if (priceText) priceText->SetText(std::to_string(price));
    ScreenServices::MoveCoinWidget(gameObject(), type + kEnterPageBase, ScreenServices::CurrentLevelId() + 1);
    LayerMain::HandleMessage(msg);
    return true;
}

void PropBuyDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick() || !CanClickButton()) return;
    const std::string& n = clicked->name;
    if (n != "Buy" && n != "Exit") return;
    Dialog::OnClick(clicked);
    GetControl();
    if (n == "Exit") {
        Dismiss();
        return;
    }
    if (!PrefsHelper::Instance().MinusCoins(price)) {
        PushLayer(LayerDef::LAYER_STOREDIALOG);
        return;
    }
    ScreenServices::SetSpecialBubbleCount(type + kFirstBoosterKind, 1, true);
    Dismiss();
}
