/*
 * Builds a prize table and supplies the prize text that other lottery views print. OnShow
 * activates the layout for the current language, collects its rows and lets each fill itself by
 * its position; the rows call back into CashText for their amounts. CashText joins the currency
 * glyph with a number shortened by ShortAmount, and both are static, so they work without an open
 * dialog.
 */
#include "events/PowerBallTipDialog.h"

#include "core/Language.h"
#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "core/MathHelper.h"
#include "core/TournamentCashData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "events/PowerBallTipItem.h"
#include "services/TamberHelper.h"
#include "ui/DialogRegistry.h"

#include <charconv>
#include <cmath>

BUBBLES_COMPONENT(PowerBallTipDialog);

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    DialogRegistry::Register("PowerBallTipDialog", [](const Message&) { return PowerBallTipDialog::Show() != nullptr; });
    return true;
}();
}  // namespace

void PowerBallTipDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("title", title);
    v.Field("descriptionText", descriptionText);
    v.Field("group", group);
}

PowerBallTipDialog* PowerBallTipDialog::Show() { return AddTemplate<PowerBallTipDialog>(); }

std::string PowerBallTipDialog::ShortAmount(double x) {
    std::string suffix;
    // Strict limits and rounding up: 9999 stays 9999, 12345 becomes 13K, 999999 becomes 1000K,
    // 1000000 becomes 1M and 1000001 becomes 2M.
    if (x > 999999) {
        suffix = "M";
        x = std::ceil(x / 1e6);
    } else if (x > 9999) {
        suffix = "K";
        x = std::ceil(x / 1000);
    }
    char buf[32];
    // Narrowing to float keeps the digits short: a float 2.3 widened to double would otherwise
    // print as 2.299999952316284.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, float(x));
    return std::string(buf, ec == std::errc() ? end : buf) + suffix;
}

std::string PowerBallTipDialog::CashText(int matches, bool arabic) {
    std::string glyph;
    const TournamentCashData* row = nullptr;
    TamberHelper::GetCashData(glyph, row);
    // Without a cash row the amount is 0, so the text is still built.
    const std::string amount = ShortAmount(row ? double(MathHelper::GetPowerBallCashValue(matches, *row)) : 0.0);
    return arabic ? amount + glyph : glyph + amount;
}

void PowerBallTipDialog::OnShow() {
    Dialog::OnShow();
    SetLanguageSpriteText(title.get(), LanguageKey::LUCKYBALL_TIPS_TITLE);
    SetLanguageText(descriptionText.get(), LanguageKey::LUCKYBALL_TIPS_DESCRIPTION, &descriptionSize);
    const std::size_t shown = LanguageHelper::CurrentLanguage() == Language::Arabic ? 1 : 0;
    items.clear();
    for (std::size_t i = 0; i < group.size(); i++) {
        if (!group[i]) continue;
        group[i]->SetActive(i == shown);
        // Rows come from the visible layout only. Their order gives the number of matches, so
        // reordering them in the template changes which prize each one shows.
        if (i == shown) items = group[i]->GetComponentsInChildren<PowerBallTipItem>(true);
    }
    for (std::size_t i = 0; i < items.size(); i++) {
        // Awake finds the row's text children, which Show needs; running it first keeps Show from
        // skipping them as null.
        items[i]->Awake();
        items[i]->Show(int(i));
    }
}

void PowerBallTipDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick()) return;
    Dialog::OnClick(clicked);
    if (clicked->name == "Exit") Dismiss();
}
