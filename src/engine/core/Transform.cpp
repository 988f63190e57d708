#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <cmath>
#include <numbers>

namespace eng {
namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

// 2D affine map: p' = [a c; b d] p + (tx, ty); z is carried separately.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0, sz = 1;
    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const {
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
    Affine Inverse() const {
        float det = a * d - b * c;
        Affine r;
        if (std::fabs(det) < 1e-12f) return r;
        r.a = d / det;
        r.b = -b / det;
        r.c = -c / det;
        r.d = a / det;
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        r.sz = sz != 0 ? 1 / sz : 1;
        r.tz = -tz * r.sz;
        return r;
    }
};

Affine Local(const Transform& t) {
    Vec3 p = t.localPosition();
    Vec3 s = t.localScale();
    float r = t.localEulerAngles().z * kDeg;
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
    return m;
}

Affine World(const Transform& t) {
    Affine m = Local(t);
    for (Transform* p = t.parent(); p; p = p->parent()) m = Local(*p) * m;
    return m;
}
}  // namespace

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
    return p ? World(*p).Apply(lp) : lp;
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    SetLocalPosition(p ? World(*p).Inverse().Apply(world) : world);
}

float Transform::rotationZ() const {
    float r = localEuler_.z;
    for (Transform* p = parent(); p; p = p->parent()) r += p->localEuler_.z;
    return r;
}

void Transform::SetRotationZ(float degrees) {
    float parentRot = 0;
    for (Transform* p = parent(); p; p = p->parent()) parentRot += p->localEuler_.z;
    localEuler_.z = degrees - parentRot;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s = s.Scale(p->localScale_);
    return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const { return World(*this).Apply(local); }
Vec3 Transform::InverseTransformPoint(Vec3 world) const { return World(*this).Inverse().Apply(world); }
Vec2 Transform::TransformVector(Vec2 local) const { return World(*this).ApplyVector(local); }

Vec2 Transform::up() const {
    float r = rotationZ() * kDeg;
    return {-std::sin(r), std::cos(r)};
}

Vec2 Transform::right() const {
    float r = rotationZ() * kDeg;
    return {std::cos(r), std::sin(r)};
}

}  // namespace eng
