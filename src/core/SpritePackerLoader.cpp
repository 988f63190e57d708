/*
 * Turns a lookup path into a sprite in two steps: a table filled from the packaged template gives
 * the sprite's resource path, and the engine's resources load that. Both public lookups pass
 * through EnsureInit, so callers prepare nothing. The instance and the table are static and go
 * together: OnDestroy drops both, and the next lookup builds them anew.
 */
#include "core/SpritePackerLoader.h"

#include "core/ResourceManager.h"
#include "core/SpritePackerContainer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"

#include <filesystem>

BUBBLES_COMPONENT(SpritePackerLoader);

namespace {
// The packaged name of the container: the file name of ResPath without folder and extension.
std::string ContainerResource() { return std::filesystem::path(SpritePackerLoader::ResPath).stem().string(); }
}  // namespace

void SpritePackerLoader::EnsureInit() {
    if (sInstance) return;
    eng::GameObject* g = eng::GameObject::Create("SpritePackerLoader");
    eng::GameObject::DontDestroyOnLoad(g);
    // Set before the template is read: after a failed read the table stays empty, and later
    // lookups neither retry nor log again while this loader lives.
    sInstance = g->AddComponent<SpritePackerLoader>();
    sDictionary.clear();

    const std::string res = ContainerResource();
    SpritePackerContainer container;
    bool loaded = false;
    try {
        if (auto prefab = ResourceManager::LoadPrefab(res, false)) {
            nlohmann::json fields = prefab->RootComponent("SpritePackerContainer");
            if (fields.is_object()) {
                eng::JsonFieldReader reader(fields, res, "$", nullptr);
                container.Serialize(reader);
                loaded = true;
            }
        }
    } catch (const ResourceManager::NotFoundError&) {
    }
    if (!loaded) {
        eng::Log::Warn("Cannot load {}/{}", eng::Resources::Root(), ResPath);
        return;
    }
    if (container.m_Paths.size() != container.m_Sprites.size())
        eng::Log::Warn("{}: {} paths for {} sprites; the extra ones are left out", res, container.m_Paths.size(), container.m_Sprites.size());
    // Pairs go by index, so 3 paths and 2 sprites give 2 entries; of two equal paths the later one
    // wins.
    size_t n = std::min(container.m_Paths.size(), container.m_Sprites.size());
    for (size_t i = 0; i < n; i++) sDictionary[container.m_Paths[i]] = container.m_Sprites[i];
}

std::string SpritePackerLoader::SpritePathOf(const std::string& path) {
    EnsureInit();
    auto it = sDictionary.find(path);
    return it == sDictionary.end() ? std::string() : it->second;
}

std::shared_ptr<eng::Sprite> SpritePackerLoader::Load(const std::string& path) {
    std::string sprite = SpritePathOf(path);
    return sprite.empty() ? nullptr : eng::Resources::Load<eng::Sprite>(sprite);
}

void SpritePackerLoader::OnDestroy() {
    // A loader that is not the current one must not wipe the table the current one still serves.
    if (sInstance.get() != this && sInstance) return;
    sInstance.reset();
    sDictionary.clear();
}
