/*
 * Registers an opener for the tip at start-up that passes the message's `extra` to Show, which
 * reports success by a non-null result.
 */
#include "screens/HammerTipDialog.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/DialogRegistry.h"

BUBBLES_COMPONENT(HammerTipDialog);

namespace {
// extra: the text key of the body.
[[maybe_unused]] const bool kHammerTipDialogRegistered = [] {
    DialogRegistry::Register("HammerTipDialog", [](const Message& msg) {
        return HammerTipDialog::Show(msg.extra) != nullptr;
    });
    return true;
}();
}  // namespace

HammerTipDialog* HammerTipDialog::Show(const std::string& key) { return ShowTip<HammerTipDialog>(std::string(DIALOGS_DIR) + PATH, key); }
