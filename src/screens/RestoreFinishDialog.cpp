#include "screens/RestoreFinishDialog.h"

#include "engine/core/ComponentRegistry.h"

BUBBLES_COMPONENT(RestoreFinishDialog);

RestoreFinishDialog* RestoreFinishDialog::Show(const std::string& key) { return ShowTip<RestoreFinishDialog>(std::string(DIALOGS_DIR) + PATH, key); }
