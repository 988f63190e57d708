/*
 * Turns JSON scenes and templates into trees of game objects, and live objects back into such JSON
 * for copying. BuildRoot and LoadScene open a construct phase on the engine, recurse through
 * BuildNode, and only then assign the object references that component fields queued, since a
 * reference may name a node built later. A template node builds its document in a context of its
 * own and resolves that document's references before the outer overrides apply. The size limits
 * and the stack of open templates are shared by the whole build. Many mistakes in the data are
 * logged and skipped so that the rest is still built.
 */
#include "engine/core/SceneLoader.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFieldReader.h"
#include "engine/core/JsonFieldWriter.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace eng {
using nlohmann::json;
namespace {

using Refs = std::vector<JsonFieldReader::PendingRef>;

// What one build may make at most, far above any real scene or template (those are under 20 deep
// and under 400 nodes, nested templates included). A data file past one is cut off there, logged once.
constexpr int kMaxNodeDepth = 64;
constexpr int kMaxNodes = 20000;

// Shared by every node of one build, nested templates included.
struct BuildLimits {
    // Counts admissions and never goes down. A template instance takes two: the node that names
    // the template and the root node of the template's document.
    int nodes = 0;
    int depth = 0;                    // nodes on the way from the build's root down to this one
    std::vector<std::string> stack;   // templates being built, outermost first
    bool logged = false;
    bool circularLogged = false;      // a template including itself, said once a build

