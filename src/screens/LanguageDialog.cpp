/*
 * Turns toggle events into a change of the game's language. Awake hooks a listener to each toggle,
 * OnShow marks the toggle whose list index equals the current language, and OnToggleClick takes
 * the number from the name of the toggle switched on. A toggle's place in the list and its object
 * name therefore have to agree.
 */
#include "screens/LanguageDialog.h"

#include "core/MathHelper.h"
#include "core/LanguageKey.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/ui/Toggle.h"
#include "screens/ScreenServices.h"

#include <charconv>
#include <string>

BUBBLES_COMPONENT(LanguageDialog);

void LanguageDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("toggles", toggles);
    v.Field("dialogTitle", dialogTitle);
}

void LanguageDialog::Awake() {
    Dialog::Awake();
    for (auto& ref : toggles) {
        eng::Toggle* toggle = ref ? ref->GetComponent<eng::Toggle>() : nullptr;
        if (!toggle) {
            eng::Log::Warn("language dialog: {} has no toggle", ref ? ref->name : std::string("a missing object"));
            continue;
        }
        // The listener keeps Refs and tests both, so a change event that arrives after the dialog
        // or the toggle is gone does nothing.
        eng::Ref<LanguageDialog> self(this);
        eng::Ref<eng::Toggle> t(toggle);
        toggle->onValueChanged.AddListener([self, t](bool on) {
            if (self && t) self->OnToggleClick(t.get(), on);
        });
    }
}

void LanguageDialog::OnShow() {
    Dialog::OnShow();
    ScreenServices::StatisticsFor103("bubble_language_click", "", "", "");
    SetLanguageSpriteText(dialogTitle.get(), LanguageKey::SETTING_LANGUAGE);
    int current = ScreenServices::CurrentLanguage();
    // Marking the current language fires the toggles' change events; they are not a player's choice.
    settingUp_ = true;
    for (size_t i = 0; i < toggles.size(); i++)
        if (auto* toggle = toggles[i] ? toggles[i]->GetComponent<eng::Toggle>() : nullptr) toggle->SetIsOn(int(i) == current);
    settingUp_ = false;
}

void LanguageDialog::OnToggleClick(eng::Toggle* toggle, bool isOn) {
    // The group reports the toggles it switches off too; only the one switched on is the choice.
    if (settingUp_ || !isOn) return;
    const std::string& n = toggle->gameObject()->name;
    int language = 0;
    auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), language);
    // The whole name has to parse: "2" gives 2, while "2b" stops at the b and an empty name fails,
    // so both are ignored and the language stays as it is.
    if (ec != std::errc() || end != n.data() + n.size()) {
        eng::Log::Warn("language dialog: toggle \"{}\" is not named by a language number; ignored", n);
        return;
    }
    ScreenServices::StatisticsFor103("bubble_language_set", MathHelper::GetStatisticsIndex(language), "", "");
    ScreenServices::SetCurrentLanguage(language);
}

void LanguageDialog::OnClick(eng::GameObject* clicked) {
    Dialog::OnClick(clicked);
    if (clicked && clicked->name == "Exit") Dismiss();
}
