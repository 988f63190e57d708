/*
 * Collects the world positions of a path's nodes and finds a path by its name. Find searches the
 * engine's root objects in order and returns the first match; Points reads the positions afresh at
 * each call, so moved nodes show up in the next one.
 */
#include "engine/tween/TweenPath.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

#include <cctype>

namespace eng {

BUBBLES_COMPONENT(TweenPath);

void TweenPath::Serialize(FieldVisitor& v) {
    v.Field("pathName", pathName);
    v.Field("nodes", nodes);
}

std::vector<Vec3> TweenPath::Points() const {
    std::vector<Vec3> out;
    // A non-empty list rules out the children even when every node in it is gone; the result is
    // then empty.
    if (!nodes.empty()) {
        for (auto& n : nodes)
            if (auto* g = n.get()) out.push_back(g->transform()->position());
        return out;
    }
    for (auto& c : gameObject()->children())
        if (!c->pendingDestroy()) out.push_back(c->transform()->position());
    return out;
}

TweenPath* TweenPath::Find(std::string_view name) {
    auto same = [name](const std::string& s) {
        if (s.size() != name.size()) return false;
        // Compared byte by byte; the casts are needed because tolower is undefined for negative
        // char values.
        for (size_t i = 0; i < s.size(); i++)
            if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(name[i])))
                return false;
        return true;
    };
    for (GameObject* root : Engine::Get().Roots()) {
        if (root->pendingDestroy()) continue;
        for (TweenPath* p : root->GetComponentsInChildren<TweenPath>())
            if (p->enabled() && !p->gameObject()->pendingDestroy() && same(p->pathName)) return p;
    }
    return nullptr;
}

}  // namespace eng
