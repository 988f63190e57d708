#pragma once
#include "engine/core/Vec3.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

// Position, rotation (Euler degrees; the 2D matrix uses z) and scale of an object relative to its parent.
// The hierarchy itself lives on GameObject; these accessors mirror it for code that walks transforms.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    virtual ~Transform() = default;

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;
    /// Re-parents the owner; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    /// Finds a descendant by a path of names separated by '/', e.g. "Board/Bubbles".
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    virtual Vec3 localPosition() const { return localPosition_; }
    virtual void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e) { localEuler_ = e; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;                ///< world position
    void SetPosition(Vec3 world);
    float rotationZ() const;              ///< world rotation about z, degrees
    void SetRotationZ(float degrees);
    Vec3 lossyScale() const;              ///< world scale (product of the chain)

    /// A local point of this transform in world coordinates, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    /// A direction rotated (and scaled) into world space.
    Vec2 TransformVector(Vec2 local) const;

    Vec2 up() const;     ///< world direction of local +y
    Vec2 right() const;  ///< world direction of local +x

protected:
    GameObject* owner_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace eng
