#pragma once
#include "core/Delegate.h"
#include "engine/core/Behaviour.h"

#include <vector>

// A guide's full-screen mask: HideMask (bound on the template) hides it and tells the subscribers.
class GuideMask : public eng::Behaviour {
public:
    using Handler = Delegate<void()>;

    GuideMask();
    void AddOnGuideMaskClickHandler(const Handler& h) { handlers_.push_back(h); }
    /// Takes out the first equal handler.
    void RemoveOnGuideMaskClickHandler(const Handler& h);
    /// Hides the mask's object, then calls the handlers.
    void HideMask();

private:
    std::vector<Handler> handlers_;
};
