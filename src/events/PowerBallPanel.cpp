#include "events/PowerBallPanel.h"

#include "core/LanguageKey.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "events/BallPanel.h"
#include "events/PowerBallActivity.h"
#include "events/PowerBallChooseDialog.h"
#include "events/PowerBallController.h"
#include "events/PowerBallDialog.h"
#include "events/PowerBallDrawDialog.h"
#include "screens/MapEvents.h"
#include "screens/RewardDialog.h"
#include "services/CompanySDKInterfacesTamber.h"
#include "ui/Dialog.h"
#include "ui/LayerMain.h"

#include <cstdio>

BUBBLES_COMPONENT(PowerBallPanel);

namespace {
constexpr const char* kTick = "ShowCountDown";
}

void PowerBallPanel::Serialize(eng::FieldVisitor& v) {
    v.Field("itemParent", itemParent);
    v.Field("unlockTip", unlockTip);
    v.Field("chooseTip", chooseTip);
    v.Field("CountDownTip", CountDownTip);
    v.Field("CountDownTimer", CountDownTimer);
    v.Field("DrawTip1", DrawTip1);
    v.Field("DrawTip2", DrawTip2);
    v.Field("ballPanel", ballPanel);
}

std::string PowerBallPanel::CountDownText(int64_t r) {
    if (r < 0) r = 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, " %02lld:%02lld:%02lld ", static_cast<long long>(r / 3600), static_cast<long long>(r % 3600 / 60),
                  static_cast<long long>(r % 60));
    return buf;
}

std::string PowerBallPanel::FillFirst(std::string text, const std::string& value) {
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

void PowerBallPanel::Awake() {
    items.clear();
    if (itemParent)
        for (int i = 0; i < itemParent->transform()->childCount(); i++) items.push_back(itemParent->transform()->GetChild(i)->gameObject());
    if (auto* b = gameObject()->GetComponent<eng::Button>()) {
        eng::Ref<PowerBallPanel> self(this);
        b->onClick.AddListener([self] {
            if (self) self->ShowDialog();
        });
    }
}

void PowerBallPanel::OnDisable() { CancelInvoke(kTick); }

void PowerBallPanel::ShowPanel(int index) {
    CancelInvoke(kTick);
    auto& activity = PowerBallActivity::Instance();
    remainTime = activity.CheckRemainTime();

    if (activity.NeedReward()) index = 4;
    shownState = index;
    const int view = index > 1 ? index - 1 : index;
    for (std::size_t i = 0; i < items.size(); i++) items[i]->SetActive(int(i) == view);

    auto& ctrl = PowerBallController::Instance();
    switch (index) {
    case 0: Dialog::SetLanguageText(unlockTip.get(), LanguageKey::LUCKYBALL_UI_START); break;
    case 1:
        if (ballPanel) ballPanel->ShowBallNum(ctrl.userChooseBall);
        Dialog::SetLanguageText(chooseTip.get(), LanguageKey::LUCKYBALL_UI_PICKNUM, &chooseTipSize1);
        break;
    case 2:
        if (ballPanel) ballPanel->ShowBallNum(ctrl.userChooseBall);
        Dialog::SetLanguageText(chooseTip.get(), LanguageKey::LUCKYBALL_UI_PASSLEVEL, &chooseTipSize2);
        if (chooseTip) chooseTip->SetText(FillFirst(chooseTip->text, std::to_string(ctrl.GetNextBallLevel())));
        break;
    case 3: Dialog::SetLanguageText(CountDownTip.get(), LanguageKey::LUCKYBALL_UI_ENDS); break;
    default:
        Dialog::SetLanguageText(DrawTip1.get(), LanguageKey::LUCKYBALL_UI_RESULTS);
        Dialog::SetLanguageText(DrawTip2.get(), LanguageKey::LUCKYBALL_UI_REVEALNOW);
        break;
    }
    // The first tick last: one that finds the day over shows the panel again, with its own ticker.
    Invoke([this] { ShowCountDown(); }, 1, kTick, 1);
    ShowCountDown();
}

void PowerBallPanel::ShowCountDown() {
    if (CountDownTimer) CountDownTimer->SetText(CountDownText(remainTime));
    const bool counting = remainTime >= 0;  // -1: the clock reads before the start
    remainTime--;
    if (counting && remainTime < 0) ShowPanel(4);  // re-reads the clock, which turns the day
}

void PowerBallPanel::ShowDialog() {
    // Only while the map takes clicks.
    if (LayerMain* layer = gameObject()->GetComponentInParent<LayerMain>(); layer && !layer->CanClick()) return;
    PowerBallActivity::Instance().CheckRemainTime();
    const int state = PowerBallController::Instance().GetStateIndex();
    if (state == 4) {
        if (CompanySDKInterfacesTamber::IsSDKReady() && MapEvents::Get().NetworkEnable()) PowerBallDrawDialog::Show();
        else RewardDialog::Show(0, RewardDialog::kCashLoading, false);
    } else if (state == 1) {
        PowerBallChooseDialog::Show();
    } else {
        PowerBallDialog::Show();
    }
}
