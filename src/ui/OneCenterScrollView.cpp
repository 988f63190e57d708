/*
 * Scrolls a row of items so that one comes to rest in the middle of the view. Each LateUpdate
 * sizes the items by their distance from the middle and tells those that have just arrived. After
 * a drag, a fast fling snaps from the scroll listener once it slows, and a slow release snaps from
 * ReleaseCheck after a wait. Both use CenterToBest and then CenterToItem, which moves the content
 * with a tween. While it runs, moveAniBegin keeps the listener from reacting to that movement; a
 * new drag cancels both the glide and the waiting check.
 */
#include "ui/OneCenterScrollView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

BUBBLES_COMPONENT(OneCenterScrollView);

namespace {
constexpr float kScaleRange = 150;      // units from the middle at which an item is smallest
constexpr float kMinScale = 0.75f;
constexpr float kCentredScale = 0.01f;  // an item this close to full size counts as in the middle (6 units)
constexpr float kRestSpeed = 5;         // below this a fling has stopped by itself
constexpr double kReleaseWait = 1.0;    // seconds from a release to the slow-release snap
constexpr float kTooFar = 9999;         // an item at least this far from the middle is never the best

// Finds the first live component implementing the interface; a second one on the same object is
// not told.
OneCenterScrollView::IOneCenterScrollViewItem* ItemInterface(eng::GameObject* g) {
    for (auto& c : g->components())
        if (auto* item = dynamic_cast<OneCenterScrollView::IOneCenterScrollViewItem*>(c.get()); item && !c->IsDestroyed()) return item;
    return nullptr;
}
}  // namespace

// Full size at distance 0, 0.875 at 75 units, and 0.75 from 150 units on, where the clamp stops
// further shrinking. The sign of the distance does not matter.
float OneCenterScrollView::ScaleAt(float distance) {
    return kMinScale + (1 - kMinScale) * (kScaleRange - std::min(std::fabs(distance), kScaleRange)) / kScaleRange;
}

void OneCenterScrollView::Awake() {
    scrollRect = gameObject()->GetComponent<eng::ScrollRect>();
    eng::ScrollRect* s = scrollRect.get();
    if (!s) {
        eng::Log::Warn("OneCenterScrollView on {}: no ScrollRect on the object; it does nothing", gameObject()->Path());
        return;
    }
    contentTransform = s->content;
    if (!contentTransform) eng::Log::Warn("OneCenterScrollView on {}: the ScrollRect has no content", gameObject()->Path());
    // The listener captures this, so its handle is kept for OnDestroy to remove it; the ScrollRect
    // must not call it after this component is gone.
    scrollListener_ = s->onValueChanged.AddListener([this](eng::Vec2 p) { onOnCenterScrollViewScroll(p); });
    resetContentWidth();
}

void OneCenterScrollView::OnDisable() {
    // Deactivation ends the routines and any drag of the ScrollRect.
    StopGlide();
    releaseCheck_ = 0;
    // A drag cut off here may get no OnEndDrag, and a flag left false would mute the scroll
    // listener once shown again.
    isEndDrag = true;
    // Shown again, the item in the middle is told anew.
    centred_.clear();
}

void OneCenterScrollView::OnDestroy() {
    if (eng::ScrollRect* s = scrollRect.get(); s && scrollListener_) s->onValueChanged.RemoveListener(scrollListener_);
    scrollListener_ = 0;
}

eng::RectTransform* OneCenterScrollView::ContentRect() const {
    eng::GameObject* c = contentTransform.get();
    return c ? c->rectTransform() : nullptr;
}

eng::RectTransform* OneCenterScrollView::ViewRect() const {
    eng::ScrollRect* s = scrollRect.get();
    // Without a ScrollRect the component's own rectangle serves as the view.
    return s ? s->viewRect() : rectTransform();
}

// Children awaiting destruction are still in the list, so they are filtered out; otherwise they
// would widen the content and could be chosen as the item to centre.
std::vector<eng::RectTransform*> OneCenterScrollView::Items() const {
    std::vector<eng::RectTransform*> out;
    eng::GameObject* c = contentTransform.get();
    if (!c) return out;
    // The same children the grid lays out.
    for (auto& child : c->children())
        if (auto* r = child->rectTransform(); r && !child->pendingDestroy() && eng::LayoutUtility::TakesPartInLayout(child.get()))
            out.push_back(r);
    return out;
}

