/*
 * Fills one decoration slot of a map piece. Each time the parent piece passes its index, the slot
 * drops its previous content, asks the manifest for a template path and instantiates that template
 * under itself.
 */
#include "screens/MapPartGarniture.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "screens/MapPartGarnituresManifest.h"

#include <vector>

BUBBLES_COMPONENT(MapPartGarniture);

void MapPartGarniture::Serialize(eng::FieldVisitor& v) {
    Behaviour::Serialize(v);
    v.Field("m_GarnitureId", m_GarnitureId);
}

void MapPartGarniture::SetParentPartId(int partId) {
    mParentPartId = partId;
    SetGarnitureObject();
}

void MapPartGarniture::SetGarnitureObject() {
    std::vector<eng::GameObject*> old;
    // Children are gathered before any is destroyed, so the list isn't altered while it is walked.
    // Only a name starting with the prefix is kept, and children already awaiting destruction are
    // skipped.
    for (auto& child : gameObject()->children())
        if (!child->pendingDestroy() && child->name.rfind(kKeepPrefix, 0) != 0) old.push_back(child.get());
    for (eng::GameObject* g : old) eng::GameObject::Destroy(g);
    const std::string path = MapPartGarnituresManifest::GetManifest().TemplateFor(m_GarnitureId, mParentPartId);
    if (path.empty()) return;
    eng::SceneLoader::Instantiate(path, gameObject());
}
