/*
 * Registers the component; RenderQueue applies its clip.
 */
#include "engine/render/RectMask2D.h"

#include "engine/core/ComponentRegistry.h"

namespace eng {

BUBBLES_COMPONENT(RectMask2D);

}  // namespace eng
