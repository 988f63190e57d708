/*
 * Links an avatar in a scrolling list to the settings window: the object's name is its number,
 * which goes to SettingDialogRef when the item reaches the centre.
 */
#include "screens/HeadItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "screens/SettingDialog.h"

#include <charconv>

BUBBLES_COMPONENT(HeadItem);

void HeadItem::Serialize(eng::FieldVisitor& v) {
    Behaviour::Serialize(v);
    v.Field("chosenFlag", chosenFlag);
}

void HeadItem::Awake() {
    // An assigned flag is kept; the search by name only fills an empty one.
    if (!chosenFlag) chosenFlag = gameObject()->Find("Chosen");
}

int HeadItem::Number() const {
    const std::string& n = gameObject()->name;
    int number = 0;
    auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), number);
    // The whole name must be a positive number: "12" gives 12, while "12a", "0" and a number too
    // large for int give 0.
    if (ec != std::errc() || end != n.data() + n.size() || number <= 0) {
        eng::Log::Warn("avatar item \"{}\" is not named by an avatar number; ignored", n);
        return 0;
    }
    return number;
}

void HeadItem::ChooseIcon(bool chosen) {
    if (chosenFlag) chosenFlag->SetActive(chosen);
}

void HeadItem::OnScrollToCenter() {
    const int n = Number();
    if (n > 0 && SettingDialogRef) SettingDialogRef->SetHeadItem(n);
}