    // False (and one log line for the whole build) once a limit is passed.
    bool Admit(const std::string& file, const std::string& path) {
        // Tested before this node is counted: a node at depth 63 is admitted and one at 64
        // refused, so 64 levels fit. The two limits are independent, and passing either one
        // refuses the node.
        if (depth < kMaxNodeDepth && nodes < kMaxNodes) {
            nodes++;
            return true;
        }
        if (!logged)
            Log::Error("{}: {}: the build passes {}; the rest of it is left out", file, path,
                       depth >= kMaxNodeDepth ? fmt::format("{} levels of nesting", kMaxNodeDepth) : fmt::format("{} objects", kMaxNodes));
        logged = true;
        return false;
    }
};

// File and references belong to one document, so messages name the right file and paths start at
// the right root. The limits are borrowed from the function that started the build, and BuildNode
// needs them set.
struct BuildContext {
    std::string file;
    Refs refs;
    int depth = 0;  // nested templates, to stop a template that includes itself
    BuildLimits* limits = nullptr;
};

// Looks up a path from the scene's top level, with or without the leading slash: "/Root/Child"
// gives the head "Root" and leaves "Child" for Find. The first root with that name that isn't
// pending destruction decides the result; later roots of the same name are not searched.
GameObject* FindIncludingInactive(std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::string_view rest = path;
    const std::string head = ObjectPath::TakePart(rest);
    for (GameObject* r : Engine::Get().Roots())
        if (r->name == head && !r->pendingDestroy()) return rest.empty() ? r : r->Find(rest);
    return nullptr;
}

// Runs once the tree below root is complete. An empty path or "." means root itself, a leading
// slash searches from the scene's top level, and anything else is looked up below root.
void ResolveRefs(Refs& refs, GameObject* root) {
    for (auto& r : refs) {
        GameObject* target = nullptr;
        if (r.path.empty() || r.path == ".") target = root;
        else if (r.path.front() == '/') target = FindIncludingInactive(r.path);
        else target = root->Find(r.path);
        if (!target && !r.path.empty()) Log::Warn("{}: no object at \"{}\"", r.where, r.path);
        // Assigned even when nothing was found, so the field is told about the null target as
        // well.
        r.assign(target);
    }
    refs.clear();
}

// Keys that are absent leave the current value alone, which lets an override change the position
// of a template object and keep its rotation and scale.
void ApplyTransform(GameObject* g, const json& node, const std::string& file, const std::string& path) {
    if (auto it = node.find("transform"); it != node.end()) {
        const json& t = *it;
        if (!t.is_object()) {
            Log::Warn("{}: {}.transform: expected an object", file, path);
        } else {
            Transform* tr = g->transform();
            Vec3 v;
            if (t.contains("position")) {
                if (JsonFieldReader::ParseVec3(t.at("position"), v)) tr->SetLocalPosition(v);
                else Log::Warn("{}: {}.transform.position: expected [x, y, z]", file, path);
            }
            if (t.contains("rotation")) {
                const json& r = t.at("rotation");
                // A single number turns around z, the usual case in 2D: 90 becomes (0, 0, 90).
                if (r.is_number()) tr->SetLocalEulerAngles({0, 0, r.get<float>()});
                else if (JsonFieldReader::ParseVec3(r, v)) tr->SetLocalEulerAngles(v);
                else Log::Warn("{}: {}.transform.rotation: expected degrees", file, path);
            }
            if (t.contains("scale")) {
                const json& s = t.at("scale");
                if (s.is_number()) tr->SetLocalScale({s.get<float>(), s.get<float>(), 1});
                else if (JsonFieldReader::ParseVec3(s, v)) tr->SetLocalScale(s.size() == 2 || (s.is_object() && !s.contains("z")) ? Vec3{v.x, v.y, 1} : v);
                else Log::Warn("{}: {}.transform.scale: expected a number or [x, y, z]", file, path);
            }
        }
    }
    if (auto it = node.find("rect"); it != node.end()) {
        auto* rt = g->rectTransform();
        const json& r = *it;
        if (!rt || !r.is_object()) {
            Log::Warn("{}: {}.rect: not a UI object or not an object", file, path);
            return;
        }
        // Writes straight into the rect's field, and only if the key is present, so the other
        // fields keep their values.
        auto vec2 = [&](const char* key, Vec2& out) {
            if (!r.contains(key)) return;
            if (!JsonFieldReader::ParseVec2(r.at(key), out)) Log::Warn("{}: {}.rect.{}: expected [x, y]", file, path, key);
        };
        vec2("anchorMin", rt->anchorMin);
        vec2("anchorMax", rt->anchorMax);
        vec2("pivot", rt->pivot);
        vec2("size", rt->sizeDelta);
        vec2("position", rt->anchoredPosition);
        if (r.contains("rotation") && r.at("rotation").is_number()) rt->SetLocalEulerAngles({0, 0, r.at("rotation").get<float>()});
        if (r.contains("scale")) {
            Vec2 s;
            if (r.at("scale").is_number()) rt->SetLocalScale({r.at("scale").get<float>(), r.at("scale").get<float>(), 1});
            else if (JsonFieldReader::ParseVec2(r.at("scale"), s)) rt->SetLocalScale({s.x, s.y, 1});
        }
    }
}

// Used for new components and for overrides. The component's own Serialize pulls its fields
// through the reader, which queues object references in ctx.refs for ResolveRefs and records the
// keys asked for.
void ApplyComponentFields(Component* c, const json& fields, BuildContext& ctx, const std::string& path) {
    JsonFieldReader reader(fields, ctx.file, path, &ctx.refs);
    c->Serialize(reader);
    if (auto* b = dynamic_cast<Behaviour*>(c); b && fields.contains("enabled")) {
        if (fields.at("enabled").is_boolean()) b->SetEnabled(fields.at("enabled").get<bool>());
    }
    // Whatever the component did not ask for is reported, which catches misspelt field names.
    // "type" and "enabled" are handled in this file and not by the reader, so they are added by
    // hand.
    std::set<std::string> known(reader.seen().begin(), reader.seen().end());
    known.insert("type");
    known.insert("enabled");
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (!known.count(it.key())) Log::Warn("{}: {}: unknown field \"{}\"", ctx.file, path, it.key());
}

// Shared by plain nodes, template instances and override entries. "active" is left to the callers
// because it has to come after components and children.
void ApplyCommon(GameObject* g, const json& node, BuildContext& ctx, const std::string& path) {
    if (node.contains("name")) {
        if (node.at("name").is_string()) g->name = node.at("name").get<std::string>();
        else Log::Warn("{}: {}.name: expected a string", ctx.file, path);
    }
    if (node.contains("tag") && node.at("tag").is_string()) {
        g->tag = node.at("tag").get<std::string>();
        Engine::Get().TouchHierarchy();  // cached lookups by tag (the main camera)
    }
    if (node.contains("layer")) {
        const json& l = node.at("layer");
        // Layer numbers run from 0 to 31; 32 or an unknown name falls through to the warning and
        // leaves the layer unchanged.
        if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) g->layer = l.get<int>();
        else if (l.is_string() && Layers::NameToLayer(l.get<std::string>()) >= 0) g->layer = Layers::NameToLayer(l.get<std::string>());
        else Log::Warn("{}: {}.layer: unknown layer {}", ctx.file, path, l.dump());
    }
    ApplyTransform(g, node, ctx.file, path);
}

GameObject* BuildNode(const json& node, GameObject* parent, BuildContext& ctx, const std::string& path);

