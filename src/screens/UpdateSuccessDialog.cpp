#include "screens/UpdateSuccessDialog.h"

#include "screens/placeholders/PlaceholderLayer.h"
#include "ui/DialogRegistry.h"

namespace {
[[maybe_unused]] const bool kUpdateSuccessDialogRegistered = [] {
    DialogRegistry::Register(UpdateSuccessDialog::PATH, [](const Message&) { return UpdateSuccessDialog::Show() != nullptr; });
    return true;
}();
}  // namespace

LayerMain* UpdateSuccessDialog::Show() { return PlaceholderLayer::ShowDialog(PATH); }
