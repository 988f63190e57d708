/*
 * Places, tints and hides one dot of a line. Show reads the static colour and picture, so a
 * ChangeLineColor call reaches a dot at its next Show.
 */
#include "play/TipLinePoint.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"

BUBBLES_COMPONENT(TipLinePoint);

void TipLinePoint::Show(int count, eng::Vec3 pos, bool isBeam, bool isTrueLine) {
    // Looked up or added on the first Show, then kept for later ones.
    if (!sortGroup) {
        auto* group = gameObject()->GetComponent<eng::SortingGroup>();
        sortGroup = group ? group : gameObject()->AddComponent<eng::SortingGroup>();
    }
    if (auto* ring = img.get()) ring->color = isTrueLine ? lineColor : kGuideColor;
    // An empty name leaves the centre's current picture in place.
    if (auto* c = center.get(); c && !centerSprite.empty()) c->SetSprite(centerSprite);
    transform()->SetPosition(pos);
    // For example, a beam dot with count 3 gets -98 + 30 = -68.
    sortGroup->sortingOrder = (count <= 0 ? kHiddenOrder : kShownOrder) + (isBeam ? kBeamRaise : 0);
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void TipLinePoint::Hide() {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void TipLinePoint::ChangeLineColor(eng::Color color, const std::string& sprite) {
    lineColor = color;
    centerSprite = sprite;
}

void TipLinePoint::Serialize(eng::FieldVisitor& v) {
    v.Field("center", center);
    v.Field("img", img);
    v.Field("sortGroup", sortGroup);
}
