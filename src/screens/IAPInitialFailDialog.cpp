#include "screens/IAPInitialFailDialog.h"

#include "engine/core/ComponentRegistry.h"

BUBBLES_COMPONENT(IAPInitialFailDialog);

IAPInitialFailDialog* IAPInitialFailDialog::Show(const std::string& key) { return ShowTip<IAPInitialFailDialog>(std::string(DIALOGS_DIR) + PATH, key); }
