/*
 * Draws one day of the week from the number in its object's name. Awake finds the child objects
 * and components, OnEnable fills in picture, amount and captions from the reward table, and Show
 * switches between the claimed, claimable and waiting objects when the dialog asks. The content
 * and the state are independent, so enabling a cell again refreshes its texts without changing its
 * state.
 */
#include "screens/DayRewardControl.h"

#include "core/DailyRewardData.h"
#include "core/LanguageKey.h"
#include "core/MathHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "ui/Dialog.h"

#include <charconv>

BUBBLES_COMPONENT(DayRewardControl);

namespace {
constexpr int kPrizeDay = 7;

// Null when the parent, the child or the component is absent, so callers need just one test.
template <typename T>
T* ChildComponent(eng::GameObject* parent, const char* name) {
    eng::GameObject* child = parent ? parent->Find(name) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}

eng::GameObject* Child(eng::GameObject* parent, const char* name) { return parent ? parent->Find(name) : nullptr; }
}  // namespace

void DayRewardControl::Serialize(eng::FieldVisitor& v) {
    v.Field("collectBtn", collectBtn);
    v.Field("collectedTag", collectedTag);
    v.Field("collectBtn1", collectBtn1);
    v.Field("imgs", imgs);
}

int DayRewardControl::Day() const {
    const std::string& name = gameObject()->name;
    int day = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), day);
    // The whole name has to be the number: "7" gives 7, while "7a", "8" and an empty name give 0.
    return ec == std::errc() && end == name.data() + name.size() && day >= 1 && day <= kPrizeDay ? day : 0;
}

void DayRewardControl::Awake() {
    eng::GameObject* self = gameObject();
    // A reference set in the template wins; the lookup by name fills only the empty ones.
    if (!collectBtn) collectBtn = eng::Ref<eng::GameObject>(Child(self, "Button"));
    if (!collectedTag) collectedTag = eng::Ref<eng::GameObject>(Child(self, "Collected"));
    if (!collectBtn1) collectBtn1 = eng::Ref<eng::GameObject>(Child(self, "Button1"));
    icon = ChildComponent<eng::Image>(self, "Image");
    num = ChildComponent<eng::Text>(self, "Text");
    dayImage = ChildComponent<eng::Image>(self, "Day");
    // Takes the first text under each of the two buttons, so later texts there keep their own
    // content. A button without one still adds a null entry, which is handed on to SetLanguageText
    // in OnEnable.
    for (const auto& button : {collectBtn, collectBtn1}) {
        eng::Text* first = nullptr;
        if (button)
            for (eng::Text* t : button->GetComponentsInChildren<eng::Text>(true)) {
                first = t;
                break;
            }
        texts.push_back(first);
    }
}

void DayRewardControl::OnEnable() {
    const int day = Day();
    const DailyRewardType* row = day ? DailyRewardData::Instance().dailyReward.Find(day) : nullptr;
    // Without a row the amount is blanked and the remaining pictures and captions stay as they
    // were.
    if (!row) {
        eng::Log::Warn("daily reward: no row for cell \"{}\"; it shows nothing", gameObject()->name);
        if (num) num->SetText("");
        return;
    }
    // The last day's text is given no amount, because its prize is not a coin number; the other
    // days pass num1 of their row.
    if (day == kPrizeDay) {
        if (icon && imgs.size() > 1) icon->SetSprite(imgs[1]);
        Dialog::SetLanguageText(num, LanguageKey::DAILYREWARD_DAY7TEXT, &day7NumSize);
    } else {
        if (icon && !imgs.empty()) icon->SetSprite(imgs[0]);
        Dialog::SetLanguageText(num, LanguageKey::DAILYREWARD_COINS, &numSize, std::to_string(row->num1));
    }
    Dialog::SetLanguageSpriteText(dayImage, MathHelper::DayToKey(day));
    for (eng::Text* t : texts) Dialog::SetLanguageText(t, LanguageKey::DAILYREWARD_BTN_COLLECT, &collectBtnSize);
}

void DayRewardControl::Show(int type) {
    // The range test relies on the three states being consecutive, from kClaimed at 0 to kWaiting
    // at 2.
    if (type < kClaimed || type > kWaiting) return;
    state_ = type;
    if (collectedTag) collectedTag->SetActive(type == kClaimed);
    if (collectBtn) collectBtn->SetActive(type == kClaimable);
    if (collectBtn1) collectBtn1->SetActive(type == kWaiting);
}
