#include "screens/HammerTipDialog.h"

#include "engine/core/ComponentRegistry.h"

BUBBLES_COMPONENT(HammerTipDialog);

HammerTipDialog* HammerTipDialog::Show(const std::string& key) { return ShowTip<HammerTipDialog>(std::string(DIALOGS_DIR) + PATH, key); }
