/*
 * Registers the tip dialog under its name at static initialisation, so a message can open it; both
 * that route and direct callers go through the shared ShowTip helper.
 */
#include "screens/PickNumTipDialog.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/DialogRegistry.h"

BUBBLES_COMPONENT(PickNumTipDialog);

namespace {
// extra: the text key of the body.
[[maybe_unused]] const bool kPickNumTipDialogRegistered = [] {
    DialogRegistry::Register("PickNumTipDialog", [](const Message& msg) {
        return PickNumTipDialog::Show(msg.extra) != nullptr;
    });
    return true;
}();
}  // namespace

PickNumTipDialog* PickNumTipDialog::Show(const std::string& key) { return ShowTip<PickNumTipDialog>(std::string(DIALOGS_DIR) + PATH, key); }
