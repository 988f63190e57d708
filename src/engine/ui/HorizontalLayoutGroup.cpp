/*
 * Registers the row layout as a component; its layout work is inherited.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/ComponentRegistry.h"

namespace eng {

BUBBLES_COMPONENT(HorizontalLayoutGroup);

}  // namespace eng
