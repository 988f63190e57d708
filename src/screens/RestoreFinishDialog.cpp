/*
 * Lets a message open the dialog: its extra string is passed on as the body's text key, and the
 * handler returns false when Show gives null.
 */
#include "screens/RestoreFinishDialog.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/DialogRegistry.h"

BUBBLES_COMPONENT(RestoreFinishDialog);

namespace {
// extra: the text key of the body.
[[maybe_unused]] const bool kRestoreFinishDialogRegistered = [] {
    DialogRegistry::Register("RestoreFinishDialog", [](const Message& msg) {
        return RestoreFinishDialog::Show(msg.extra) != nullptr;
    });
    return true;
}();
}  // namespace

RestoreFinishDialog* RestoreFinishDialog::Show(const std::string& key) { return ShowTip<RestoreFinishDialog>(std::string(DIALOGS_DIR) + PATH, key); }
