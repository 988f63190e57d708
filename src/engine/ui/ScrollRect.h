#pragma once
#include "engine/core/Ref.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/EventList.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/UIBehaviour.h"

namespace eng {

// A scroll view: dragging moves `content` inside `viewport` (itself when unset). Past the edges the
// content follows the finger less and less (elastic) or stops (clamped); released, it keeps its speed,
// slowing by decelerationRate per second, and an elastic view springs back within about `elasticity`
// seconds. The motion runs in LateUpdate on unscaled time, so it goes on while the game is paused.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<GameObject> content;
    Ref<GameObject> viewport;
    bool horizontal = true, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;        ///< seconds to spring back, about
    bool inertia = true;
    float decelerationRate = 0.135f;  ///< fraction of the speed kept after one second
    float scrollSensitivity = 1;    ///< reference pixels per wheel step
    Vec2 velocity;                  ///< reference pixels per second
    EventList<Vec2> onValueChanged;  ///< the normalized position, whenever the content moved

    /// Where the view is over the content along each axis: 0 left / bottom, 1 right / top.
    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() { return NormalizedAlong(0); }
    float verticalNormalizedPosition() { return NormalizedAlong(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAlong(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAlong(1, v); }

    bool isDragging() const { return dragging_; }
    void StopMovement() { velocity = {}; }
    RectTransform* viewRect() const;
    RectTransform* contentRect() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Serialize(FieldVisitor& v) override;

private:
    float NormalizedAlong(int axis);
    void SetNormalizedAlong(int axis, float value);
    void UpdateBounds();
    /// How far the content, moved by `delta`, would have to move back to sit inside the view.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    void UpdatePrevData();

    bool dragging_ = false;
    bool scrolling_ = false;
    Vec2 pointerStart_, contentStart_;
    Rect viewBounds_, contentBounds_;
    Rect prevViewBounds_, prevContentBounds_;
    Vec2 prevPosition_;
};

}  // namespace eng
