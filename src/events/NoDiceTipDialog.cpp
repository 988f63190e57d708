/*
 * Opens the tip either by registry name or directly through Show; both ways end in the delayed
 * reveal of delayObjs.
 */
#include "events/NoDiceTipDialog.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "ui/DialogRegistry.h"

BUBBLES_COMPONENT(NoDiceTipDialog);

namespace {
// extra: the text key of the body.
[[maybe_unused]] const bool kNoDiceTipDialogRegistered = [] {
    DialogRegistry::Register("NoDiceTipDialog", [](const Message& msg) {
        return NoDiceTipDialog::Show(msg.extra) != nullptr;
    });
    return true;
}();
}  // namespace

void NoDiceTipDialog::Serialize(eng::FieldVisitor& v) {
    NormalTipDialog::Serialize(v);
    v.Field("delayObjs", delayObjs);
}

NoDiceTipDialog* NoDiceTipDialog::Show(const std::string& key) {
    auto* tip = ShowTip<NoDiceTipDialog>(std::string(DIALOGS_DIR) + PATH, key);
    // Show may yield null, so the delay is started only on a tip that exists. This is the step
    // that reveals delayObjs.
    if (tip) tip->ShowObjDelay();
    return tip;
}

void NoDiceTipDialog::ShowObjDelay() {
    ShowLater(delayObjs, kDelayShow);
}
