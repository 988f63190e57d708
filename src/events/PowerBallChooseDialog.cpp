/*
 * Lets the player choose one number for the next pick. OnShow fills the texts and paints every
 * button from the controller's picks; a tap only changes chooseBallNum, the pictures and the
 * preview. The controller is told of the choice when "OK" is clicked, so leaving by "Exit" stores
 * nothing. The button's object name carries its number, while its place under numParent selects
 * the picture, so both must agree.
 */
#include "events/PowerBallChooseDialog.h"

#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "events/BallPanel.h"
#include "events/PowerBallController.h"
#include "screens/PickNumTipDialog.h"
#include "ui/DialogRegistry.h"

#include <algorithm>
#include <charconv>

BUBBLES_COMPONENT(PowerBallChooseDialog);

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    DialogRegistry::Register("PowerBallChooseDialog", [](const Message&) { return PowerBallChooseDialog::Show() != nullptr; });
    return true;
}();

// The number of a button name "0" to "48"; -1 for any other name.
int NumberOf(const std::string& name) {
    int n = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    // The whole name has to be digits: "12" gives 12, while "12a", "+5" and "49" all give -1.
    if (name.empty() || ec != std::errc() || end != name.data() + name.size() || n < 0 || n >= PowerBallController::kBallCount) return -1;
    return n;
}
}  // namespace

void PowerBallChooseDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("title", title);
    v.Field("descriptionText", descriptionText);
    v.Field("userNumText", userNumText);
    v.Field("pickText", pickText);
    v.Field("userNumPanel", userNumPanel);
    v.Field("numParent", numParent);
    v.Field("ballIcons", ballIcons);
}

PowerBallChooseDialog* PowerBallChooseDialog::Show() { return AddTemplate<PowerBallChooseDialog>(); }

void PowerBallChooseDialog::OnShow() {
    Dialog::OnShow();
    InitParam();
}

void PowerBallChooseDialog::InitParam() {
    SetLanguageSpriteText(title.get(), LanguageKey::LUCKYBALL_TITLE);
    SetLanguageText(descriptionText.get(), LanguageKey::LUCKYBALL_PICKNUM);
    SetLanguageText(userNumText.get(), LanguageKey::LUCKYBALL_YOURNUM);
    SetLanguageText(pickText.get(), LanguageKey::LUCKYBALL_BTN_PICK, &LanguageHelper::okBtnSize);
    if (userNumPanel) userNumPanel->ShowBallNum(PowerBallController::Instance().userChooseBall);
    InitBalls();
}

void PowerBallChooseDialog::SetIcon(int num, int icon) {
    // A negative icon turns into a huge value in the size_t cast and so fails the same size check
    // as one that is too large.
    if (!numParent || num < 0 || num >= numParent->transform()->childCount() || std::size_t(icon) >= ballIcons.size()) return;
    if (auto* image = numParent->transform()->GetChild(num)->gameObject()->GetComponent<eng::Image>()) image->SetSprite(ballIcons[std::size_t(icon)]);
}

void PowerBallChooseDialog::InitBalls() {
    const std::vector<int>& picks = PowerBallController::Instance().userChooseBall;
    // Five picks made means the whites are complete and this pick is the red one. OnClick reads
    // the flag again to restore pictures.
    redBall = picks.size() == 5;
    if (!numParent) return;
    for (int n = 0; n < numParent->transform()->childCount(); n++) {
        // The red number may repeat a white one: every button stays open for it.
        const bool taken = !redBall && std::find(picks.begin(), picks.end(), n) != picks.end();
        SetIcon(n, redBall ? kRed : taken ? kTaken : kFree);
        if (auto* button = numParent->transform()->GetChild(n)->gameObject()->GetComponent<eng::Button>()) button->interactable = !taken;
    }
}

// Handles the two named buttons first; any other name has to be a ball number.
void PowerBallChooseDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick()) return;
    Dialog::OnClick(clicked);
    const std::string& name = clicked->name;
    if (name == "Exit") {
        Dismiss();
        return;
    }
    if (name == "OK") {
        // Closed first: the tip comes up over the map, not under this dialog.
        Dismiss();
        // chooseBallNum is still -1 when nothing was tapped, so the player gets the reminder and
        // the waiting pick is not used up.
        if (chooseBallNum < 0) PickNumTipDialog::Show(LanguageKey::LUCKYBALL_PICKNUM);
        else PowerBallController::Instance().AddNewBall(chooseBallNum);
        return;
    }
    const int num = NumberOf(name);
    if (num < 0) {
        eng::Log::Warn("PowerBallChooseDialog: no number button \"{}\"", name);
        return;
    }
    // The earlier choice goes back to its resting picture before the new one is marked. In this
    // order a second tap on the same ball leaves it shown as chosen.
    if (chooseBallNum >= 0) SetIcon(chooseBallNum, redBall ? kRed : kFree);
    chooseBallNum = num;
    SetIcon(num, kChosen);
    // Previews the number in the next open slot: with three picks made, slots 0 to 2 are filled
    // and the choice appears in slot 3.
    if (userNumPanel) userNumPanel->ShowBallNum(int(PowerBallController::Instance().userChooseBall.size()), num);
}
