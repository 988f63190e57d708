/*
 * Registers the dialog under its PATH; the handler ignores its message and reports success when
 * the placeholder layer came back non-null.
 */
#include "screens/RecommendTableDialog.h"

#include "screens/placeholders/PlaceholderLayer.h"
#include "ui/DialogRegistry.h"

namespace {
[[maybe_unused]] const bool kRecommendTableDialogRegistered = [] {
    DialogRegistry::Register(RecommendTableDialog::PATH, [](const Message&) { return RecommendTableDialog::Show() != nullptr; });
    return true;
}();
}  // namespace

LayerMain* RecommendTableDialog::Show() { return PlaceholderLayer::ShowDialog(PATH); }
