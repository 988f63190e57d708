/*
 * Makes the tip openable by name through the dialog registry. Show builds it and then queues
 * delayObjs, so those objects follow the tip kDelayShow seconds later.
 */
#include "events/NoBossTipDialog.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "ui/DialogRegistry.h"

BUBBLES_COMPONENT(NoBossTipDialog);

namespace {
// extra: the text key of the body.
[[maybe_unused]] const bool kNoBossTipDialogRegistered = [] {
    // Registered while the bool is initialised at start-up; the handler's result tells whether a
    // tip was really shown.
    DialogRegistry::Register("NoBossTipDialog", [](const Message& msg) {
        return NoBossTipDialog::Show(msg.extra) != nullptr;
    });
    return true;
}();
}  // namespace

void NoBossTipDialog::Serialize(eng::FieldVisitor& v) {
    NormalTipDialog::Serialize(v);
    v.Field("delayObjs", delayObjs);
}

NoBossTipDialog* NoBossTipDialog::Show(const std::string& key) {
    auto* tip = ShowTip<NoBossTipDialog>(std::string(DIALOGS_DIR) + PATH, key);
    if (tip) tip->DelayShowObjs();
    return tip;
}

void NoBossTipDialog::DelayShowObjs() {
    ShowLater(delayObjs, kDelayShow);
}
