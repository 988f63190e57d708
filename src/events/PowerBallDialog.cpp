/*
 * Fills a status window from the lottery controller once, when it is shown, and then keeps only a
 * countdown alive. OnShow runs InitParam, which sets every text and both ball rows, reads the
 * remaining time and starts a repeating call to ShowCountDown. That call and remainTime are the
 * only state that changes afterwards; OnDisable stops it. Nothing here writes to the controller.
 */
#include "events/PowerBallDialog.h"

#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "core/TimeHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "events/BallPanel.h"
#include "events/PowerBallActivity.h"
#include "events/PowerBallController.h"
#include "events/PowerBallPanel.h"
#include "events/PowerBallTipDialog.h"
#include "ui/DialogRegistry.h"

BUBBLES_COMPONENT(PowerBallDialog);

namespace {
constexpr const char* kTick = "ShowCountDown";
// Runs during static initialisation, so the dialog can be opened by name without any other code
// calling into this file; the flag itself is never read.
[[maybe_unused]] const bool kRegistered = [] {
    DialogRegistry::Register("PowerBallDialog", [](const Message&) { return PowerBallDialog::Show() != nullptr; });
    return true;
}();
}  // namespace

void PowerBallDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("title", title);
    v.Field("descriptionText", descriptionText);
    v.Field("eventTimerText", eventTimerText);
    v.Field("winningNumText", winningNumText);
    v.Field("winningNumPanel", winningNumPanel);
    v.Field("userNumText", userNumText);
    v.Field("userNumPanel", userNumPanel);
    v.Field("userNumTipText", userNumTipText);
    v.Field("okText", okText);
}

PowerBallDialog* PowerBallDialog::Show() { return AddTemplate<PowerBallDialog>(); }

void PowerBallDialog::OnShow() {
    Dialog::OnShow();
    InitParam();
}

void PowerBallDialog::OnDisable() { CancelInvoke(kTick); }

void PowerBallDialog::InitParam() {
    auto& ctrl = PowerBallController::Instance();
    SetLanguageSpriteText(title.get(), LanguageKey::LUCKYBALL_TITLE);
    // Each language text must be set before FillFirst is applied, because FillFirst takes the text
    // just set as its pattern and the result replaces it.
    SetLanguageText(descriptionText.get(), LanguageKey::LUCKYBALL_ENDS, &dateSize);
    if (descriptionText) descriptionText->SetText(PowerBallPanel::FillFirst(descriptionText->text, TimeHelper::GetDateNow()));
    if (userNumPanel) userNumPanel->ShowBallNum(ctrl.userChooseBall);
    SetLanguageText(userNumText.get(), LanguageKey::LUCKYBALL_YOURNUM);
    if (int(ctrl.userChooseBall.size()) >= PowerBallController::kPickCount) {
        SetLanguageText(userNumTipText.get(), LanguageKey::LUCKYBALL_WAIT);
    } else {
        SetLanguageText(userNumTipText.get(), LanguageKey::LUCKYBALL_PASSLEVEL);
        if (userNumTipText) userNumTipText->SetText(PowerBallPanel::FillFirst(userNumTipText->text, std::to_string(ctrl.GetNextBallLevel())));
    }
    // Entry 1 is the current issue. With fewer than two entries current falls back to 0, and the
    // lookup below asks for issue -1.
    const int current = ctrl.lastAndCurrentIssue.size() > 1 ? ctrl.lastAndCurrentIssue[1] : 0;
    const PowerBallData prev = ctrl.GetIssueBallList(current - 1);
    // An issue skipped by a later draw was never drawn: its date, no balls.
    if (winningNumPanel) winningNumPanel->ShowBallNum(PowerBallController::IsDrawn(prev) ? PowerBallController::BallStrToList(prev.balls) : std::vector<int>{});
    SetLanguageText(winningNumText.get(), LanguageKey::LUCKYBALL_WINNINGNUM, &dateSize);
    if (winningNumText) winningNumText->SetText(PowerBallPanel::FillFirst(winningNumText->text, prev.drawDate));
    SetLanguageText(okText.get(), LanguageKey::LUCKYBALL_BTN_OK, &LanguageHelper::okBtnSize);

    // A second OnShow would otherwise leave the earlier repeating call running beside the new one,
    // and remainTime would drop twice a second.
    CancelInvoke(kTick);
    remainTime = PowerBallActivity::Instance().CheckRemainTime();
    ShowCountDown();
    Invoke([this] { ShowCountDown(); }, 1, kTick, 1);
}

void PowerBallDialog::ShowCountDown() {
    // The value is shown before it is lowered, so 0 is still displayed: from 2 the text shows 2,
    // 1, 0, and the next tick finds -1 and stops. A negative start writes no text.
    if (remainTime < 0) return CancelInvoke(kTick);
    if (eventTimerText) eventTimerText->SetText(PowerBallPanel::CountDownText(remainTime));
    remainTime--;
}

void PowerBallDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick()) return;
    Dialog::OnClick(clicked);
    if (clicked->name == "Exit" || clicked->name == "OK") Dismiss();
    else if (clicked->name == "Tip") PowerBallTipDialog::Show();
}
