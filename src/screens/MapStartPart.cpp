/*
 * At Start, numbers the nodes found under this object in search order, from 0 on the normal map
 * and from 10000 on the challenge map.
 */
#include "screens/MapStartPart.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "screens/MapPartLevel.h"
#include "screens/ScreenServices.h"

BUBBLES_COMPONENT(MapStartPart);

void MapStartPart::Start() {
    m_Levels = gameObject()->GetComponentsInChildren<MapPartLevel>(false);
    const int base = ScreenServices::IsChallengeLevel() ? 10000 : 0;
    for (size_t i = 0; i < m_Levels.size(); i++) m_Levels[i]->SetLevelId(base + int(i));
}
