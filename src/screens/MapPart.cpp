/*
 * Binds one repeating piece of the map to its index and passes that index down to its children.
 * Refresh is the single place where the index takes effect: it picks the decoration group, numbers
 * the level nodes and tells the decoration slots which piece they belong to. Piece 0 also carries
 * pictures tied to level unlocks, which are settled on activation from the progress stored at the
 * previous activation.
 */
#include "screens/MapPart.h"

#include "core/PrefsHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "screens/MapPartGarniture.h"
#include "screens/MapPartLevel.h"

BUBBLES_COMPONENT(MapPart);

namespace {
void SetActive(const eng::Ref<eng::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

void MapPart::Serialize(eng::FieldVisitor& v) {
    Behaviour::Serialize(v);
    v.Field("SpecialLevelRelativeBicolorMask", SpecialLevelRelativeBicolorMask);
    v.Field("SpecialLevelRelativeBicolorAni", SpecialLevelRelativeBicolorAni);
    v.Field("SpecialLevelRelativePigMask", SpecialLevelRelativePigMask);
    v.Field("SpecialLevelRelativePigAni", SpecialLevelRelativePigAni);
    v.Field("SpecialLevelRelativeLightning", SpecialLevelRelativeLightning);
    v.Field("SpecialLevelRelativeLightningAni", SpecialLevelRelativeLightningAni);
    v.Field("SpecialLevelRelativeEggMask", SpecialLevelRelativeEggMask);
    v.Field("SpecialLevelRelativeEggAni", SpecialLevelRelativeEggAni);
}

void MapPart::SetPartId(int id) {
    mPartId = id;
    Refresh();
}

void MapPart::Start() { Refresh(); }

void MapPart::Refresh() {
    eng::GameObject* normal = gameObject()->Find(kGarnituresName);
    eng::GameObject* first = gameObject()->Find(kNewGarnituresName);
    // Both groups go off first, so a piece that changes index never shows the old group beside the
    // new one.
    if (normal) normal->SetActive(false);
    if (first) first->SetActive(false);
    if (mPartId == 0) {
        if (first) first->SetActive(true);
        MapPart0 = eng::Ref<MapPart>(this);
    } else if (normal) {
        normal->SetActive(true);
    }
    m_Levels = gameObject()->GetComponentsInChildren<MapPartLevel>(true);
    // Child order decides the numbering: on piece 1 the third node (i = 2) gets 5 + 21 + 2 = 28.
    for (size_t i = 0; i < m_Levels.size(); i++)
        m_Levels[i]->SetLevelId(5 + MAP_PART_LEVELS_COUNT * mPartId + int(i));
    for (MapPartGarniture* slot : gameObject()->GetComponentsInChildren<MapPartGarniture>(true)) slot->SetParentPartId(mPartId);
}

// The pictures must be settled before the stored value is updated. If it was 5 and position 5 has
// since been unlocked, the pig mask stays up for PlaySpecialLevelRelativeAniIn(6) to remove, and
// only then does the value become 6.
void MapPart::OnEnable() {
    if (mPartId == 0) RefreshNewgarnitures();
    preShowMaxUnlockedLevelId = PrefsHelper::Instance().GetMaxUnlockedLevelId() + 1;
}

void MapPart::RefreshNewgarnitures() {
    const int a = PrefsHelper::Instance().GetMaxUnlockedLevelId();
    const int p = preShowMaxUnlockedLevelId;
    // Before the first activation p is -1, so current progress decides; a >= 4 is the same
    // threshold as p > 4, because p is stored one higher.
    if (p > 4 || (p < 0 && a >= 4)) {
        SetActive(SpecialLevelRelativeBicolorMask, false);
        SetActive(SpecialLevelRelativeBicolorAni, false);
    }
    if (p > 5 || (p < 0 && a >= 5)) {
        SetActive(SpecialLevelRelativePigMask, false);
        SetActive(SpecialLevelRelativePigAni, false);
    }
    if (p >= 30 || (p < 0 && a + 1 >= 30)) SetActive(SpecialLevelRelativeLightning, true);
}

void MapPart::PlaySpecialLevelRelativeAniIn(int levelIndex) {
    if (levelIndex == 30) {
        SetActive(SpecialLevelRelativeLightningAni, true);
    } else if (levelIndex == 6) {
        SetActive(SpecialLevelRelativePigMask, false);
        SetActive(SpecialLevelRelativePigAni, true);
    } else if (levelIndex == 5) {
        SetActive(SpecialLevelRelativeBicolorMask, false);
        SetActive(SpecialLevelRelativeBicolorAni, true);
    }
}
