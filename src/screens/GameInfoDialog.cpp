/*
 * Shows the level banner and takes it away by a timer. OnShow fills the texts and starts the
 * "close" timer, Close pops the layer or sets the same timer again for a retry, and OnHide cancels
 * it. The shared timer name lets a new showing replace a call still pending from the last one.
 */
#include "screens/GameInfoDialog.h"

#include "core/LanguageKey.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Text.h"
#include "screens/ScreenServices.h"
#include "ui/LayerManager.h"

#include <string>

BUBBLES_COMPONENT(GameInfoDialog);

void GameInfoDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("body", body);
    v.Field("target", target);
    v.Field("hardTag", hardTag);
    v.Field("hardText", hardText);
    v.Field("passRateText", passRateText);
}

void GameInfoDialog::OnShow() {
    // Not the dialog's show: the banner has its own sound instead of the window sound.
    LayerMain::OnShow();
    ScreenServices::PlaySound("difficulty");
    const int level = ScreenServices::CurrentLevelId();
    SetLanguageText(target.get(), LanguageKey::GAMEINFO_TARGET, &targetSize);
    const bool hard = ScreenServices::HasLevelDifficulty(level) && ScreenServices::IsLevelHard(level);
    if (hard) {
        const std::string head = ScreenServices::PassRateHead(level);
        if (head.empty()) {
            // Wipes a rate left from an earlier showing when this level has none.
            if (passRateText) passRateText->SetText("");
        } else {
            SetLanguageText(passRateText.get(), LanguageKey::GETINGAME_PASS, &passSize, head);
        }
        SetLanguageText(hardText.get(), LanguageKey::GETINGAME_HARD, &hardSize);
    }
    if (hardTag) hardTag->SetActive(hard);
    if (body) body->SetActive(true);
    // Without this, a banner shown again after 1.5 s would be closed by the old timer 0.5 s later.
    CancelInvoke("close");
    Invoke([this] { Close(); }, kShowSeconds, "close");
}

void GameInfoDialog::Close() {
    LayerManager* layers = manager();
    // Gives up without a retry when the banner is no longer the current layer, so the pop is not
    // asked for while another layer is current.
    if (!layers || !layers->IsCurrentLayer(gameObject()->name)) return;
    // A transition refuses the pop: try again shortly.
    if (!PopLayer()) Invoke([this] { Close(); }, kRetrySeconds, "close");
}

void GameInfoDialog::OnHide() {
    LayerMain::OnHide();
    CancelInvoke("close");
    if (body) {
        body->SetActive(false);
        // Puts the body back at its origin, so a shift left on it does not carry into the next
        // showing.
        if (eng::RectTransform* rt = body->rectTransform()) rt->anchoredPosition = {0, 0};
    }
}
