/*
 * Binds HideMask to a method name at construction; that call switches the object off, then runs
 * the handlers in the order they were added.
 */
#include "ui/GuideMask.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

#include <algorithm>

BUBBLES_COMPONENT(GuideMask);

GuideMask::GuideMask() {
    RegisterMethod("HideMask", [this](const std::string&) { HideMask(); });
}

void GuideMask::RemoveOnGuideMaskClickHandler(const Handler& h) {
    if (auto it = std::find(handlers_.begin(), handlers_.end(), h); it != handlers_.end()) handlers_.erase(it);
}

void GuideMask::HideMask() {
    gameObject()->SetActive(false);
    auto copy = handlers_;  // a handler may unsubscribe
    // A handler removed during this loop is still called, as the copy keeps it.
    for (auto& h : copy) h();
}
