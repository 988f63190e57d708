/*
 * Registers the listener component; its behaviour is inline in the header.
 */
#include "ui/RectTransformListener.h"

#include "engine/core/ComponentRegistry.h"

BUBBLES_COMPONENT(RectTransformListener);
