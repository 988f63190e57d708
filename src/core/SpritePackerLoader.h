#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <map>
#include <memory>
#include <string>

namespace eng {
class Sprite;
}

// Looks sprites up by path in the packed container. The single loader lives on its own object, made on
// first use and kept across scenes; destroying that object forgets the table until the next Load.
class SpritePackerLoader : public eng::Behaviour {
public:
    /// The container template as laid out in the authoring project; it is packaged under its file name.
    static constexpr const char* ResPath = "Assets/Resources/SpritePackerContainer.prefab";

    /// The sprite stored under `path` in the container, or null.
    static std::shared_ptr<eng::Sprite> Load(const std::string& path);
    /// The sprite resource path stored under `path`, or empty.
    static std::string SpritePathOf(const std::string& path);

    void OnDestroy() override;

private:
    static void EnsureInit();
    static inline eng::Ref<SpritePackerLoader> sInstance;
    static inline std::map<std::string, std::string> sDictionary;
};
