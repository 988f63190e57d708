/*
 * OnShow sets the text and returns at once; the coroutine it starts does the waiting and the push.
 */
#include "app/LoadWindow.h"

#include "core/LanguageHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Text.h"
#include "ui/LayerDef.h"

#include <string>

BUBBLES_COMPONENT(LoadWindow);

void LoadWindow::OnShow() {
    LayerMain::OnShow();
    // Without this child or its text component, the push still follows.
    if (eng::GameObject* g = gameObject()->Find(kTextPath))
        if (auto* text = g->GetComponent<eng::Text>()) {
            // A copy, so the name holds even if the text's font changes.
            const std::string font = text->font;
            LanguageHelper::SetLanguageText(text, kTextKey, font);
        }
    StartCoroutine(PushGameLater());
}

eng::Routine LoadWindow::PushGameLater() {
    co_await eng::WaitForSeconds(kWaitSeconds);
    PushLayer(LayerDef::LAYER_GAME);
}
