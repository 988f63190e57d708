/*
 * Plays a reward on a timeline of delayed calls and then removes itself. Show fills in the reward
 * and calls StartDisplay at once or leaves it to OnShow. StartDisplay picks the coin or the cash
 * branch, and both end in a timed Close. Close only raises closePending and tries once; Update
 * repeats the try until the layer is popped or found gone.
 */
#include "screens/TamberRewardAniDialog.h"

#include "core/LanguageKey.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/Text.h"
#include "services/TamberHelper.h"
#include "services/TamberSDK.h"
#include "ui/LayerManager.h"

#include <utility>

BUBBLES_COMPONENT(TamberRewardAniDialog);

void TamberRewardAniDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("MoneyIcon", MoneyIcon);
    v.Field("MoneyTextInMoneyIcon", MoneyTextInMoneyIcon);
    v.Field("MoneyTextInTreasure", MoneyTextInTreasure);
    v.Field("CoinTextInTreasure", CoinTextInTreasure);
    v.Field("Des", Des);
    v.Field("DollarText", DollarText);
    v.Field("AnimatorRef", AnimatorRef);
}

TamberRewardAniDialog* TamberRewardAniDialog::Show(int rewardType, const std::string& rewardText, float originCash) {
    auto* dialog = AddTemplate<TamberRewardAniDialog>(PREFAB_PATH);
    if (!dialog) return nullptr;
    dialog->RewardType = rewardType;
    dialog->RewardText = rewardText;
    dialog->OriginCash = originCash;
    // A dialog that is already on top may have had its OnShow before the reward was set, so it is
    // started directly; otherwise OnShow starts it through the stored action.
    if (dialog->gameObject()->activeInHierarchy() && dialog->manager() && dialog->manager()->GetCurrentLayer() == dialog) {
        dialog->StartDisplay();
    } else {
        dialog->OnShowAction = [dialog] { dialog->StartDisplay(); };
    }
    return dialog;
}

void TamberRewardAniDialog::OnShow() {
    Dialog::OnShow();
    // The action is taken out of the field before it runs, so a later OnShow, after another layer
    // has covered this one, does not play the reward again.
    if (auto action = std::exchange(OnShowAction, nullptr)) action();
}

void TamberRewardAniDialog::StartDisplay() {
    eng::Log::Info("RewardType {}", RewardType);
    if (RewardType == kTypeCoin) {
        if (AnimatorRef) AnimatorRef->Play("TresaureOpen2");
        if (MoneyIcon) MoneyIcon->SetActive(false);
        if (CoinTextInTreasure) CoinTextInTreasure->text = RewardText;
        Invoke([this] { Close(); }, kCoinCloseSeconds, "TamberClose");
        return;
    }
    const std::string flag = TamberSDK::GetCurrencyFlag();
    if (Des) {
        SetLanguageText(Des.get(), LanguageKey::TAMBER_DOLLAR);
        std::string text = Des->text;
        // The placeholder gives way to a line holding one space: "Win {0} now" becomes "Win ", " "
        // and " now" on three lines. This works on the translated text, so it must follow
        // SetLanguageText.
        for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + 4)) text.replace(at, 3, "\n \n");
        Des->text = text;
        // Both texts are filled now but stay hidden until the kCashTextsSeconds call shows them.
        Des->gameObject()->SetActive(false);
    }
    if (DollarText) {
        DollarText->text = "\n" + flag + RewardText;
        DollarText->gameObject()->SetActive(false);
    }
    if (AnimatorRef) AnimatorRef->Play("TresaureOpen1");
    if (MoneyTextInTreasure) MoneyTextInTreasure->text = TamberHelper::CurrencyFlagConverter(flag) + RewardText;
    // The balance from before the reward is shown first; the refresh call below replaces it with
    // the current one.
    if (MoneyTextInMoneyIcon) MoneyTextInMoneyIcon->text = flag + TamberHelper::HandleTamberCashStringForDiffrentCountry(OriginCash);
    Invoke(
        [this] {
            if (Des) Des->gameObject()->SetActive(true);
            if (DollarText) DollarText->gameObject()->SetActive(true);
        },
        kCashTextsSeconds, "TamberTexts");
    Invoke(
        [this] {
            // By now the caller's account refresh has come back.
            if (MoneyTextInMoneyIcon)
                MoneyTextInMoneyIcon->text = TamberSDK::GetCurrencyFlag() + TamberHelper::HandleTamberCashStringForDiffrentCountry(TamberSDK::GetCash());
        },
        kCashRefreshSeconds, "TamberRefresh");
    // The close comes one second after the balance refresh (4 - 3), which leaves the new balance
    // on screen that long.
    Invoke([this] { Close(); }, kCashCloseSeconds, "TamberClose");
}

void TamberRewardAniDialog::Close() {
    closePending = true;
    Update();
}

void TamberRewardAniDialog::Update() {
    if (!closePending) return;
    LayerManager* m = manager();
    if (!m) return;
    const auto& stack = m->layerStack();
    bool stacked = false;
    // The stack is searched for this very object, because popping takes whatever is on top and a
    // close must not hit another layer.
    for (const auto& layer : stack) stacked = stacked || layer.get() == this;
    if (!stacked) {
        closePending = false;  // already gone by another way
        return;
    }
    if (m->isAnimating() || m->GetCurrentLayer() != this) return;
    // A refused pop leaves closePending set, so the next Update tries again.
    if (m->PopLayer(true)) closePending = false;
}
