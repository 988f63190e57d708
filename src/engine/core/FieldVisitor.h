#pragma once
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

class GameObject;

// Walks a component's serialised fields. Components list their fields once in Serialize(); readers fill
// them from a template and writers copy them out (Instantiate of a live object, the runner's dump).
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, int& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, double& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vec2& v) = 0;
    virtual void Field(const char* name, Vec3& v) = 0;
    virtual void Field(const char* name, Color& v) = 0;
    virtual void Field(const char* name, std::vector<int>& v) = 0;
    virtual void Field(const char* name, std::vector<float>& v) = 0;
    virtual void Field(const char* name, std::vector<std::string>& v) = 0;
    virtual void Field(const char* name, std::vector<Vec2>& v) = 0;
    virtual void Field(const char* name, std::vector<Vec3>& v) = 0;
    virtual void Field(const char* name, nlohmann::json& v) = 0;  ///< free-form data
    /// A reference to an object, written as a path relative to the template's root ("" is the root).
    virtual void Field(const char* name, Ref<GameObject>& v) = 0;
    virtual void Field(const char* name, std::vector<Ref<GameObject>>& v) = 0;

    /// A reference to a component of type T on the object at the path.
    template <typename T>
        requires(!std::is_same_v<T, GameObject>)
    void Field(const char* name, Ref<T>& v) {
        ComponentRef(name, [&v](GameObject* g) { v = g ? FindComponent<T>(g) : nullptr; }, Owner(v));
    }
    /// An enum stored as its integer value.
    template <typename E>
        requires std::is_enum_v<E>
    void Field(const char* name, E& v) {
        int i = static_cast<int>(v);
        Field(name, i);
        v = static_cast<E>(i);
    }

protected:
    virtual void ComponentRef(const char* name, std::function<void(GameObject*)> assign, GameObject* current) = 0;

private:
    template <typename T>
    static T* FindComponent(GameObject* g);
    template <typename T>
    static GameObject* Owner(const Ref<T>& r);
};

}  // namespace eng

#include "engine/core/GameObject.h"

namespace eng {
template <typename T>
T* FieldVisitor::FindComponent(GameObject* g) { return g->GetComponent<T>(); }
template <typename T>
GameObject* FieldVisitor::Owner(const Ref<T>& r) { return r ? r->gameObject() : nullptr; }
}  // namespace eng
