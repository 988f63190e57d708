#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec2.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/UIBehaviour.h"

#include <functional>
#include <vector>

namespace eng {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace eng

// Turns a horizontal scroll view into a carousel. The item nearest the middle is drawn at full size and
// the others shrink with their distance from it; let go, the content glides so that the nearest item
// stops in the middle: a slow release 1 s later, a fling as soon as it has slowed below targetVelocity.
// Sits on the ScrollRect's object; the items are the active children of its content, which carries a
// GridLayoutGroup whose cell width and spacing size them.
class OneCenterScrollView : public eng::UIBehaviour, public eng::IBeginDragHandler, public eng::IEndDragHandler {
public:
    using OnCenterToItemFinish = std::function<void(eng::RectTransform* item)>;

    /// Implemented by a component on an item that reacts to being in the middle.
    class IOneCenterScrollViewItem {
    public:
        virtual ~IOneCenterScrollViewItem() = default;
        /// Called once each time the item arrives within 6 units of the view's middle.
        virtual void OnScrollToCenter() = 0;
    };

    /// Reference pixels per second that tell a fling from a slow release.
    static constexpr float targetVelocity = 300;
    static constexpr const char* kGlideTween = "updateCenterItemAni";
    static constexpr float kGlideSeconds = 0.25f;

    eng::Ref<eng::ScrollRect> scrollRect;         ///< the ScrollRect beside it, taken at Awake
    eng::Ref<eng::GameObject> contentTransform;   ///< its content, whose children are the items
    float padding = 0;                            ///< content width beyond the items; 0 or less: four cells
    OnCenterToItemFinish onCenterToItemFinishDelegate;  ///< told the item when a centring glide ends
    float contentWidth = 0;
    eng::Ref<eng::GameObject> targetRectTransform;  ///< the item of the last centring
    bool hasVelocityUp = false;  ///< faster than targetVelocity since the last release
    bool moveAniBegin = false;   ///< a centring glide runs
    bool isEndDrag = true;       ///< no drag in progress

    /// Glides the content over 0.25 s until `target` sits in the middle; any running glide is replaced.
    void CenterToItem(eng::RectTransform* target);
    /// Puts the first item in the middle at once.
    void centerToFirst();
    /// Enables or disables scrolling.
    void setScrollRect(bool enable);
    /// Sizes the content to its items plus the padding.
    void resetContentWidth();
    /// The item nearest the view's middle, or null without items.
    eng::RectTransform* findBestItemRectTransform() const;

    void OnBeginDrag(eng::PointerEventData& eventData) override;
    void OnEndDrag(eng::PointerEventData& eventData) override;
    /// The ScrollRect's position-change notice (the normalized position).
    void onOnCenterScrollViewScroll(eng::Vec2 position);
    /// One step of the glide: the content's anchored position.
    void updateCenterItem(eng::Vec2 position);
    /// End of the glide.
    void onCenterToItemFinish();

    /// Scale of an item `distance` units from the middle: 1 there, 0.75 from 150 on, linear between.
    static float ScaleAt(float distance);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    std::vector<eng::RectTransform*> Items() const;
    eng::RectTransform* ContentRect() const;
    eng::RectTransform* ViewRect() const;
    /// The content's anchored position that puts `item` in the view's middle.
    eng::Vec2 CenteredPosition(eng::RectTransform* item) const;
    void CenterToBest();
    void StopGlide();
    eng::Routine ReleaseCheck();

    int scrollListener_ = 0;
    int releaseCheck_ = 0;
    bool centredSinceRelease_ = false;
    std::vector<eng::Ref<eng::GameObject>> centred_;  // items within reach of the middle last frame
};
