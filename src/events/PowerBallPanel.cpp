/*
 * Holds only the component macro; the panel's methods are inline.
 */
#include "events/PowerBallPanel.h"

#include "engine/core/ComponentRegistry.h"

BUBBLES_COMPONENT(PowerBallPanel);
