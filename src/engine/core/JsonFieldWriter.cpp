/*
 * Writes the compound fields: vector lists become arrays of number arrays, and object references
 * become path strings or null. All references go through PathFrom, which escapes names so that a
 * '/' inside one is not taken for a separator.
 */
#include "engine/core/JsonFieldWriter.h"

#include "engine/core/ObjectPath.h"

namespace eng {

void JsonFieldWriter::Field(const char* name, std::vector<Vec2>& v) {
    auto a = nlohmann::json::array();
    for (auto& p : v) a.push_back({p.x, p.y});
    out_[name] = a;
}

void JsonFieldWriter::Field(const char* name, std::vector<Vec3>& v) {
    auto a = nlohmann::json::array();
    for (auto& p : v) a.push_back({p.x, p.y, p.z});
    out_[name] = a;
}

// Climbs from the target and puts each name in front. With root Panel, an Icon inside its Row
// gives "Row/Icon". If the climb passes the top without meeting root, the result is absolute, such
// as "/Canvas/Row/Icon". Root itself gives ".", which keeps it distinct from the empty string
// returned for no target.
std::string JsonFieldWriter::PathFrom(const GameObject* root, const GameObject* target) {
    if (!target) return {};
    std::string rel;
    for (const GameObject* g = target; g; g = g->parent()) {
        if (g == root) return rel.empty() ? "." : rel;
        const std::string part = ObjectPath::Escape(g->name);
        rel = rel.empty() ? part : part + "/" + rel;
    }
    return "/" + rel;
}

void JsonFieldWriter::Field(const char* name, Ref<GameObject>& v) {
    if (v) out_[name] = PathFrom(root_, v.get());
    else out_[name] = nullptr;
}

void JsonFieldWriter::Field(const char* name, std::vector<Ref<GameObject>>& v) {
    auto a = nlohmann::json::array();
    // An empty slot is null: an empty path would read back as the root.
    for (auto& r : v) a.push_back(r ? nlohmann::json(PathFrom(root_, r.get())) : nlohmann::json(nullptr));
    out_[name] = a;
}

void JsonFieldWriter::ComponentRef(const char* name, std::function<void(GameObject*)>, GameObject* current) {
    if (current) out_[name] = PathFrom(root_, current);
    else out_[name] = nullptr;
}

}  // namespace eng
