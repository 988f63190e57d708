/*
 * Registers the component and hands its layer name and order to a field visitor under fixed keys.
 */
#include "engine/render/SortingGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

namespace eng {

BUBBLES_COMPONENT(SortingGroup);

void SortingGroup::Serialize(FieldVisitor& v) {
    v.Field("sortingLayerName", sortingLayerName);
    v.Field("sortingOrder", sortingOrder);
}

}  // namespace eng
