/*
 * Finds a ball's picture and number by child name and fills them on request; a part that is not
 * found stays null and is skipped.
 */
#include "events/BallItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

BUBBLES_COMPONENT(BallItem);

void BallItem::Awake() {
    eng::Transform* t = transform();
    if (t->childCount() == 0) return;
    eng::Transform* first = t->GetChild(0);
    if (eng::Transform* image = first->Find("Image")) ballIcon = image->gameObject()->GetComponent<eng::Image>();
    if (eng::Transform* text = first->Find("Text")) numText = text->gameObject()->GetComponent<eng::Text>();
}

void BallItem::Show(const std::string& num) {
    if (numText) numText->SetText(num);
    // An empty number hides the picture's object only; the text needs no hiding because it has
    // just been set empty.
    if (ballIcon) ballIcon->gameObject()->SetActive(!num.empty());
}

void BallItem::ShowFlag(const std::string& icon) {
    if (ballIcon) ballIcon->SetSprite(icon);
}
