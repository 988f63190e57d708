/*
 * Three factories each fill one object and hand it out as const, so its fields stay as the factory
 * set them. FromText settles the kind from the content, not from the file name alone. Instantiate
 * and RootComponent both work from the stored parse and refuse anything that is not a template.
 * RootComponent loads further documents when it has to follow nested templates.
 */
#include "core/PackagedResource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"

#include <nlohmann/json.hpp>

std::shared_ptr<const PackagedResource> PackagedResource::FromSprite(const std::string& path, std::shared_ptr<eng::Sprite> sprite) {
    // The constructor is private, so std::make_shared could not reach it.
    auto r = std::shared_ptr<PackagedResource>(new PackagedResource());
    r->kind_ = Kind::Sprite;
    r->path_ = path;
    r->sprite_ = std::move(sprite);
    return r;
}

std::shared_ptr<const PackagedResource> PackagedResource::FromAudioClip(const std::string& path, std::shared_ptr<eng::AudioClip> clip) {
    auto r = std::shared_ptr<PackagedResource>(new PackagedResource());
    r->kind_ = Kind::AudioClip;
    r->path_ = path;
    r->clip_ = std::move(clip);
    return r;
}

std::shared_ptr<const PackagedResource> PackagedResource::FromText(const std::string& path, std::string text, bool isJsonFile) {
    auto r = std::shared_ptr<PackagedResource>(new PackagedResource());
    r->kind_ = Kind::Text;
    r->path_ = path;
    if (isJsonFile) {
        // With exceptions switched off, malformed text gives a discarded value instead of a throw.
        auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            eng::Log::Warn("resource {}: malformed JSON; kept as plain text", path);
        } else {
            if (IsTemplateNode(doc)) r->kind_ = Kind::Template;
            r->json_ = std::make_shared<const nlohmann::json>(std::move(doc));
        }
    }
    // Moved last, because the parse above still reads it.
    r->text_ = std::move(text);
    return r;
}

bool PackagedResource::IsTemplateNode(const nlohmann::json& doc) {
    if (!doc.is_object()) return false;
    // One key is enough: {"layer": 0} is a node, {"rows": []} is not.
    for (const char* key : {"transform", "rect", "components", "tag", "layer", "active", "template"})
        if (doc.contains(key)) return true;
    return false;
}

eng::GameObject* PackagedResource::Instantiate(eng::GameObject* parent) const {
    if (kind_ != Kind::Template || !json_) {
        eng::Log::Error("resource {} is not a template: nothing made", path_);
        return nullptr;
    }
    eng::GameObject* g = eng::SceneLoader::Build(*json_, parent, eng::Resources::Locate(path_).value_or(path_));
    if (g) g->name += "(Clone)";
    return g;
}

nlohmann::json PackagedResource::RootComponent(const std::string& type) const {
    if (kind_ != Kind::Template || !json_) return nullptr;
    // Keeps the current document alive, since node is only a raw pointer into it.
    std::shared_ptr<const nlohmann::json> holder = json_;
    const nlohmann::json* node = json_.get();
    // Nested templates are followed a few levels deep; a cycle of templates ends here.
    for (int depth = 0; node && depth < 8; depth++) {
        if (auto it = node->find("components"); it != node->end() && it->is_array())
            for (const auto& c : *it) {
                if (!c.is_object()) continue;
                auto ty = c.find("type");
                if (ty != c.end() && ty->is_string() && ty->get<std::string>() == type) return c;
            }
        auto t = node->find("template");
        if (t == node->end() || !t->is_string()) return nullptr;
        // The name is copied out before holder drops the document t points into. Depth 0 is this
        // resource's own document, so at most seven nested ones are searched.
        holder = eng::Resources::LoadJson(t->get<std::string>());
        node = holder.get();
    }
    return nullptr;
}
