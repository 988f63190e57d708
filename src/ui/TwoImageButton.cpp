/*
 * Changes a button's look by index: one sprite on the image, and one active object out of a list.
 * Both captions are refreshed on every change, whatever the index.
 */
#include "ui/TwoImageButton.h"

#include "core/LanguageKey.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "ui/Dialog.h"

BUBBLES_COMPONENT(TwoImageButton);

void TwoImageButton::Serialize(eng::FieldVisitor& v) {
    v.Field("sprites", sprites);
    v.Field("image", image);
    v.Field("descriptionChallenge", descriptionChallenge);
    v.Field("descriptionBack", descriptionBack);
    v.Field("showObj", showObj);
}

void TwoImageButton::ChangeImage(int index) {
    current_ = index;
    // An index without a sprite keeps the current picture but is still recorded; -1, for example,
    // also hides every object in showObj.
    if (eng::Image* img = image.get(); img && index >= 0 && size_t(index) < sprites.size()) {
        img->SetSprite(sprites[size_t(index)]);
        img->SetNativeSize();
    }
    Dialog::SetLanguageText(descriptionChallenge.get(), LanguageKey::CHALLENGE_BTN_CHALLENGE);
    Dialog::SetLanguageText(descriptionBack.get(), LanguageKey::CHALLENGE_BTN_BACK);
    for (size_t i = 0; i < showObj.size(); i++)
        if (eng::GameObject* g = showObj[i].get()) g->SetActive(int(i) == index);
}
