#include "screens/PotionLimitDialog.h"

#include "engine/core/ComponentRegistry.h"

BUBBLES_COMPONENT(PotionLimitDialog);

PotionLimitDialog* PotionLimitDialog::Show(const std::string& key) { return ShowTip<PotionLimitDialog>(std::string(DIALOGS_DIR) + PATH, key); }
