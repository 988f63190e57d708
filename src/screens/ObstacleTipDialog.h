#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <string>

namespace eng {
class GameObject;
class Image;
}  // namespace eng

// The obstacle catalogue the map's "Tip" button opens: one item per obstacle of the tip table, in
// table order, each with its icon, name and explanation.
class ObstacleTipDialog : public Dialog {
public:
    static constexpr const char* PATH = "ObstacleTipDialog";

    /// The title picture.
    eng::Ref<eng::Image> title;
    /// Parent of the items.
    eng::Ref<eng::GameObject> content;
    std::string itemPath = "Layers/Prefab/Template/ObstacleTipItem";
    std::string iconPath = "Textures/ObstacleTipIcon/";

    /// Adds the catalogue; null (logged) when it cannot be shown.
    static ObstacleTipDialog* Show();

    /// The title, and the items the first time.
    void OnShow() override;
    /// "Exit" closes it.
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void CreateItems();
    bool itemsCreated = false;
};
