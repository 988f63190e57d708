/*
 * Fills one launcher card from two flags and the skin number held in the select button's name.
 * InitParam gets that number from SkinNumber, looks up the title, provenance and description keys
 * with it, and sets each text through CardText, which skips a missing one. The flags then pick the
 * button's picture, caption and colour.
 */
#include "screens/LauncherParam.h"

#include "core/ColorHelper.h"
#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "core/MathHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

#include <charconv>

BUBBLES_COMPONENT(LauncherParam);

namespace {
void CardText(eng::Text* text, const std::string& key, std::optional<FontSize> size) {
    if (text) LanguageHelper::SetLanguageText(text, key, LanguageHelper::CurrentFont(), size);
}
}  // namespace

void LauncherParam::Serialize(eng::FieldVisitor& v) {
    Behaviour::Serialize(v);
    v.Field("selectBtn", selectBtn);
    v.Field("selectText", selectText);
    v.Field("itemName", itemName);
    v.Field("description", description);
}

int LauncherParam::SkinNumber() const {
    const std::string name = selectBtn ? selectBtn->name : std::string();
    // Takes the first run of digits: "Select2" gives 2 and "Btn12x" gives 12. Without a digit n
    // stays 0, which is logged and returned.
    const size_t digits = name.find_first_of("0123456789");
    int n = 0;
    if (digits != std::string::npos) std::from_chars(name.data() + digits, name.data() + name.size(), n);
    if (n <= 0) eng::Log::Warn("launcher card: select button \"{}\" names no skin", name);
    return n;
}

void LauncherParam::InitParam(bool hasGet, bool used, const std::vector<std::string>& sprites) {
    // Looked up by child name only when the field is empty, then kept for later calls.
    if (!selectText && selectBtn)
        if (eng::GameObject* t = selectBtn->Find("Text")) selectText = t->GetComponent<eng::Text>();
    const int skin = SkinNumber();
    CardText(itemName.get(), MathHelper::LauncherTypeToTitleString(skin), std::nullopt);
    CardText(description.get(), MathHelper::LauncherTypeToProvenanceString(skin), textSize);
    if (description && description->gameObject()->childCount() > 0)
        if (auto* note = description->gameObject()->GetChild(0)->GetComponent<eng::Text>())
            CardText(note, MathHelper::LauncherTypeToDescriptionString(skin), textSize);
    // In use wins over owned: used gives 2, owned alone 1, neither 0. A list too short for the
    // index leaves the picture unchanged.
    const size_t pic = used ? 2 : hasGet ? 1 : 0;
    if (eng::Image* img = selectBtn ? selectBtn->GetComponent<eng::Image>() : nullptr)
        if (pic < sprites.size()) img->SetSprite(sprites[pic]);
    CardText(selectText.get(), used ? LanguageKey::SKILLBUBBLE_BTN_USED : LanguageKey::SKILLBUBBLE_BTN_SELECT, selectTextSize);
    if (selectText) selectText->color = used ? ColorHelper::usedColor : hasGet ? ColorHelper::selectColor : ColorHelper::noGetColor;
}
