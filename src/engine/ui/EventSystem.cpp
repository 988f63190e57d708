/*
 * Keeps one PointerEventData per finger from touch down to lift and drives it by touch phase:
 * Enter first, then Press, Move or Release. Press chooses the press and drag targets, and Move and
 * Release work on them, so Process calls those two only while the finger's pressed flag is set.
 * Handlers may destroy objects, so targets are read again from their refs between events.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Input.h"
#include "engine/render/Graphic.h"
#include "engine/render/GraphicRaycaster.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/Selectable.h"

#include <set>

namespace eng {
namespace {
// UI events come before every Update of the frame, right after the touches are read.
const bool kHooked = [] {
    Engine::Get().AddHook(Engine::Hook::FrameStart, [] { EventSystem::Get().Process(); }, 200);
    // The value is unused; initialising the constant is what registers the hook.
    return true;
}();
}  // namespace

// Never freed, so objects torn down at exit may still reach it.
EventSystem& EventSystem::Get() {
    static auto* s = new EventSystem;
    return *s;
}

bool EventSystem::Usable(Component* c) {
    if (c->IsDestroyed()) return false;
    auto* b = dynamic_cast<Behaviour*>(c);
    // A component that is not a Behaviour has no enabled switch, so it counts as usable until
    // destroyed.
    return !b || b->enabled();
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screenPoint) { return GraphicRaycaster::RaycastAll(screenPoint); }

GameObject* EventSystem::HitAt(Vec2 screenPoint) const {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front()->gameObject();
}

void EventSystem::Process() {
    over_.clear();
    if (!enabled) {
        pointers_.clear();  // fingers down while disabled start nothing later
        return;
    }
    // Collects the fingers reported this frame, so the sweep at the end can tell which stored ones
    // have vanished.
    std::set<int> seen;
    for (const Touch& t : Input::touches()) {
        seen.insert(t.fingerId);
        auto& p = pointers_[t.fingerId];
        p.pointerId = t.fingerId;
        // Must come before the position is overwritten: going from (100,50) to (104,50) gives
        // (4,0). A new touch has no earlier position, so Began zeroes the delta.
        p.delta = t.position - p.position;
        p.position = t.position;
        if (t.phase == TouchPhase::Began) p.delta = {};
        GameObject* hit = t.phase == TouchPhase::Canceled ? nullptr : HitAt(t.position);
        p.pointerCurrentRaycast = hit;
        over_[t.fingerId] = hit != nullptr;
        if (t.phase != TouchPhase::Canceled) Enter(p, hit);
        switch (t.phase) {
            case TouchPhase::Began:
                Press(p);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (p.pressed) Move(p);
                break;
            case TouchPhase::Ended:
                if (p.pressed) {
                    // The last movement counts before the lift. With a drag target and a threshold
                    // of 10, a finger that jumps 12 in its final frame begins and ends a drag and
                    // does not click.
                    Move(p);
                    Release(p, false);
                }
                break;
            case TouchPhase::Canceled:
                if (p.pressed) Release(p, true);
                break;
        }
        // Only the finger's state goes now; its over_ entry stays until the next Process, so
        // IsPointerOverGameObject still answers in the frame of the lift.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) pointers_.erase(t.fingerId);
    }
    // A finger that vanished without an up (input reset) ends without a click.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second.pressed) Release(it->second, true);
        it = pointers_.erase(it);
    }
}

// Climbs from the new hit and stops at the first object that was already entered. Sliding between
// two buttons of one panel tells the second button but not the panel. The list is complete before
// any handler runs, so a handler that changes the hierarchy cannot disturb the climb.
void EventSystem::Enter(PointerEventData& p, GameObject* hit) {
    GameObject* old = p.pointerEnter.get();
    if (old == hit) return;
    std::set<GameObject*> before;
    for (GameObject* g = old; g; g = g->parent()) before.insert(g);
    p.pointerEnter = hit;
    std::vector<Ref<GameObject>> entered;
    for (GameObject* g = hit; g && !before.count(g); g = g->parent()) entered.emplace_back(g);
    for (auto& g : entered)
        if (g) Execute<IPointerEnterHandler>(g.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
}

void EventSystem::Press(PointerEventData& p) {
    p.pressed = true;
    p.eligibleForClick = true;
    p.dragging = false;
    // These defaults are set before the handlers below run, so a handler can clear
    // useDragThreshold to make the next Move begin the drag at once.
    p.useDragThreshold = true;
    p.pressPosition = p.position;
    GameObject* hit = p.pointerCurrentRaycast.get();

    // Pressing elsewhere drops the selection; a selectable takes it in its own down handler.
    if (GetEventHandler<Selectable>(hit) != selected_.get()) SetSelectedGameObject(nullptr);

    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);
    p.pointerPress = pressed;
    p.rawPointerPress = hit;
    // Chosen separately from the press target, so a button can hold the press while a container
    // above it holds the drag.
    p.pointerDrag = GetEventHandler<IDragHandler>(hit);
    if (GameObject* d = p.pointerDrag.get())
        Execute<IInitializePotentialDragHandler>(d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void EventSystem::Move(PointerEventData& p) {
    GameObject* drag = p.pointerDrag.get();
    if (!drag) return;
    if (!p.dragging) {
        // Compares squares to avoid a square root, measured straight from the press point: with a
        // threshold of 10, an offset of (6,8) gives 100 >= 100 and begins the drag.
        bool past = !p.useDragThreshold || (p.position - p.pressPosition).SqrLength() >= dragThreshold * dragThreshold;
        if (!past) return;
        p.dragging = true;
        p.eligibleForClick = false;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        // The drag takes the finger: a different pressed object is let go.
        GameObject* pressed = p.pointerPress.get();
        // When both are the same object it keeps the press and gets its up event in Release.
        // Otherwise the up is sent here and the ref cleared, so Release does not send a second
        // one.
        if (pressed && pressed != drag) {
            Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
            p.pointerPress.reset();
        }
    }
    if (p.delta.x != 0 || p.delta.y != 0) {
        // Read again because the begin handler may have destroyed the target. The frame that
        // begins a drag also sends its first OnDrag if the finger moved.
        if (GameObject* d = p.pointerDrag.get()) Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(p); });
    }
}

void EventSystem::Release(PointerEventData& p, bool cancelled) {
    GameObject* pressed = p.pointerPress.get();
    if (pressed) Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(p.pointerCurrentRaycast.get());
    // Re-read: the up handler may have destroyed or deactivated it.
    pressed = p.pointerPress.get();
    // The click goes through only if the object that took the press is also the nearest click
    // handler under the finger now. A child with just a down handler therefore keeps its parent
    // button from being clicked.
    if (!cancelled && p.eligibleForClick && pressed && pressed == clickHandler)
        Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    // Sent for cancelled fingers too, so a drag that began is also ended for its handler.
    if (p.dragging) {
        if (GameObject* d = p.pointerDrag.get()) Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    }
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress.reset();
    p.pointerDrag.reset();
    p.rawPointerPress.reset();
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    if (fingerId < 0) {
        for (auto& [id, over] : over_)
            if (over) return true;
        return false;
    }
    auto it = over_.find(fingerId);
    return it != over_.end() && it->second;
}

void EventSystem::SetSelectedGameObject(GameObject* g) {
    GameObject* old = selected_.get();
    if (old == g) return;
    // Stored before the callbacks, so they already see the new selection and selecting the same
    // object again returns early.
    selected_ = g;
    if (old)
        for (auto* s : old->GetComponents<Selectable>()) Engine::Get().Guard("OnDeselect", [s] { s->OnDeselect(); });
    // An OnDeselect handler may have selected something else; then this object is no longer
    // current and must not be told OnSelect.
    if (g && selected_.get() == g)
        for (auto* s : g->GetComponents<Selectable>()) Engine::Get().Guard("OnSelect", [s] { s->OnSelect(); });
}

void EventSystem::SendScroll(Vec2 screenPoint, Vec2 delta) {
    if (!enabled) return;
    // A temporary event with id -1, so scrolling leaves the state of the fingers untouched.
    PointerEventData p;
    p.pointerId = -1;
    p.position = screenPoint;
    p.scrollDelta = delta;
    p.pointerCurrentRaycast = HitAt(screenPoint);
    ExecuteHierarchy<IScrollHandler>(p.pointerCurrentRaycast.get(), [&](IScrollHandler& h) { h.OnScroll(p); });
}

const PointerEventData* EventSystem::pointer(int fingerId) const {
    auto it = pointers_.find(fingerId);
    // Points into the map, so it is valid only until that finger's entry is erased.
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Reset() {
    pointers_.clear();
    over_.clear();
    selected_.reset();
    // This and the threshold repeat the header's defaults; change them together.
    enabled = true;
    dragThreshold = 10;
}

}  // namespace eng
