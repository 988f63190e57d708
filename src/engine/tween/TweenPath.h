#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vec3.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

// A named path placed in a scene: its nodes are objects whose world positions the path runs through.
// Tween::MovePath(go, "name", ...) finds it while its object is active.
class TweenPath : public Behaviour {
public:
    std::string pathName;                ///< matched without regard to case
    std::vector<Ref<GameObject>> nodes;  ///< in order; when empty, this object's children in order

    void Serialize(FieldVisitor& v) override;

    /// World positions of the nodes (destroyed nodes are left out).
    std::vector<Vec3> Points() const;
    /// The first active path of that name in the loaded scenes, or null.
    static TweenPath* Find(std::string_view name);
};

}  // namespace eng
