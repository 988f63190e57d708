#include "app/LoadScene.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "ui/Globe.h"

#include <string>

BUBBLES_COMPONENT(LoadScene);

void LoadScene::Serialize(eng::FieldVisitor& v) {
    v.Field("progress", progress);
    v.Field("loadingText", loadingText);
    v.Field("offset", offset);
}

void LoadScene::Start() { StartCoroutine(LoadingSequence()); }

eng::Routine LoadScene::LoadingSequence() {
    // Scenes are built when they activate, so the background part of a held-back load is over at
    // once: the count runs straight on to 100, one step a frame, and then the scene activates.
    const std::string scene = Globe::nextSceneName;
    displayProgress_ = 0;
    while (displayProgress_ < 100) {
        ++displayProgress_;
        co_await eng::WaitForEndOfFrame();
    }
    eng::Log::Debug("load progress {}: loading {}", displayProgress_, scene);
    eng::SceneManager::LoadScene(scene);
}
