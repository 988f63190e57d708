/*
 * Maps between world units and reference pixels with one scale and the camera's position; its
 * rotation plays no part. The active main camera is looked up by tag and remembered for as long as
 * the hierarchy version stays the same.
 */
#include "engine/render/Camera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace eng {

BUBBLES_COMPONENT(Camera);

Camera* Camera::main() {
    // Every graphic asks; the search runs again only after the hierarchy changed.
    static Camera* cached = nullptr;
    static unsigned long long version = 0;
    if (version == Engine::Get().hierarchyVersion()) return cached;
    // Cleared first, so a search without a match is remembered as null too.
    cached = nullptr;
    for (GameObject* g : GameObject::FindGameObjectsWithTag("MainCamera"))
        if (g->activeInHierarchy())
            if (auto* c = g->GetComponent<Camera>(); c && c->enabled()) {
                cached = c;
                break;
            }
    version = Engine::Get().hierarchyVersion();
    return cached;
}

float Camera::pixelsPerUnit() const {
    // Keeps a zero or negative size from dividing by zero or mirroring the view.
    float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    return Screen::kReferenceHeight / (2 * size);
}

float Camera::halfWidth() const { return Screen::kReferenceWidth / 2 / pixelsPerUnit(); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 c = transform()->position();
    float k = pixelsPerUnit();
    // The camera's position lands at the screen's centre. At size 9.6 the scale is 1280 / 19.2, so
    // a point 3 units higher lands 200 pixels above it.
    return {(world.x - c.x) * k + Screen::kReferenceWidth / 2, (world.y - c.y) * k + Screen::kReferenceHeight / 2, world.z - c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 c = transform()->position();
    float k = pixelsPerUnit();
    return {(screen.x - Screen::kReferenceWidth / 2) / k + c.x, (screen.y - Screen::kReferenceHeight / 2) / k + c.y, c.z + screen.z};
}

void Camera::Serialize(FieldVisitor& v) {
    v.Field("orthographicSize", orthographicSize);
    v.Field("backgroundColor", backgroundColor);
}

}  // namespace eng