void BuildChildren(GameObject* g, const json& node, BuildContext& ctx, const std::string& path) {
    auto it = node.find("children");
    if (it == node.end()) return;
    if (!it->is_array()) {
        Log::Warn("{}: {}.children: expected a list", ctx.file, path);
        return;
    }
    // A child that can't be built is dropped and its siblings still follow. The path grows with
    // each level, as in "$.children[0].children[2]", so a message points at the exact node.
    for (size_t i = 0; i < it->size(); i++) BuildNode((*it)[i], g, ctx, path + ".children[" + std::to_string(i) + "]");
}

void BuildComponents(GameObject* g, const json& node, BuildContext& ctx, const std::string& path) {
    auto it = node.find("components");
    if (it == node.end()) return;
    if (!it->is_array()) {
        Log::Warn("{}: {}.components: expected a list", ctx.file, path);
        return;
    }
    for (size_t i = 0; i < it->size(); i++) {
        const json& cj = (*it)[i];
        std::string cpath = path + ".components[" + std::to_string(i) + "]";
        if (!cj.is_object() || !cj.contains("type") || !cj.at("type").is_string()) {
            Log::Warn("{}: {}: a component needs a \"type\"", ctx.file, cpath);
            continue;
        }
        std::string type = cj.at("type").get<std::string>();
        auto c = ComponentRegistry::Create(type);
        if (!c) {
            Log::Warn("{}: {}: unknown component type \"{}\"", ctx.file, cpath, type);
            continue;
        }
        // Ownership moves into the object here, so the fields are filled through the pointer that
        // Attach returns.
        Component* raw = g->Attach(std::move(c));
        ApplyComponentFields(raw, cj, ctx, cpath);
    }
}

// Changes objects inside a freshly built template. References set here are queued in the outer
// document's context, so their paths start at the outer root and not at the template's.
void ApplyOverrides(GameObject* root, const json& node, BuildContext& ctx, const std::string& path) {
    auto it = node.find("overrides");
    if (it == node.end()) return;
    if (!it->is_array()) {
        Log::Warn("{}: {}.overrides: expected a list", ctx.file, path);
        return;
    }
    for (size_t i = 0; i < it->size(); i++) {
        const json& o = (*it)[i];
        std::string opath = path + ".overrides[" + std::to_string(i) + "]";
        if (!o.is_object()) continue;
        // An entry without a usable path applies to the template's root.
        std::string target = o.contains("path") && o.at("path").is_string() ? o.at("path").get<std::string>() : ".";
        GameObject* g = target == "." || target.empty() ? root : root->Find(target);
        if (!g) {
            Log::Warn("{}: {}: no object \"{}\" in the template", ctx.file, opath, target);
            continue;
        }
        ApplyCommon(g, o, ctx, opath);
        if (auto cit = o.find("components"); cit != o.end() && cit->is_object()) {
            // Here "components" is an object keyed by type name, unlike the list in a node.
            // Overrides only change components that exist; they don't add any.
            for (auto c = cit->begin(); c != cit->end(); ++c) {
                Component* comp = nullptr;
                // The loop runs to the end, so among several components of one type the last is
                // the one changed.
                for (auto& existing : g->components())
                    if (existing->typeName() == c.key()) comp = existing.get();
                if (!comp) {
                    Log::Warn("{}: {}: no component {} on \"{}\"", ctx.file, opath, c.key(), target);
                    continue;
                }
                ApplyComponentFields(comp, c.value(), ctx, opath + ".components." + c.key());
            }
        }
        if (o.contains("active") && o.at("active").is_boolean()) g->SetActive(o.at("active").get<bool>());
    }
}

GameObject* BuildNodeWithin(const json& node, GameObject* parent, BuildContext& ctx, const std::string& path);

// Wraps BuildNodeWithin, which returns from several places, so that the depth goes back down on
// each of them. A refused node gives null and none of its children are visited.
GameObject* BuildNode(const json& node, GameObject* parent, BuildContext& ctx, const std::string& path) {
    BuildLimits& limits = *ctx.limits;
    if (!limits.Admit(ctx.file, path)) return nullptr;
    limits.depth++;
    GameObject* g = BuildNodeWithin(node, parent, ctx, path);
    limits.depth--;
    return g;
}

