/*
 * Fills one prize row: Awake finds the two texts by child position, and Show writes the match
 * label and the prize for the row's index. Show skips a text that was not found, so Awake must run
 * first.
 */
#include "events/PowerBallTipItem.h"

#include "core/Language.h"
#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "core/MathHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Text.h"
#include "events/PowerBallTipDialog.h"
#include "ui/Dialog.h"

BUBBLES_COMPONENT(PowerBallTipItem);

void PowerBallTipItem::Awake() {
    eng::Transform* t = transform();
    if (t->childCount() > 0) matchText = t->GetChild(0)->gameObject()->GetComponent<eng::Text>();
    if (t->childCount() > 1) rewardText = t->GetChild(1)->gameObject()->GetComponent<eng::Text>();
}

void PowerBallTipItem::Show(int index) {
    const bool arabic = LanguageHelper::CurrentLanguage() == Language::Arabic;
    if (matchText) {
        Dialog::SetLanguageText(matchText.get(), MathHelper::GetPowerBallMatchKey(index));
        // The equals sign goes on the side facing the prize, which is in front of the label in the
        // mirrored Arabic layout.
        matchText->SetText(arabic ? "=  " + matchText->text : matchText->text + "  =");
    }
    if (!rewardText) return;
    // Index 5, six matches, shows the jackpot word instead of an amount; index 2 asks for the
    // prize of 3 matches.
    if (index == 5) Dialog::SetLanguageText(rewardText.get(), LanguageKey::LUCKYBALL_JACKPOT);
    else if (index >= 2) rewardText->SetText(PowerBallTipDialog::CashText(index + 1, arabic));
}
