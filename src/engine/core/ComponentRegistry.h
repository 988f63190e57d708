#pragma once
#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Makes components by their type name, for templates and scenes.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Register(const std::string& typeName, Factory make);
    template <typename T>
    static bool Register(const std::string& typeName) {
        return Register(typeName, [] { return std::unique_ptr<Component>(new T()); });
    }
    /// A new component of that type with its typeName set, or null when the type is unknown.
    static std::unique_ptr<Component> Create(const std::string& typeName);
    static bool Has(const std::string& typeName);
    static std::vector<std::string> Names();
};

// Registers a component type under its class name from a source file of the type:
// BUBBLES_COMPONENT(SpriteRenderer)
#define BUBBLES_COMPONENT(T) \
    [[maybe_unused]] static const bool kRegistered_##T = ::eng::ComponentRegistry::Register<T>(#T)

}  // namespace eng
