/*
 * Instantiates bubbles from the template path that Serialize exposes, with Instance() giving the
 * component whose Awake ran last, or null before any Awake and after that one's destruction.
 */
#include "play/Factory.h"

#include "core/ResourceManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

BUBBLES_COMPONENT(Factory);

Factory* Factory::instance_ = nullptr;
int Factory::count_ = 0;

Factory* Factory::Instance() { return instance_; }

void Factory::Awake() {
    instance_ = this;
    // Bubbles are made across levels and scene loads.
    if (!gameObject()->parent()) eng::GameObject::DontDestroyOnLoad(gameObject());
}

void Factory::OnDestroy() {
    // The check keeps a newer instance in place when an older one is destroyed.
    if (instance_ == this) instance_ = nullptr;
}

eng::GameObject* Factory::CreateBubble() {
    ResourceManager::ResourcePtr prefab = ResourceManager::TryLoadPrefab(_bubblePrefab);
    if (!prefab) {
        eng::Log::Error("Factory: no bubble template {}", _bubblePrefab);
        return nullptr;
    }
    eng::GameObject* obj = prefab->Instantiate(nullptr);
    if (!obj) return nullptr;
    // Only successful copies advance the counter; the first is bubble1.
    obj->name = "bubble" + std::to_string(++count_);
    return obj;
}

void Factory::Serialize(eng::FieldVisitor& v) { v.Field("_bubblePrefab", _bubblePrefab); }