// Counts the items at the time of the call, so it has to run again after items are added or
// removed for the width to follow.
void OneCenterScrollView::resetContentWidth() {
    eng::RectTransform* c = ContentRect();
    if (!c) return;
    auto* grid = contentTransform->GetComponent<eng::GridLayoutGroup>();
    if (!grid) {
        eng::Log::Warn("OneCenterScrollView on {}: content {} has no GridLayoutGroup; its width stays {}", gameObject()->Path(),
                       contentTransform->Path(), c->rect().width);
        contentWidth = c->rect().width;
        return;
    }
    float cell = grid->cellSize.x, gap = grid->spacing.x;
    int n = int(Items().size());
    // The derived value is stored in the field, so later calls keep it even if the cell size
    // changes.
    if (padding <= 0) padding = 4 * cell;
    // With cells 100 wide, spacing 10, five items and no padding set, this is 400 + 500 + 40 =
    // 940. The max keeps an empty grid from subtracting a gap.
    contentWidth = padding + cell * float(n) + gap * float(std::max(n - 1, 0));
    c->SetSizeWithCurrentAnchors(true, contentWidth);
}

void OneCenterScrollView::setScrollRect(bool enable) {
    if (eng::ScrollRect* s = scrollRect.get()) s->SetEnabled(enable);
}

void OneCenterScrollView::LateUpdate() {
    eng::RectTransform* content = ContentRect();
    eng::RectTransform* view = ViewRect();
    if (!content || !view) return;
    eng::Rect r = view->rect();
    // The view's middle is converted into the content's own space, because the items are its
    // direct children and their localPosition is measured there.
    float middle = content->InverseTransformPoint(view->TransformPoint(eng::Vec3(r.center()))).x;

    std::vector<eng::Ref<eng::GameObject>> now;
    std::vector<eng::Ref<eng::GameObject>> arrived;
    for (eng::RectTransform* item : Items()) {
        float scale = ScaleAt(item->localPosition().x - middle);
        item->SetLocalScale({scale, scale, scale});
        // At 3 units off, the scale is 0.995 and the item counts as centred; at 12 units it is
        // 0.98 and does not.
        if (std::fabs(1 - scale) >= kCentredScale) continue;
        eng::GameObject* g = item->gameObject();
        now.emplace_back(g);
        bool was = std::any_of(centred_.begin(), centred_.end(), [g](const eng::Ref<eng::GameObject>& e) { return e == g; });
        if (!was) arrived.emplace_back(g);
    }
    // Stored before any item is told, so if a callback leads to OnDisable, its clearing of
    // centred_ stands. The arrivals are held as Refs and looked up one by one, since an earlier
    // callback may destroy a later item.
    centred_ = std::move(now);
    // Told once per arrival, not every frame it stays there.
    for (auto& ref : arrived)
        if (eng::GameObject* g = ref.get())
            if (OneCenterScrollView::IOneCenterScrollViewItem* item = ItemInterface(g)) item->OnScrollToCenter();
}

eng::RectTransform* OneCenterScrollView::findBestItemRectTransform() const {
    eng::RectTransform* view = ViewRect();
    if (!view) return nullptr;
    eng::Vec2 middle = view->rect().center();
    eng::RectTransform* best = nullptr;
    float bestDistance = kTooFar;
    for (eng::RectTransform* item : Items()) {
        // Unlike the scaling, this measures both axes and in the view's space. The strict
        // comparison lets the earlier child win a tie.
        float d = eng::Vec2::Distance(view->InverseTransformPoint(item->position()).xy(), middle);
        if (d < bestDistance) {
            bestDistance = d;
            best = item;
        }
    }
    return best;
}

// The content position that would bring the item to the middle of the view. The caller must make
// sure there is a content, and its layout must be current. The result is not clamped to the scroll
// limits.
eng::Vec2 OneCenterScrollView::CenteredPosition(eng::RectTransform* item) const {
    eng::RectTransform* content = ContentRect();
    eng::RectTransform* view = ViewRect();
    eng::Vec2 at = content->anchoredPosition;
    if (!view) return at;
    eng::Vec3 middle = view->TransformPoint(eng::Vec3(view->rect().center()));
    eng::Vec3 target = item->position();
    // The offset in the content's parent space, where its anchored position lives.
    if (eng::Transform* parent = content->parent()) {
        middle = parent->InverseTransformPoint(middle);
        target = parent->InverseTransformPoint(target);
    }
    // With the middle at 0, the item at 300 and the content at -100, the delta is -300 and the
    // content goes to -400.
    eng::Vec2 delta = (middle - target).xy();
    // An axis the view does not scroll stays where it is.
    if (eng::ScrollRect* s = scrollRect.get()) {
        if (!s->horizontal) delta.x = 0;
        if (!s->vertical) delta.y = 0;
    }
    return at + delta;
}

