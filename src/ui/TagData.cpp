/*
 * Only the number goes through the field visitor; obj is left out.
 */
#include "ui/TagData.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

BUBBLES_COMPONENT(TagData);

void TagData::Serialize(eng::FieldVisitor& v) { v.Field("data", data); }
