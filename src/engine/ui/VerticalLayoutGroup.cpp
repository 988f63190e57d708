/*
 * Only registers the component; the layout comes from the base class.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/ComponentRegistry.h"

namespace eng {

BUBBLES_COMPONENT(VerticalLayoutGroup);

}  // namespace eng
