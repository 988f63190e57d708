/*
 * Shows a list of reward counts as rows whose position in the list decides the kind of goods. A
 * registry entry parses the counts from a message string, Show makes the dialog from its template,
 * and ShowReward normalises the list, fills or hides the rows and schedules the coin effect. A
 * click on one of the two closing buttons dismisses the dialog and then runs the caller's close
 * action.
 */
#include "screens/PackGetDialog.h"

#include "core/LanguageKey.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Text.h"
#include "ui/Message.h"
#include "screens/ScreenServices.h"
#include "ui/DialogRegistry.h"

#include <charconv>
#include <sstream>

BUBBLES_COMPONENT(PackGetDialog);

namespace {
// extra: the reward counts separated by commas (empty: no array); a count that is no number reads 0.
[[maybe_unused]] const bool kPackGetRegistered = [] {
    DialogRegistry::Register("PackGetDialog", [](const Message& msg) {
        // Left unset for an empty message, so that ShowReward uses its default counts; a message
        // of "0" is a real list and shows zeros instead.
        std::optional<std::vector<int>> rewards;
        if (!msg.extra.empty()) {
            rewards.emplace();
            std::stringstream in(msg.extra);
            // Position matters, so an empty entry still takes its place: "5,,3" gives 5, 0, 3.
            // Parsing stops at the first character that is no digit, so "12x" gives 12.
            for (std::string item; std::getline(in, item, ',');) {
                int n = 0;
                std::from_chars(item.data(), item.data() + item.size(), n);
                rewards->push_back(n);
            }
        }
        return PackGetDialog::Show(rewards) != nullptr;
    });
    return true;
}();
}  // namespace

void PackGetDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("coinText", coinText);
    v.Field("bombText", bombText);
    v.Field("beamText", beamText);
    v.Field("hammerText", hammerText);
    v.Field("shurikenText", shurikenText);
    v.Field("potionText", potionText);
    v.Field("sockText", sockText);
    v.Field("diceText", diceText);
    v.Field("moneyText", moneyText);
    v.Field("okText", okText);
    v.Field("titleText", titleText);
    v.Field("coinEffect", coinEffect);
}

PackGetDialog* PackGetDialog::Show(std::optional<std::vector<int>> rewards, std::optional<std::vector<std::string>> rewardStr,
                                   std::function<void()> OnClose) {
    PackGetDialog* dialog = AddTemplate<PackGetDialog>();
    if (dialog) dialog->ShowReward(std::move(rewards), std::move(rewardStr), std::move(OnClose));
    return dialog;
}

void PackGetDialog::ShowReward(std::optional<std::vector<int>> rewards, std::optional<std::vector<std::string>> rewardStr,
                               std::function<void()> OnClose) {
    std::vector<int> r = rewards ? *rewards : std::vector<int>{200, 2, 2};
    if (r.size() > kKinds) {
        eng::Log::Warn("pack summary: {} rewards, only the first {} shown", r.size(), kKinds);
        r.resize(kKinds);
    }
    // Pads to three so that the coin, bomb and beam reads below stay in range: {50} becomes {50,
    // 0, 0}. Longer lists keep their length, which the later size checks rely on.
    r.resize(std::max<size_t>(r.size(), 3), 0);
    OnDialogClose = std::move(OnClose);
    SetCountRow(coinText.get(), r[0]);
    SetCountRow(bombText.get(), r[1]);
    SetCountRow(beamText.get(), r[2]);
    if (r.size() > 3)
        SetCountRow(hammerText.get(), r[3]);
    else
        ShowRow(hammerText.get(), false);
    if (r.size() > 5) {
        SetCountRow(shurikenText.get(), r[4]);
        SetCountRow(potionText.get(), r[5]);
    } else {
        // A short array (the golden egg's four) names no shurikens or potions: no rows of 0.
        ShowRow(shurikenText.get(), false);
        ShowRow(potionText.get(), false);
    }
    // When the list is too short for these two rows they are not hidden here but keep the state
    // they already have.
    if (r.size() > 6) SetCountRow(sockText.get(), r[6], "*");
    if (r.size() > 7) SetCountRow(diceText.get(), r[7], "*");
    // Only the first string is used; without one, or with an empty one, the money row is hidden.
    const std::string money = rewardStr && !rewardStr->empty() ? rewardStr->front() : "";
    if (moneyText) moneyText->SetText(money);
    ShowRow(moneyText.get(), !money.empty());
    SetLanguageText(okText.get(), LanguageKey::REWARD_GET_BTN_OK);
    SetLanguageText(titleText.get(), LanguageKey::REWARD_GET_ITEM);
    if (r[0] > 0)
        Invoke(
            [this] {
                if (coinEffect) coinEffect->SetActive(true);
                ScreenServices::PlaySound("gold_collect");
            },
            kCoinEffectSeconds, "coins");
}

void PackGetDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick()) return;
    Dialog::OnClick(clicked);
    // Done before the name check, so any accepted click stops the coin effect, not just one that
    // closes.
    if (coinEffect) coinEffect->SetActive(false);
    if (clicked->name != "btn_close" && clicked->name != "btn_ok") return;
    Dismiss();
    // The close action runs once, on the click that dismisses the summary: a quick second tap while
    // the dialog leaves must not run it again.
    if (std::function<void()> close = std::move(OnDialogClose)) {
        // A moved-from std::function has an unspecified state, so it is cleared explicitly for the
        // next click to find nothing.
        OnDialogClose = nullptr;
        close();
    }
}
