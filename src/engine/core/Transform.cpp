/*
 * Derives world position, rotation and scale by combining local values up the parent chain that
 * GameObject holds. When no transform in the chain is a rect, Refresh stores the world map,
 * rotation and scale together, and later queries return them until LocalChanged or ParentChanged
 * clears the subtree. A chain containing a rect is walked again on each query. The world setters
 * go the other way, taking the parents' share out before storing a local value.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <cmath>
#include <numbers>

namespace eng {
namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
}  // namespace

// The result applies `o` first and this map second, so a parent stands on the left. With a parent
// of scale 2 at x 10 and a child at x 3, tx becomes 2 * 3 + 10 = 16.
Transform::Affine Transform::Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.tz = sz * o.tz + tz;
    r.sz = sz * o.sz;
    return r;
}

Transform::Affine Transform::Affine::Inverse() const {
    float det = a * d - b * c;
    Affine r;
    // A flattened map, for example one with x scale 0, has no inverse; the identity is returned
    // instead, so points pass through unchanged.
    if (std::fabs(det) < 1e-12f) return r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The offset is undone after the 2x2 part: for scale 2 and tx 10, r.a is 0.5 and r.tx is -5,
    // which takes 16 back to 3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.sz = sz != 0 ? 1 / sz : 1;
    r.tz = -tz * r.sz;
    return r;
}

Transform::Affine Transform::Local() const {
    // A rect skips the local cache as well, because its position comes from the virtual
    // localPosition() and can change without a LocalChanged call.
    if (!rect_ && localValid_) return local_;
    Vec3 p = localPosition();
    Vec3 s = localScale_;
    float r = localEuler_.z * kDeg;
    float cs = std::cos(r), sn = std::sin(r);
    Affine m;
    m.a = cs * s.x;
    m.b = sn * s.x;
    m.c = -sn * s.y;
    m.d = cs * s.y;
    m.tx = p.x;
    m.ty = p.y;
    m.tz = p.z;
    m.sz = s.z;
    if (!rect_) {
        local_ = m;
        localValid_ = true;
    }
    return m;
}

bool Transform::ChainCacheable() const {
    for (const Transform* t = this; t; t = t->parent())
        if (t->rect_) return false;
    return true;
}

// The same products and sums, in the same order, as the uncached walks below.
void Transform::Refresh() const {
    Affine m = Local();
    float r = localEuler_.z;
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) {
        m = p->Local() * m;
        r += p->localEuler_.z;
        s = s.Scale(p->localScale_);
    }
    world_ = m;
    worldRotation_ = r;
    worldScale_ = s;
    worldValid_ = true;
    // The climb can stop at the first marked transform because its ancestors are marked already;
    // ClearWorld removes marks only downwards, from a transform and its subtree.
    for (const Transform* t = this; t && !t->validBelow_; t = t->parent()) t->validBelow_ = true;
}

void Transform::ClearWorld() {
    if (!validBelow_) return;  // nothing below holds a cache
    worldValid_ = false;
    validBelow_ = false;
    for (auto& child : owner_->children_) child->transform_->ClearWorld();
}

void Transform::ParentChanged() { ClearWorld(); }

Transform::Affine Transform::World() const {
    if (worldValid_) return world_;
    if (ChainCacheable()) {
        Refresh();
        return world_;
    }
    Affine m = Local();
    for (Transform* p = parent(); p; p = p->parent()) m = p->Local() * m;
    return m;
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    owner_->SetParent(p ? p->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return owner_->childCount(); }

Transform* Transform::GetChild(int index) const {
    GameObject* c = owner_->GetChild(index);
    return c ? c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* g = owner_->Find(path);
    return g ? g->transform() : nullptr;
}

int Transform::GetSiblingIndex() const { return owner_->siblingIndex(); }
void Transform::SetSiblingIndex(int index) { owner_->SetSiblingIndex(index); }
void Transform::SetAsLastSibling() { owner_->SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { owner_->SetSiblingIndex(0); }

Vec3 Transform::position() const {
    Transform* p = parent();
    Vec3 lp = localPosition();
    return p ? p->World().Apply(lp) : lp;
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    SetLocalPosition(p ? p->World().Inverse().Apply(world) : world);
}

float Transform::rotationZ() const {
    if (worldValid_) return worldRotation_;
    if (ChainCacheable()) {
        Refresh();
        return worldRotation_;
    }
    float r = localEuler_.z;
    for (Transform* p = parent(); p; p = p->parent()) r += p->localEuler_.z;
    return r;
}

void Transform::SetRotationZ(float degrees) {
    float parentRot = 0;
    for (Transform* p = parent(); p; p = p->parent()) parentRot += p->localEuler_.z;
    // Only z is replaced. With ancestors at 30 and 15 degrees, asking for 90 stores 45.
    localEuler_.z = degrees - parentRot;
    LocalChanged();
}

Vec3 Transform::lossyScale() const {
    if (worldValid_) return worldScale_;
    if (ChainCacheable()) {
        Refresh();
        return worldScale_;
    }
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s = s.Scale(p->localScale_);
    return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const { return World().Apply(local); }
Vec3 Transform::InverseTransformPoint(Vec3 world) const { return World().Inverse().Apply(world); }
Vec2 Transform::TransformVector(Vec2 local) const { return World().ApplyVector(local); }

Vec2 Transform::up() const {
    // Uses the rotation alone, so the result has length 1 whatever the scale; 90 degrees gives
    // (-1, 0).
    float r = rotationZ() * kDeg;
    return {-std::sin(r), std::cos(r)};
}

Vec2 Transform::right() const {
    float r = rotationZ() * kDeg;
    return {std::cos(r), std::sin(r)};
}

}  // namespace eng
