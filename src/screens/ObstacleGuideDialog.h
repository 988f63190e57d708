#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

// The guide page that a level opens when it introduces an obstacle: its picture and its explanation.
// The exit button appears only after a few seconds, so the page is read.
class ObstacleGuideDialog : public Dialog {
public:
    static constexpr const char* PATH = "ObstacleGuideDialog";
    static constexpr const char* kPagePrefix = "Guidebook";
    static constexpr float kExitDelay = 3.0f;

    /// The template, loaded ahead of use.
    static inline std::shared_ptr<const nlohmann::json> ObstacleGuideDialogPrefab;

    /// Parent of the pages "Guidebook1" to "Guidebook15".
    eng::Ref<eng::GameObject> guideBook;
    eng::Ref<eng::Text> description;
    eng::Ref<eng::Image> exitBtn;

    /// Loads the template once and keeps it (start-up, after the tables).
    static void PreInitPref();
    /// Adds the guide page of obstacle `index` (1 to 15).
    static ObstacleGuideDialog* Show(int index);

    /// "Exit" closes it.
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void ShowPage(int index);
};
