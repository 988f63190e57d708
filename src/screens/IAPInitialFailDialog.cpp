/*
 * Lets the tip be opened both by a direct call to Show and by its name through DialogRegistry,
 * where a null from Show is reported as not opened.
 */
#include "screens/IAPInitialFailDialog.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/DialogRegistry.h"

BUBBLES_COMPONENT(IAPInitialFailDialog);

namespace {
// extra: the text key of the body.
[[maybe_unused]] const bool kIAPInitialFailDialogRegistered = [] {
    DialogRegistry::Register("IAPInitialFailDialog", [](const Message& msg) {
        return IAPInitialFailDialog::Show(msg.extra) != nullptr;
    });
    return true;
}();
}  // namespace

IAPInitialFailDialog* IAPInitialFailDialog::Show(const std::string& key) { return ShowTip<IAPInitialFailDialog>(std::string(DIALOGS_DIR) + PATH, key); }
