/*
 * Show creates the dialog from a template held in a static pointer and turns on the page and the
 * text that belong to the tip id. The exit button is hidden first and a delayed call brings it
 * back; a click on it then dismisses the dialog. A request by message arrives through the registry
 * with the id in arg1.
 */
#include "screens/ObstacleGuideDialog.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "screens/ScreenServices.h"
#include "ui/DialogRegistry.h"

#include <nlohmann/json.hpp>

#include <string>

BUBBLES_COMPONENT(ObstacleGuideDialog);

namespace {
// arg1: the obstacle tip id.
[[maybe_unused]] const bool kObstacleGuideDialogRegistered = [] {
    DialogRegistry::Register("ObstacleGuideDialog", [](const Message& msg) {
        return ObstacleGuideDialog::Show(msg.arg1) != nullptr;
    });
    return true;
}();
}  // namespace

void ObstacleGuideDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("guideBook", guideBook);
    v.Field("description", description);
    v.Field("exitBtn", exitBtn);
}

void ObstacleGuideDialog::PreInitPref() {
    if (ObstacleGuideDialogPrefab) return;
    ObstacleGuideDialogPrefab = eng::Resources::LoadJson(std::string(DIALOGS_DIR) + PATH);
}

ObstacleGuideDialog* ObstacleGuideDialog::Show(int index) {
    if (!ObstacleGuideDialogPrefab) {
        eng::Log::Warn("obstacle guide shown before its template was loaded; loading it now");
        PreInitPref();
    }
    ObstacleGuideDialog* dialog = AddTemplate<ObstacleGuideDialog>();
    if (dialog) dialog->ShowPage(index);
    return dialog;
}

void ObstacleGuideDialog::ShowPage(int index) {
    if (exitBtn) exitBtn->gameObject()->SetActive(false);
    eng::GameObject* page = guideBook ? guideBook->Find(kPagePrefix + std::to_string(index)) : nullptr;
    // Pages are only switched on here, so the template has to hold them inactive for one alone to
    // show.
    if (page) page->SetActive(true);
    else eng::Log::Warn("obstacle guide: no page {}{}", kPagePrefix, index);
    std::string key = ScreenServices::ObstacleTipKey(index);
    // A tip id without a key leaves the description as the template has it.
    if (!key.empty()) SetLanguageText(description.get(), key);
    // The delayed call holds its own reference and tests it, since the button may be destroyed
    // within the three seconds.
    eng::Ref<eng::Image> exit = exitBtn;
    Invoke(
        [exit] {
            if (exit) exit->gameObject()->SetActive(true);
        },
        kExitDelay);
}

void ObstacleGuideDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick()) return;
    Dialog::OnClick(clicked);
    if (clicked->name == "Exit") Dismiss();
}