// Creates the object, from a template or empty, then applies common properties, then overrides or
// components, then children, then the active flag. Beside "template", a "components" list on the
// node itself is not read; changes to the template go through "overrides".
GameObject* BuildNodeWithin(const json& node, GameObject* parent, BuildContext& ctx, const std::string& path) {
    if (!node.is_object()) {
        Log::Warn("{}: {}: a node must be an object", ctx.file, path);
        return nullptr;
    }
    GameObject* g = nullptr;
    if (auto t = node.find("template"); t != node.end()) {
        if (!t->is_string()) {
            Log::Warn("{}: {}.template: expected a resource path", ctx.file, path);
            return nullptr;
        }
        std::string tpath = t->get<std::string>();
        BuildLimits& limits = *ctx.limits;
        auto& stack = limits.stack;
        const bool circular = std::find(stack.begin(), stack.end(), tpath) != stack.end();
        // ctx.depth counts nested documents, while limits.depth counts nodes. Documents at depths
        // 0 to 15 may open another template; at 16 the load is not even tried.
        auto doc = ctx.depth < 16 && !circular ? Resources::LoadJson(tpath) : nullptr;
        if (circular && limits.circularLogged) {
            g = GameObject::Create(tpath, parent, node.contains("rect"));
        } else if (!doc) {
            limits.circularLogged = limits.circularLogged || circular;
            Log::Error("{}: {}: template \"{}\" is {}", ctx.file, path, tpath,
                       circular ? "nested too deep: it is already being built (it includes itself)"
                       : ctx.depth >= 16 ? "nested too deep" : "missing or malformed");
            g = GameObject::Create(tpath, parent, node.contains("rect"));  // ApplyCommon sets a given name
        } else {
            // A fresh reference list keeps the template's paths relative to its own root, wherever
            // the instance sits. The limits pointer is passed on, so nesting can't start the
            // counts again.
            BuildContext inner{Resources::Locate(tpath).value_or(tpath), {}, ctx.depth + 1, ctx.limits};
            // Holds only the templates open at this moment. The same template used twice side by
            // side is no cycle, because the first use is popped before the second begins.
            stack.push_back(tpath);
            g = BuildNode(*doc, parent, inner, "$");
            stack.pop_back();
            // Null when a limit was passed or the document's root could not be built; there is
            // then nothing to override or to hang children on.
            if (!g) return nullptr;
            // Done before the overrides below, so a renamed object can't break the paths written
            // inside the template.
            ResolveRefs(inner.refs, g);
        }
        ApplyCommon(g, node, ctx, path);
        ApplyOverrides(g, node, ctx, path);
    } else {
        std::string name = "GameObject";
        if (node.contains("name") && node.at("name").is_string()) name = node.at("name").get<std::string>();
        // Whether the node has a "rect" is passed at creation, because ApplyTransform can only
        // fill a rect transform the object already has.
        g = GameObject::Create(name, parent, node.contains("rect"));
        ApplyCommon(g, node, ctx, path);
        BuildComponents(g, node, ctx, path);
    }
    // For a template instance these children are built after the ones the template brought along.
    BuildChildren(g, node, ctx, path);
    // Comes last, so this node's value replaces one set by the template's document or by an
    // override on its root.
    if (node.contains("active")) {
        if (node.at("active").is_boolean()) g->SetActive(node.at("active").get<bool>());
        else Log::Warn("{}: {}.active: expected a boolean", ctx.file, path);
    }
    return g;
}

// One whole build; `templatePath` names the template it is, so it cannot include itself.
GameObject* BuildRoot(const json& node, GameObject* parent, const std::string& file, const std::string& templatePath) {
    Engine::Get().BeginConstruct();
    BuildLimits limits;
    // Seeding the stack makes a template that names itself count as circular at the first
    // inclusion, not one level later.
    if (!templatePath.empty()) limits.stack.push_back(templatePath);
    BuildContext ctx{file, {}, 0, &limits};
    GameObject* g = BuildNode(node, parent, ctx, "$");
    // Has to come before EndConstruct, so that references are in place when the construct phase
    // closes.
    if (g) ResolveRefs(ctx.refs, g);
    Engine::Get().EndConstruct();
    return g;
}

}  // namespace

GameObject* SceneLoader::Build(const json& node, GameObject* parent, const std::string& file) { return BuildRoot(node, parent, file, {}); }

GameObject* SceneLoader::Instantiate(const std::string& path, GameObject* parent) {
    auto doc = Resources::LoadJson(path);
    if (!doc) {
        Log::Error("template not found: {}", path);
        return nullptr;
    }
    GameObject* g = BuildRoot(*doc, parent, Resources::Locate(path).value_or(path), path);
    // Added to the name the document gave, so a template named "Enemy" yields "Enemy(Clone)".
    if (g) g->name += "(Clone)";
    return g;
}

