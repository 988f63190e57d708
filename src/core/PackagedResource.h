#pragma once
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace eng {
class AudioClip;
class GameObject;
class Sprite;
}  // namespace eng

// One object loaded from the packaged resources by ResourceManager: a sprite, an audio clip, a
// template (a JSON document in the object-node format) or a text (with its parse when it is a JSON file).
class PackagedResource {
public:
    enum class Kind { Sprite, AudioClip, Template, Text };

    static std::shared_ptr<const PackagedResource> FromSprite(const std::string& path, std::shared_ptr<eng::Sprite> sprite);
    static std::shared_ptr<const PackagedResource> FromAudioClip(const std::string& path, std::shared_ptr<eng::AudioClip> clip);
    /// A text file; a ".json" file is parsed, and a parsed object node is a template.
    static std::shared_ptr<const PackagedResource> FromText(const std::string& path, std::string text, bool isJsonFile);

    /// Whether a JSON document is an object node: an object with a transform, a rect, components, a
    /// tag, a layer, an active flag or a nested template. Tables and animation files are not.
    static bool IsTemplateNode(const nlohmann::json& doc);

    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }
    bool isSprite() const { return kind_ == Kind::Sprite; }
    bool isAudioClip() const { return kind_ == Kind::AudioClip; }
    bool isTemplate() const { return kind_ == Kind::Template; }
    bool isText() const { return kind_ == Kind::Text; }

    /// The sprite, or null unless a sprite.
    const std::shared_ptr<eng::Sprite>& sprite() const { return sprite_; }
    /// The clip, or null unless an audio clip.
    const std::shared_ptr<eng::AudioClip>& audioClip() const { return clip_; }
    /// The file's text (templates and texts; empty otherwise).
    const std::string& text() const { return text_; }
    /// The parsed document of a template or a JSON text; null otherwise (or when malformed).
    const std::shared_ptr<const nlohmann::json>& json() const { return json_; }

    /// A template's object tree built under `parent` (a scene root when null), named "<name>(Clone)";
    /// null (logged) when this is not a template.
    eng::GameObject* Instantiate(eng::GameObject* parent = nullptr) const;
    /// A template's fields of the root's first component of that type, following nested templates
    /// (the outer node's own components first); a null document when there is none.
    nlohmann::json RootComponent(const std::string& type) const;

private:
    PackagedResource() = default;
    Kind kind_ = Kind::Text;
    std::string path_;
    std::shared_ptr<eng::Sprite> sprite_;
    std::shared_ptr<eng::AudioClip> clip_;
    std::string text_;
    std::shared_ptr<const nlohmann::json> json_;
};
