#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "ui/KeyFrameAnimation.h"

#include <nlohmann/json.hpp>


// Key-frame animation files ("Layers/Animation/*.json") bound to a small tree and played. Oracle: no
// crash or sanitizer report; every animation, endless ones too once told to end at their last key
// frame, plays within bounds.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    auto doc = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (doc.is_discarded()) return 0;
    eng::Engine::Get().DestroyAll();
    eng::Time::Reset();
    auto* root = eng::GameObject::Create("root", nullptr, true);
    auto* a = eng::GameObject::Create("a", root, true);
    eng::GameObject::Create("b", a, true);
    eng::GameObject::Create("c", root, true);

    if (auto anim = KeyFrameAnimation::Load(doc, root->transform(), "fuzz")) {
        anim->EndAtLastKeyFrame();
        anim->Reset();
        bool running = true;
        for (int i = 0; i < 400 && running; i++) running = anim->Animate(1.0f / 24);
    }
    eng::Engine::Get().DestroyAll();
    return 0;
}
