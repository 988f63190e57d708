/*
 * Fills a catalogue with one item for each row of the obstacle tip table. OnShow sets the title
 * and, the first time, lets CreateItems instantiate the item template under `content` and hand
 * each item its row. A message under PATH or a direct Show opens it.
 */
#include "screens/ObstacleTipDialog.h"

#include "core/LanguageKey.h"
#include "core/ObstacleTipData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Image.h"
#include "screens/ObstacleTipItem.h"
#include "ui/DialogRegistry.h"

BUBBLES_COMPONENT(ObstacleTipDialog);

namespace {
[[maybe_unused]] const bool kObstacleTipDialogRegistered = [] {
    DialogRegistry::Register(ObstacleTipDialog::PATH, [](const Message&) { return ObstacleTipDialog::Show() != nullptr; });
    return true;
}();
}  // namespace

void ObstacleTipDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("title", title);
    v.Field("content", content);
}

ObstacleTipDialog* ObstacleTipDialog::Show() { return AddTemplate<ObstacleTipDialog>(); }

void ObstacleTipDialog::OnShow() {
    Dialog::OnShow();
    SetLanguageSpriteText(title.get(), LanguageKey::TEACH_CATALOG);
    if (!itemsCreated) CreateItems();
}

void ObstacleTipDialog::CreateItems() {
    // Set before the work, so a failed attempt is not repeated at the next show and items are not
    // added twice.
    itemsCreated = true;
    eng::GameObject* parent = content.get();
    if (!parent) return eng::Log::Warn("obstacle catalogue: no content to put the items in");
    for (const auto& [id, row] : ObstacleTipData::Instance().dataMap) {
        eng::GameObject* g = eng::SceneLoader::Instantiate(itemPath, parent);
        ObstacleTipItem* item = g ? g->GetComponent<ObstacleTipItem>() : nullptr;
        if (!item) {
            eng::Log::Error("obstacle catalogue: {} carries no ObstacleTipItem", itemPath);
            // The unusable object is removed and the loop ends, since the same template would fail
            // for the remaining rows too.
            if (g) eng::GameObject::Destroy(g);
            return;
        }
        item->Init(row, iconPath);
    }
}

void ObstacleTipDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick()) return;
    Dialog::OnClick(clicked);
    if (clicked->name == "Exit") Dismiss();
}
