/*
 * Shows or hides the level block and, when showing, fills in the number, orders number and picture
 * for the language, and picks the picture by challenge mode.
 */
#include "ui/GetInGameLevelLayout.h"

#include "core/Language.h"
#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "core/PrefsHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

#include <string>

BUBBLES_COMPONENT(GetInGameLevelLayout);

void GetInGameLevelLayout::Serialize(eng::FieldVisitor& v) {
    Behaviour::Serialize(v);
    v.Field("levelText", levelText);
    v.Field("levelImg", levelImg);
}

void GetInGameLevelLayout::Show(int levelIndex, bool state) {
    gameObject()->SetActive(state);
    if (!state) return;
    eng::Text* text = levelText.get();
    eng::Image* img = levelImg.get();
    // Indexes count from 0 and wrap every 10000, so 10004 shows as 5.
    if (text) text->SetText(std::to_string(levelIndex % 10000 + 1));
    // The number and the picture sit at the ends of their row: the number reads first in Arabic.
    const bool arabic = LanguageHelper::CurrentLanguage() == Language::Arabic;
    eng::Component* first = arabic ? static_cast<eng::Component*>(text) : img;
    eng::Component* third = arabic ? static_cast<eng::Component*>(img) : text;
    // Slots 0 and 2 leave slot 1 to whatever sits between them. Each side is tested alone, so a
    // missing text or picture does not stop the other from being placed.
    if (first) first->transform()->SetSiblingIndex(0);
    if (third) third->transform()->SetSiblingIndex(2);
    const auto& challenge = PrefsHelper::Instance().isChallengeMode;
    // The mode callback may be unset; that counts as not being in challenge mode.
    if (img) LanguageHelper::SetLanguageSpriteText(img, challenge && challenge() ? LanguageKey::CHALLENGE_TITLE : LanguageKey::GETINGAME_LEVEL);
}
