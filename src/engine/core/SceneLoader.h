#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace eng {

class GameObject;

// Builds object trees from the JSON node format of scenes and templates:
//   {"name", "tag", "layer" (name or index), "active", "transform": {"position", "rotation", "scale"},
//    "rect": {"anchorMin", "anchorMax", "pivot", "size", "position", "rotation", "scale"},
//    "components": [{"type": "X", "enabled": true, <fields>}], "children": [nodes]}
// or a nested template {"template": "Path", <the node keys above override the template's root>,
//    "overrides": [{"path": "Child/Leaf", "active", "name", "transform", "rect", "components": {"Type": {fields}}}]}.
// Object references are paths relative to the template's root ("." is the root, "/Root/.." is global).
// A malformed node is logged with the file and its JSON path and skipped; the rest still loads.
class SceneLoader {
public:
    /// Builds one node under `parent` (a scene root when null); null when the node itself is unusable.
    static GameObject* Build(const nlohmann::json& node, GameObject* parent, const std::string& file);
    /// Instantiates the template resource at `path`, named "<name>(Clone)"; null (logged) when missing.
    static GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);
    /// Deep copy of a live object, named "<name>(Clone)"; references inside it point into the copy.
    static GameObject* Clone(const GameObject& source, GameObject* parent);
    /// Serialises an object tree into the node format (Clone and the runner's inspection use it).
    static nlohmann::json Serialize(const GameObject& source);
    /// Builds every node of a scene document {"roots": [...]} as scene roots; false when unusable.
    static bool LoadScene(const nlohmann::json& doc, const std::string& file);
};

}  // namespace eng
