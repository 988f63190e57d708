#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/OneCenterScrollView.h"

namespace eng {
class GameObject;
}
class SettingDialog;

// One avatar of the settings dialog's carousel; its object name is its avatar number ("1" to "6").
// Scrolled to the middle, it becomes the picked avatar.
class HeadItem : public eng::Behaviour, public OneCenterScrollView::IOneCenterScrollViewItem {
public:
    eng::Ref<SettingDialog> SettingDialogRef;
    eng::Ref<eng::GameObject> chosenFlag;  ///< the child "Chosen"

    /// The avatar number of the object name; 0 (logged once) when it is not a number.
    int Number() const;
    void ChooseIcon(bool chosen);
    void OnScrollToCenter() override;

    void Awake() override;
    void Serialize(eng::FieldVisitor& v) override;
};
