/*
 * Gives a layer a title and a working close button without any screen logic of its own. Awake
 * writes the layer's name into the title, and OnClick pops the layer.
 */
#include "screens/placeholders/PlaceholderLayer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Text.h"
#include "ui/Dialog.h"

BUBBLES_COMPONENT(PlaceholderLayer);

void PlaceholderLayer::Serialize(eng::FieldVisitor& v) {
    LayerMain::Serialize(v);
    v.Field("translucent", translucent);
}

PlaceholderLayer* PlaceholderLayer::ShowDialog(const std::string& className) {
    return Dialog::AddTemplate<PlaceholderLayer>(std::string(Dialog::DIALOGS_DIR) + className);
}

void PlaceholderLayer::Awake() {
    LayerMain::Awake();
    // The title is optional: a template without that object or its Text keeps working untitled.
    if (eng::GameObject* title = gameObject()->Find(kTitlePath))
        if (auto* text = title->GetComponent<eng::Text>()) text->SetText(name());
}

void PlaceholderLayer::OnClick(eng::GameObject* clicked) {
    LayerMain::OnClick(clicked);
    if (clicked && clicked->name == kCloseName && CanClick()) PopLayer();
}
