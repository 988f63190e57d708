#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <cstdio>

// Scene documents and templates in the engine's node format, with the packaged data as the
// resource root (so nested templates resolve). Oracle: no crash or sanitizer report; a tree that
// builds, serialised, builds again to a tree that serialises the same; the engine then steps
// frames with it and tears it down.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static const bool rooted = [] {
        eng::Resources::SetRoot(BUBBLES_SOURCE_DIR "/data");
        return true;
    }();
    (void)rooted;
    const auto doc = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (doc.is_discarded()) return 0;
    auto& engine = eng::Engine::Get();
    engine.DestroyAll();
    eng::Time::Reset();

    if (doc.is_object() && doc.contains("roots")) {
        eng::SceneLoader::LoadScene(doc, "fuzz.json");
    } else if (eng::GameObject* built = eng::SceneLoader::Build(doc, nullptr, "fuzz.json")) {
        const nlohmann::json first = eng::SceneLoader::Serialize(*built);
        eng::GameObject* rebuilt = eng::SceneLoader::Build(first, nullptr, "fuzz-again.json");
        FUZZ_CHECK(rebuilt != nullptr);
        const nlohmann::json second = eng::SceneLoader::Serialize(*rebuilt);
        if (second != first)
            std::fprintf(stderr, "round trip differs: %s\nfirst: %s\n", nlohmann::json::diff(first, second).dump().c_str(), first.dump().c_str());
        FUZZ_CHECK(second == first);
    }
    engine.RunFrames(2);
    engine.DestroyAll();
    return 0;
}