void OneCenterScrollView::CenterToItem(eng::RectTransform* target) {
    eng::RectTransform* content = ContentRect();
    if (!target || !content) {
        eng::Log::Warn("OneCenterScrollView on {}: nothing to centre ({})", gameObject()->Path(), target ? "no content" : "no item");
        return;
    }
    // Items just added have no settled position until the layout has run, and the destination is
    // worked out from that position.
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    eng::Vec2 to = CenteredPosition(target);
    // Must come before moveAniBegin is set, because StopGlide clears it, and before the start
    // position is read for the new tween.
    StopGlide();
    targetRectTransform = target->gameObject();
    moveAniBegin = true;
    // Tells a ReleaseCheck still waiting that this release has already been served.
    centredSinceRelease_ = true;
    // The destination is fixed here; if the layout changes during the glide, the tween does not
    // follow the item.
    eng::Tween::ValueTo(gameObject(), content->anchoredPosition, to, [this](eng::Vec2 p) { updateCenterItem(p); },
                        {.name = kGlideTween,
                         .time = kGlideSeconds,
                         .ease = eng::Ease::Linear,
                         .onComplete = [this] { onCenterToItemFinish(); }});
}

// Jumps to the first item without a tween, so onCenterToItemFinishDelegate is not called.
void OneCenterScrollView::centerToFirst() {
    eng::RectTransform* content = ContentRect();
    if (!content) return;
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    auto items = Items();
    if (items.empty()) return;
    StopGlide();
    content->anchoredPosition = CenteredPosition(items.front());
}

void OneCenterScrollView::updateCenterItem(eng::Vec2 position) {
    if (eng::RectTransform* content = ContentRect()) content->anchoredPosition = position;
    // The glide alone moves the content: an elastic spring-back must leave no speed behind to drift on.
    if (eng::ScrollRect* s = scrollRect.get()) s->velocity = {};
}

void OneCenterScrollView::onCenterToItemFinish() {
    // Cleared before the delegate runs, so a delegate that starts another glide does not have its
    // flag wiped afterwards.
    moveAniBegin = false;
    eng::GameObject* target = targetRectTransform.get();
    if (onCenterToItemFinishDelegate && target) onCenterToItemFinishDelegate(target->rectTransform());
}

void OneCenterScrollView::StopGlide() {
    eng::Tween::Stop(gameObject(), kGlideTween);
    moveAniBegin = false;
}

void OneCenterScrollView::CenterToBest() {
    // Stops the fling even when no item is found to centre.
    if (eng::ScrollRect* s = scrollRect.get()) s->velocity = {};
    if (eng::RectTransform* best = findBestItemRectTransform()) CenterToItem(best);
}

void OneCenterScrollView::OnBeginDrag(eng::PointerEventData&) {
    StopGlide();
    // While this is false the scroll listener ignores movement, so nothing snaps during the drag.
    isEndDrag = false;
    // A check left over from the last release must not glide under the finger.
    if (releaseCheck_) StopCoroutine(releaseCheck_);
    releaseCheck_ = 0;
}

void OneCenterScrollView::OnEndDrag(eng::PointerEventData&) {
    isEndDrag = true;
    // Each release is judged afresh: speed reached in an earlier fling must not count for this
    // one.
    hasVelocityUp = false;
    centredSinceRelease_ = false;
    if (releaseCheck_) StopCoroutine(releaseCheck_);
    releaseCheck_ = StartCoroutine(ReleaseCheck());
}

eng::Routine OneCenterScrollView::ReleaseCheck() {
    co_await eng::WaitForSeconds(kReleaseWait);
    // The wait is over, so the handle is dropped and a later drag has no finished routine to stop.
    releaseCheck_ = 0;
    eng::ScrollRect* s = scrollRect.get();
    // A fling that has already snapped is not centred twice.
    if (!s || centredSinceRelease_) co_return;
    // Only for releases that never became a fast fling; when hasVelocityUp is set, the snap is
    // left to the scroll listener.
    if (s->velocity.Length() < targetVelocity && !hasVelocityUp) CenterToBest();
}

// Horizontal speed above targetVelocity arms the snap, and slowing below it fires the snap. Were
// the threshold 200, speeds of 500, 250 and 180 would arm at the first and snap at the third.
void OneCenterScrollView::onOnCenterScrollViewScroll(eng::Vec2) {
    if (!isActiveAndEnabled() || moveAniBegin || !isEndDrag) return;
    eng::ScrollRect* s = scrollRect.get();
    if (!s) return;
    eng::Vec2 v = s->velocity;
    float speed = v.Length();
    if (hasVelocityUp && speed > kRestSpeed && speed < targetVelocity) {
        // Disarmed first, so one fling snaps once.
        hasVelocityUp = false;
        CenterToBest();
    }
    if (std::fabs(v.x) > targetVelocity) hasVelocityUp = true;
}

// A stored padding of 0 or less asks resetContentWidth to derive it from the cell width.
void OneCenterScrollView::Serialize(eng::FieldVisitor& v) { v.Field("padding", padding); }
