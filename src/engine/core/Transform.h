#pragma once
#include "engine/core/Vec3.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

// Position, rotation (Euler degrees; the 2D matrix uses z) and scale of an object relative to its parent.
// The hierarchy itself lives on GameObject; these accessors mirror it for code that walks transforms.
//
// World values are cached: a local change or a reparent clears the caches of the subtree. They are
// computed in the same order as an uncached walk, so a cached value is bit for bit what a fresh walk
// gives. A chain through a RectTransform is never cached: its layout fields are public and change
// without telling the transform.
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
    virtual void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        LocalChanged();
    }
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e) {
        localEuler_ = e;
        LocalChanged();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        LocalChanged();
    }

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

    /// The object moved to another parent: the subtree's world caches are stale.
    void ParentChanged();
    bool isRect() const { return rect_; }

    // 2D affine map: p' = [a c; b d] p + (tx, ty); z is carried separately.
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0, sz = 1;
        Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
        Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
        Affine operator*(const Affine& o) const;
        Affine Inverse() const;
    };

protected:
    struct RectTag {};
    Transform(GameObject* owner, RectTag) : owner_(owner), rect_(true) {}
    void LocalChanged() {
        localValid_ = false;
        ClearWorld();
    }

    GameObject* owner_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};

private:
    Affine Local() const;
    Affine World() const;
    /// Whether this transform and every ancestor keep their caches.
    bool ChainCacheable() const;
    /// Computes and keeps the world values of a cacheable chain.
    void Refresh() const;
    void ClearWorld();

    const bool rect_ = false;
    mutable bool localValid_ = false;
    mutable bool worldValid_ = false;
    mutable bool validBelow_ = false;  // this transform or one below may hold a valid world cache
    mutable Affine local_{};
    mutable Affine world_{};
    mutable float worldRotation_ = 0;
    mutable Vec3 worldScale_{1, 1, 1};
};

}  // namespace eng
