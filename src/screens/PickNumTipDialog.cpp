#include "screens/PickNumTipDialog.h"

#include "engine/core/ComponentRegistry.h"

BUBBLES_COMPONENT(PickNumTipDialog);

PickNumTipDialog* PickNumTipDialog::Show(const std::string& key) { return ShowTip<PickNumTipDialog>(std::string(DIALOGS_DIR) + PATH, key); }