namespace {
// Writes the same keys BuildNode reads. Template instances come out as plain nodes with their full
// content, so building the result loads no template.
json SerializeNode(const GameObject& g, const GameObject& root) {
    json n;
    n["name"] = g.name;
    n["tag"] = g.tag;
    n["layer"] = g.layer;
    n["active"] = g.activeSelf();
    const Transform* t = g.transform();
    // An object has either "rect" or "transform" in the output. For a rect only the z rotation and
    // the x and y scale are written; building it again sets the rest to 0 and 1.
    if (auto* rt = g.rectTransform()) {
        n["rect"] = {{"anchorMin", {rt->anchorMin.x, rt->anchorMin.y}}, {"anchorMax", {rt->anchorMax.x, rt->anchorMax.y}},
                     {"pivot", {rt->pivot.x, rt->pivot.y}}, {"size", {rt->sizeDelta.x, rt->sizeDelta.y}},
                     {"position", {rt->anchoredPosition.x, rt->anchoredPosition.y}},
                     {"rotation", rt->localEulerAngles().z}, {"scale", {rt->localScale().x, rt->localScale().y}}};
    } else {
        Vec3 p = t->localPosition(), r = t->localEulerAngles(), s = t->localScale();
        n["transform"] = {{"position", {p.x, p.y, p.z}}, {"rotation", {r.x, r.y, r.z}}, {"scale", {s.x, s.y, s.z}}};
    }
    json comps = json::array();
    for (auto& c : g.components()) {
        if (c->IsDestroyed()) continue;
        if (c->typeName().empty()) {
            Log::Warn("copy of {}: a component of an unregistered type is left out", g.Path());
            continue;
        }
        json cj;
        cj["type"] = c->typeName();
        // The writer gets the root of the whole copy and not the current object, since ResolveRefs
        // later reads paths from the root of the build.
        JsonFieldWriter w(cj, &root);
        c->Serialize(w);
        if (auto* b = dynamic_cast<const Behaviour*>(c.get())) cj["enabled"] = b->enabled();
        comps.push_back(cj);
    }
    n["components"] = comps;
    json kids = json::array();
    for (auto& ch : g.children())
        if (!ch->pendingDestroy()) kids.push_back(SerializeNode(*ch, root));
    n["children"] = kids;
    return n;
}
}  // namespace

json SceneLoader::Serialize(const GameObject& source) { return SerializeNode(source, source); }

// Copies by way of JSON, so the copy carries only what Serialize and the node format express.
// Registered component types are needed for the same reason: others have no type name to build
// from.
GameObject* SceneLoader::Clone(const GameObject& source, GameObject* parent) {
    json node = Serialize(source);
    GameObject* g = Build(node, parent, "copy of " + source.Path());
    // Set from the source's name, so cloning "Enemy" gives "Enemy(Clone)".
    if (g) g->name = source.name + "(Clone)";
    return g;
}

// Adds the listed roots to the engine and does not remove objects that are already there. False
// means that the document has no "roots" list and nothing was built; true is returned even if
// single nodes were skipped.
bool SceneLoader::LoadScene(const json& doc, const std::string& file) {
    if (!doc.is_object() || !doc.contains("roots") || !doc.at("roots").is_array()) {
        Log::Error("{}: a scene needs a \"roots\" list", file);
        return false;
    }
    Engine::Get().BeginConstruct();
    // One set of limits covers all roots together, so the object count runs on from one root to
    // the next.
    BuildLimits limits;
    BuildContext ctx{file, {}, 0, &limits};
    std::vector<GameObject*> roots;
    const json& list = doc.at("roots");
    for (size_t i = 0; i < list.size(); i++)
        if (GameObject* g = BuildNode(list[i], nullptr, ctx, "$.roots[" + std::to_string(i) + "]")) roots.push_back(g);
    // Scene references are paths from the first root's level: "/Root/Child" or "Root/Child".
    for (auto& r : ctx.refs) {
        // Resolved after the last root is built, so a component in the first root can refer to an
        // object in a later one. References from inside templates are not in this list; they were
        // settled in BuildNodeWithin.
        GameObject* target = FindIncludingInactive(r.path);
        if (!target) Log::Warn("{}: no object at \"{}\"", r.where, r.path);
        r.assign(target);
    }
    Engine::Get().EndConstruct();
    return true;
}

}  // namespace eng
