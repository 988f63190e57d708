#include "engine/ui/UIBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

#include <algorithm>
#include <vector>

namespace eng {
namespace {
// Never freed: behaviours of objects torn down at exit unregister after static destruction began.
std::vector<UIBehaviour*>& All() {
    static auto* v = new std::vector<UIBehaviour*>;
    return *v;
}
}  // namespace

UIBehaviour::UIBehaviour() { All().push_back(this); }
UIBehaviour::~UIBehaviour() { std::erase(All(), this); }

RectTransform* UIBehaviour::rectTransform() const { return gameObject() ? gameObject()->rectTransform() : nullptr; }

void UIBehaviour::NotifyDimensionChanges() {
    // A handler may resize others or add behaviours; walk a snapshot and re-check each one's life.
    // The snapshot's buffer is kept from frame to frame, unless a handler starts another pass.
    static std::vector<Ref<Component>> kept;
    static bool busy = false;
    std::vector<Ref<Component>> own;
    std::vector<Ref<Component>>& list = busy ? own : kept;
    const bool outer = !busy;
    busy = true;
    list.assign(All().begin(), All().end());
    for (auto& r : list) {
        auto* u = static_cast<UIBehaviour*>(r.get());
        if (!u || !u->gameObject() || !u->isActiveAndEnabled()) continue;
        RectTransform* rt = u->rectTransform();
        if (!rt) continue;
        Vec2 size = rt->rect().size();
        if (!u->seen_) {
            u->seen_ = true;
            u->lastSize_ = size;
            continue;
        }
        if (size == u->lastSize_) continue;
        u->lastSize_ = size;
        Engine::Get().Guard("OnRectTransformDimensionsChange of " + u->gameObject()->Path(),
                            [u] { u->OnRectTransformDimensionsChange(); });
    }
    list.clear();  // no handle outlives the pass
    if (outer) busy = false;
}

}  // namespace eng
