#include "screens/UpdateGameDialog.h"

#include "screens/placeholders/PlaceholderLayer.h"
#include "ui/DialogRegistry.h"

namespace {
[[maybe_unused]] const bool kUpdateGameDialogRegistered = [] {
    DialogRegistry::Register(UpdateGameDialog::PATH, [](const Message&) { return UpdateGameDialog::Show() != nullptr; });
    return true;
}();
}  // namespace

LayerMain* UpdateGameDialog::Show() { return PlaceholderLayer::ShowDialog(PATH); }
