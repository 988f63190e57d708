#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

// A named node of the scene: tag, layer, active flag, a transform, ordered children and components.
// Parents own their children; root objects are owned by the engine's scene.
class GameObject : public Object {
public:
    /// Makes an object under `parent` (a root of the current scene when null). With `rect` it gets a RectTransform.
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr, bool rect = false);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_.get(); }
    /// The RectTransform, or null for a plain transform.
    class RectTransform* rectTransform() const;
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* GetChild(int i) const;
    int childCount() const { return int(children_.size()); }
    bool CompareTag(const std::string& t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates; behaviours below get OnEnable/OnDisable, and deactivation stops their routines.
    void SetActive(bool on);

    /// Re-parents (null: a root of this object's scene). Ownership moves with it.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int siblingIndex() const;
    void SetSiblingIndex(int index);

    /// A direct child by name, or a descendant by path "A/B/C".
    GameObject* Find(std::string_view path) const;
    /// Depth-first search of the subtree (self excluded) by name.
    GameObject* FindDeep(std::string_view name, bool includeInactive = true) const;
    /// The first active object in the loaded scenes with this name or path ("/Root/Child" or "Root/Child").
    static GameObject* FindGlobal(std::string_view path);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    /// Path from the root, "Root/Child/Leaf".
    std::string Path() const;

    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// Attaches an already made component (the template loader uses it).
    Component* Attach(std::unique_ptr<Component> c);

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyed()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyed()) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// The first live component of a kind; GetComponent without the cast, for the engine's hot walks.
    Component* GetComponentOfKind(ComponentKind kind) const {
        for (auto& c : components_)
            if (c->componentKind() == kind && !c->IsDestroyed()) return c.get();
        return nullptr;
    }

    /// Calls the registered method on every component of this object; false when none has it.
    bool SendMessage(const std::string& method, const std::string& arg = {});

    /// Destroys the object (or component) at the end of this frame, or `delay` seconds later.
    static void Destroy(Object* target, float delay = 0);
    static void Destroy(const Ref<GameObject>& target, float delay = 0) { Destroy(target.get(), delay); }
    /// Keeps a root object alive across scene loads.
    static void DontDestroyOnLoad(GameObject* root);
    /// Deep copy of an object and its subtree, named "<name>(Clone)", under parent (or as a root).
    static GameObject* Instantiate(const GameObject* source, GameObject* parent = nullptr);
    bool pendingDestroy() const { return pendingDestroy_; }
    bool persistent() const;

private:
    friend class Engine;
    friend class Transform;
    friend class SceneLoader;
    explicit GameObject(std::string n, bool rect);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    void UpdateActiveInHierarchy(bool parentActive);
    std::unique_ptr<GameObject> Detach();

    std::unique_ptr<Transform> transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when linked into the scene
    bool pendingDestroy_ = false;
    bool persistent_ = false;         // root kept across scene loads
};

}  // namespace eng
