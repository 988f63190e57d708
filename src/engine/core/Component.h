#pragma once
#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace eng {

class GameObject;
class Transform;
class FieldVisitor;

/// What the hot walks (draw order, hit test) need to know of a component without a dynamic_cast
/// chain; set by the constructors of those base classes.
enum class ComponentKind : unsigned char { Other, Renderer, Graphic, Canvas, SortingGroup, Mask, RectMask2D, CanvasGroup };

// Anything attached to a GameObject. Plain components get no per-frame calls; see Behaviour.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;
    ComponentKind componentKind() const { return componentKind_; }
    bool isBehaviour() const { return behaviour_; }
    /// The registered type name ("SpriteRenderer"), or "" for unregistered types.
    const std::string& typeName() const { return typeName_; }

    /// Declares the serialised fields once: the template loader and the inspector read and write through it.
    virtual void Serialize(FieldVisitor&) {}

    /// Registers a method callable by name with one string argument (messages from the platform side,
    /// SendMessage, Invoke by name).
    void RegisterMethod(const std::string& method, std::function<void(const std::string&)> fn) { methods_[method] = std::move(fn); }
    /// Calls a registered method; false when there is none of that name.
    bool CallMethod(const std::string& method, const std::string& arg);

protected:
    ComponentKind componentKind_ = ComponentKind::Other;
    bool behaviour_ = false;

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentRegistry;
    GameObject* owner_ = nullptr;
    std::string typeName_;
    std::unordered_map<std::string, std::function<void(const std::string&)>> methods_;
};

}  // namespace eng
