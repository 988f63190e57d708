#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <vector>

namespace eng {

class Graphic;

// Turns the frame's touches into UI events. One instance for the whole run, kept across scene loads:
// it processes input in the engine's FrameStart hook, so every handler has run before any Update of
// the same frame and no scene needs to carry an object for it.
//
// At a press the finger's topmost UI object (GraphicRaycaster) is found; the press goes to the nearest
// object at or above it with a down handler (else with a click handler), and the nearest one with a drag
// handler becomes the finger's drag target. Moving past dragThreshold begins a drag, which cancels the
// click and lifts the press from a different pressed object. Lifting the finger over the object that took
// the press, with no drag begun, clicks it. Pressing onto an object, or sliding onto it while down,
// sends it and its parents up to the previous object's line the pointer-enter event.
class EventSystem {
public:
    static EventSystem& Get();

    /// Reference pixels a finger must move from its press before a drag begins.
    float dragThreshold = 10;
    /// While false no events are sent and fingers that are down are forgotten.
    bool enabled = true;

    /// Processes the touches of this frame (the FrameStart hook calls it).
    void Process();
    /// True while that finger (-1: any finger) touches the screen over a UI raycast target.
    bool IsPointerOverGameObject(int fingerId = -1) const;
    /// The raycast-target graphics under a screen point, topmost first.
    static std::vector<Graphic*> RaycastAll(Vec2 screenPoint);

    /// The selected object (the last interactable selectable pressed; an input field while it is focused).
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    /// Selects an object: the old selection's selectables are told OnDeselect and the new one's OnSelect.
    void SetSelectedGameObject(GameObject* g);

    /// Sends a wheel movement at a screen point to the nearest scroll handler (the window back end calls it).
    void SendScroll(Vec2 screenPoint, Vec2 delta);

    /// The state of a finger that is down, or null.
    const PointerEventData* pointer(int fingerId) const;
    /// Drops every finger without events and clears the selection (tests, a fresh start).
    void Reset();

    /// The object at or above `g` with an active handler of type H, or null.
    template <typename H>
    static GameObject* GetEventHandler(GameObject* g) {
        for (; g; g = g->parent())
            if (HasHandler<H>(g)) return g;
        return nullptr;
    }
    /// Calls fn on every active handler of type H of `g`; false when it has none.
    template <typename H, typename F>
    static bool Execute(GameObject* g, F&& fn);
    /// Executes on the nearest object at or above `g` with a handler; returns that object or null.
    template <typename H, typename F>
    static GameObject* ExecuteHierarchy(GameObject* g, F&& fn) {
        for (; g; g = g->parent())
            if (Execute<H>(g, fn)) return g;
        return nullptr;
    }

private:
    EventSystem() = default;
    template <typename H>
    static bool HasHandler(const GameObject* g);
    static bool Usable(Component* c);
    GameObject* HitAt(Vec2 screenPoint) const;
    /// The finger is over `hit` now: pointer-enter for every object it has newly come onto.
    void Enter(PointerEventData& p, GameObject* hit);
    void Press(PointerEventData& p);
    void Move(PointerEventData& p);
    void Release(PointerEventData& p, bool cancelled);

    std::map<int, PointerEventData> pointers_;
    std::map<int, bool> over_;  // this frame's fingers: over a UI object or not
    Ref<GameObject> selected_;
};

template <typename H>
bool EventSystem::HasHandler(const GameObject* g) {
    if (!g || !g->activeInHierarchy()) return false;
    for (auto& c : g->components())
        if (dynamic_cast<H*>(c.get()) && Usable(c.get())) return true;
    return false;
}

template <typename H, typename F>
bool EventSystem::Execute(GameObject* g, F&& fn) {
    if (!g || !g->activeInHierarchy()) return false;
    // A handler may add components; walk a snapshot.
    std::vector<Ref<Component>> targets;
    for (auto& c : g->components())
        if (dynamic_cast<H*>(c.get()) && Usable(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.get();
        if (!c || !Usable(c)) continue;
        Engine::Get().Guard("UI event on " + g->Path(), [&] { fn(*dynamic_cast<H*>(c)); });
    }
    return !targets.empty();
}

}  // namespace eng
