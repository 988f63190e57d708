/*
 * Registers the tip by name during static initialisation; a message's text key goes through Show
 * to the shared tip dialog, which builds the layer.
 */
#include "screens/PotionLimitDialog.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/DialogRegistry.h"

BUBBLES_COMPONENT(PotionLimitDialog);

namespace {
// extra: the text key of the body.
[[maybe_unused]] const bool kPotionLimitDialogRegistered = [] {
    DialogRegistry::Register("PotionLimitDialog", [](const Message& msg) {
        // The handler reports success only when a dialog was really created.
        return PotionLimitDialog::Show(msg.extra) != nullptr;
    });
    return true;
}();
}  // namespace

PotionLimitDialog* PotionLimitDialog::Show(const std::string& key) { return ShowTip<PotionLimitDialog>(std::string(DIALOGS_DIR) + PATH, key); }
