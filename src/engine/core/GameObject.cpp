/*
 * Builds and edits the tree of scene objects, in which a parent owns its children and the engine
 * owns the roots. Relinking moves the owning pointer: Detach takes it out of one list and the
 * caller must store it in another. Activity is cached on each node, and UpdateActiveInHierarchy
 * pushes changes down and tells the engine, which runs the callbacks. Structural edits also bump
 * the engine's hierarchy version so that caches notice. The lookups walk the same links and skip
 * objects awaiting destruction.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ObjectPath.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneLoader.h"

#include <algorithm>

namespace eng {

GameObject::GameObject(std::string n, bool rect)
    : name(std::move(n)),
      transform_(rect ? std::unique_ptr<Transform>(new RectTransform(this)) : std::make_unique<Transform>(this)) {}

// The transform is still there while children and components are torn down, since both lists are
// emptied in the body, before any member is destroyed.
GameObject::~GameObject() {
    // Children and components go first so that their handles read empty before ours does.
    children_.clear();
    components_.clear();
    Engine::Get().TouchHierarchy();
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent, bool rect) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(name, rect));
    GameObject* raw = obj.get();
    Engine::Get().TouchHierarchy();
    if (parent) {
        raw->parent_ = parent;
        // Copying the parent's flag is enough because activeSelf_ starts true. No Activate call is
        // needed: the object has no components or children yet.
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(obj));
    } else {
        raw->activeInHierarchy_ = true;
        Engine::Get().AddRoot(std::move(obj));
    }
    return raw;
}

RectTransform* GameObject::rectTransform() const {
    return transform_->isRect() ? static_cast<RectTransform*>(transform_.get()) : nullptr;
}

GameObject* GameObject::GetChild(int i) const {
    return i >= 0 && i < int(children_.size()) ? children_[i].get() : nullptr;
}

// Under an inactive parent only activeSelf_ changes; the new value takes effect once the parent
// becomes active.
void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged result ends the descent, since the children depend only on this flag and their
    // own activeSelf_.
    if (now == activeInHierarchy_) return;
    // Stored before the engine call so that callbacks read the new state. The children are later
    // given this member, not `now`, because a callback may have switched the object again.
    activeInHierarchy_ = now;
    Engine::Get().TouchHierarchy();
    if (now)
        Engine::Get().Activate(this);
    else
        Engine::Get().Deactivate(this);
    // Callbacks may add or remove children; walk by index against the live list.
    for (size_t i = 0; i < children_.size(); i++) children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

// Returns null if no list holds the object. Dropping the result destroys the object; its active
// flag is left as it was for the caller to update.
std::unique_ptr<GameObject> GameObject::Detach() {
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](auto& c) { return c.get() == this; });
        if (it == sib.end()) return nullptr;
        auto own = std::move(*it);
        sib.erase(it);
        parent_ = nullptr;
        return own;
    }
    return Engine::Get().TakeRoot(this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // The walk starts at `parent` itself, so making an object its own parent is refused as well. A
    // cycle would own itself and leave upward walks without an end.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Error("SetParent: {} cannot become a child of its own descendant", Path());
            return;
        }
    // World values are read before Detach, while the old parent still contributes to them.
    Vec3 worldPos = transform_->position();
    float worldRot = transform_->rotationZ();
    Vec3 worldScale = transform_->lossyScale();
    auto own = Detach();
    if (!own) return;
    Engine::Get().TouchHierarchy();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(own));
    } else {
        Engine::Get().AddRoot(std::move(own));
    }
    transform_->ParentChanged();
    if (worldPositionStays) {
        transform_->SetPosition(worldPos);
        transform_->SetRotationZ(worldRot);
        Vec3 ps = parent ? parent->transform_->lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent scale of 2 gives local 3. A parent scale of 0 can't be
        // divided out, so the world value 6 is kept as the local one.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_->SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    // Comes last so that OnEnable and OnDisable see the final parent and transform.
    UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

int GameObject::siblingIndex() const {
    if (!parent_) return Engine::Get().RootIndex(this);
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); i++)
        if (sib[i].get() == this) return int(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    Engine::Get().TouchHierarchy();
    if (!parent_) {
        Engine::Get().MoveRoot(this, index);
        return;
    }
    auto& sib = parent_->children_;
    int cur = siblingIndex();
    if (cur < 0) return;
    // The index is the final position, counted after removal: in A B C D, moving A to 2 leaves B C
    // D, then gives B C A D. The largest index, 3, then inserts at the end.
    index = std::clamp(index, 0, int(sib.size()) - 1);
    auto own = std::move(sib[cur]);
    sib.erase(sib.begin() + cur);
    sib.insert(sib.begin() + index, std::move(own));
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        // Checked before TakePart advances `path`. A part containing a backslash is matched purely
        // as a name, so it never acts as "." or "..".
        const bool plain = path.substr(0, path.find('/')).find('\\') == std::string_view::npos;
        const std::string part = ObjectPath::TakePart(path);
        if (plain && (part.empty() || part == ".")) continue;
        if (plain && part == "..") {
            // Going above a root makes `cur` null, which ends the loop and returns null.
            cur = cur->parent_;
            continue;
        }
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == part && !c->pendingDestroy_) {
                next = c.get();
                break;
            }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

// Each level's direct children are tested before any is descended into, so a child X wins over A/X
// even when A comes first. Without includeInactive, a child switched off hides its whole subtree.
GameObject* GameObject::FindDeep(std::string_view n, bool includeInactive) const {
    for (auto& c : children_) {
        if (!includeInactive && !c->activeSelf_) continue;
        if (c->name == n && !c->pendingDestroy_) return c.get();
    }
    for (auto& c : children_) {
        if (!includeInactive && !c->activeSelf_) continue;
        if (auto* g = c->FindDeep(n, includeInactive)) return g;
    }
    return nullptr;
}

GameObject* GameObject::FindGlobal(std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::string_view rest = path;
    const std::string rootName = ObjectPath::TakePart(rest);
    // Root names may repeat, so a missing or inactive match moves on to the next root instead of
    // ending the search.
    for (GameObject* r : Engine::Get().Roots()) {
        if (r->name != rootName || r->pendingDestroy_) continue;
        GameObject* g = rest.empty() ? r : r->Find(rest);
        if (g && g->activeInHierarchy_) return g;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& t) {
    std::vector<GameObject*> out;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        // Leaving here prunes the whole subtree; nothing below an inactive object can be active.
        if (!g->activeInHierarchy_ || g->pendingDestroy_) return;
        if (g->tag == t) out.push_back(g);
        for (auto& c : g->children_) walk(c.get());
    };
    for (GameObject* r : Engine::Get().Roots()) walk(r);
    return out;
}

std::string GameObject::Path() const {
    std::string p = name;
    for (GameObject* g = parent_; g; g = g->parent_) p = g->name + "/" + p;
    return p;
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    // Called once the owner is set and the component is in the list, so code the engine runs from
    // here can reach its object and siblings.
    Engine::Get().OnAttached(raw);
    return raw;
}

bool GameObject::SendMessage(const std::string& method, const std::string& arg) {
    bool any = false;
    // Walks by index because a called method may add components and reallocate the list. Every
    // live component is tried, even after one has answered.
    for (size_t i = 0; i < components_.size(); i++) {
        Component* c = components_[i].get();
        if (c->IsDestroyed()) continue;
        if (c->CallMethod(method, arg)) any = true;
    }
    return any;
}

void GameObject::Destroy(Object* target, float delay) {
    if (target) Engine::Get().QueueDestroy(target, delay);
}

void GameObject::DontDestroyOnLoad(GameObject* root) {
    if (!root) return;
    if (root->parent_) {
        Log::Warn("DontDestroyOnLoad only works for root objects ({})", root->Path());
        return;
    }
    // Only the root carries the flag; persistent() climbs to the root to read it, so descendants
    // share its answer and an object moved under another root follows that one.
    root->persistent_ = true;
}

bool GameObject::persistent() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->persistent_;
}

GameObject* GameObject::Instantiate(const GameObject* source, GameObject* parent) {
    if (!source) return nullptr;
    return SceneLoader::Clone(*source, parent);
}

}  // namespace eng
