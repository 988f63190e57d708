/*
 * Fills one catalogue entry from a data row: the picture goes through the resource lookup, the two
 * captions through the language helper, and the engine restores the three references by field
 * name.
 */
#include "screens/ObstacleTipItem.h"

#include "core/ObstacleTipData.h"
#include "core/ResourceManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "ui/Dialog.h"

BUBBLES_COMPONENT(ObstacleTipItem);

void ObstacleTipItem::Serialize(eng::FieldVisitor& v) {
    v.Field("icon", icon);
    v.Field("title", title);
    v.Field("description", description);
}

void ObstacleTipItem::Init(const ObstacleTipData& row, const std::string& iconPath) {
    if (eng::Image* image = icon.get()) {
        // The sprite is set before SetNativeSize, because the size is taken from the current
        // sprite.
        image->SetSprite(ResourceManager::SpritePathOrDefault(iconPath + row.IconPath));
        image->SetNativeSize();
    }
    Dialog::SetLanguageText(title.get(), row.TitleKey);
    Dialog::SetLanguageText(description.get(), row.TipKey);
}
