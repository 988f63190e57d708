#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

#include <string>
#include <vector>

namespace eng {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// A surface that UI graphics below it draw on, in hierarchy order.
// A root canvas (no enabled canvas above it) drives its RectTransform: in ScreenSpaceOverlay its
// world space is the screen in reference pixels (origin bottom left); in ScreenSpaceCamera it stands
// `planeDistance` in front of its camera, scaled so that it covers the camera's view, and sorts with
// the world's renderers by sorting layer and order; WorldSpace canvases are placed by their transform.
// Overlay canvases draw after all world content, by sorting layer and order. A nested canvas with
// overrideSorting sorts on its own; without it, it draws as part of its parent.
class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;          ///< ScreenSpaceCamera: null uses Camera::main()
    float planeDistance = 100;
    int sortingOrder = 0;
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";

    /// Every enabled canvas on an active object, in creation order.
    static std::vector<Canvas*> All();
    /// The same list into `out` (cleared first), so a per-frame caller can keep its buffer.
    static void All(std::vector<Canvas*>& out);
    /// Lays out every root canvas's RectTransform for the current screen and cameras.
    static void UpdateRootLayouts();

    RectTransform* rectTransform() const;
    /// The nearest enabled canvas above this one, or null for a root canvas.
    Canvas* parentCanvas() const;
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    /// The mode of the root canvas; ScreenSpaceCamera with no camera at all acts as overlay.
    RenderMode effectiveRenderMode() const;
    /// The camera that shows this canvas (null for overlay).
    Camera* renderCamera() const;
    /// The canvas whose sorting this one uses (itself when root or overriding).
    const Canvas* sortingCanvas() const;
    /// Reference pixels of the screen per canvas unit (from a CanvasScaler on the root, else 1).
    float scaleFactor() const;

    /// A screen point (reference pixels) to the world point on this canvas's plane, and back.
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    /// A screen point to the local space of `rect` (origin at its pivot); false when `rect` is on no canvas.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, Vec2& local);
    /// The canvas that a transform draws on (nearest enabled canvas at or above it), or null.
    static Canvas* Of(const class GameObject* g);

    /// Sizes and places this canvas when it is a root (called each frame and before hit tests).
    void UpdateRootLayout();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Serialize(FieldVisitor& v) override;

    Canvas();
    ~Canvas() override;
};

}  // namespace eng
