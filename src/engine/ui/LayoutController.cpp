#include "engine/ui/LayoutController.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

#include <algorithm>
#include <vector>

namespace eng {
namespace {
// Never freed: controllers of objects torn down at exit unregister after static destruction began.
std::vector<LayoutController*>& Registry() {
    static auto* v = new std::vector<LayoutController*>;
    return *v;
}
}  // namespace

LayoutController::LayoutController() { Registry().push_back(this); }
LayoutController::~LayoutController() { std::erase(Registry(), this); }
const std::vector<LayoutController*>& LayoutController::All() { return Registry(); }

RectTransform* LayoutController::rectTransform() const { return gameObject() ? gameObject()->rectTransform() : nullptr; }

}  // namespace eng
