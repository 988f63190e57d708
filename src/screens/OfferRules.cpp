/*
 * Stateless helpers for the offers shown inside a level. One group checks an offer and backs out
 * of a bad one by locking the dialog and retrying its close action until clicks are accepted. The
 * other writes the offer's pictures and text and sends the relive and coin statistics, picking the
 * event by whether the level is a challenge.
 */
#include "screens/OfferRules.h"

#include "core/LanguageKey.h"
#include "core/PrefsHelper.h"
#include "engine/core/Log.h"
#include "screens/LevelExit.h"
#include "screens/ScreenServices.h"
#include "ui/Dialog.h"

#include <memory>

namespace {
constexpr const char* kRefuseTag = "refused_offer";
}

bool OfferRules::Valid(int type, int first, int last, int price) { return type >= first && type <= last && price > 0; }

void OfferRules::Refuse(Dialog& dialog, const std::string& what, int type, int price, std::function<void()> close) {
    eng::Log::Warn("{}: offer {} at {} coins is not sold; closed without a purchase", what, type, price);
    dialog.GetControl();
    // Drops a retry still waiting from an earlier refusal, so two close actions never compete
    // under one tag.
    dialog.CancelInvoke(kRefuseTag);
    // Tried every frame: a dialog still entering refuses to close.
    auto once = std::make_shared<std::function<void()>>(std::move(close));
    Dialog* self = &dialog;
    // The action sits behind a shared pointer because the scheduled copy of this lambda and the
    // local one must both see it emptied once it has run.
    auto attempt = [self, once] {
        if (!self->CanClick() || !*once) return;
        self->CancelInvoke(kRefuseTag);
        auto run = std::move(*once);
        *once = nullptr;
        run();
    };
    attempt();
    // Reached with the action still set only if the first attempt was turned down. After a
    // successful close, or with an empty action, nothing is scheduled and the dialog is not
    // touched again.
    if (*once) dialog.Invoke(attempt, 0, kRefuseTag, 1.0 / 60);
}

void OfferRules::SetTexts(eng::Image* titleImg, eng::Image* headlineImg, eng::Text* description, const std::string& headlineKey,
                          const std::string& descriptionKey) {
    Dialog::SetLanguageSpriteText(titleImg, LanguageKey::BUBBLEBUY_TITLE);
    Dialog::SetLanguageSpriteText(headlineImg, headlineKey);
    Dialog::SetLanguageText(description, descriptionKey);
}

void OfferRules::ReliveStatistics(const LevelExit& level, const std::string& object, const std::string& index) {
    if (level.IsChallenge()) ScreenServices::StatisticsFor103("bubble_challenge_relive", object, "", level.Tab());
    else ScreenServices::StatisticsFor103("bubble_game_relive", object, index, level.Tab());
}

void OfferRules::PaidReliveStatistics(const LevelExit& level, const std::string& index, int price) {
    ReliveStatistics(level, "2", index);
    ScreenServices::StatisticsFor103(" bubble_addmove_success", "2", "", level.Tab());
    ScreenServices::StatisticsFor103("bubble_coin_expend", std::to_string(price), "2", level.Tab());
}

void OfferRules::CoinTotalStatistics(const LevelExit& level) {
    // The balance is read at the moment of the call, so the price must already have been taken
    // off.
    ScreenServices::StatisticsFor103("bubble_coin_total", std::to_string(PrefsHelper::Instance().GetCoins()), "", level.Tab());
}
