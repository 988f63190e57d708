/*
 * Keeps one marked node for the normal map and one for the challenge map, moves the avatar to it
 * and switches the glow over. SetNewLevel either marks at once and places the marker through a
 * delayed call, or, for type 1, stores node and callback, raises the mask and leaves the rest to
 * SetEffectDelay. Ids from 10000 on select the challenge slot, while PlaceOnMarked picks the slot
 * by the map being shown.
 */
#include "screens/MaxLevelEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteAnimator.h"
#include "screens/MapPart.h"
#include "screens/MapPartLevel.h"
#include "screens/ScreenServices.h"

#include <string>

BUBBLES_COMPONENT(MaxLevelEffect);

namespace {
constexpr int kChallengeBase = 10000;
}

void MaxLevelEffect::Serialize(eng::FieldVisitor& v) {
    Behaviour::Serialize(v);
    v.Field("userAnimator", userAnimator);
    v.Field("userIconImage", userIconImage);
    v.Field("mask", mask);
    v.Field("challengePos", challengePos);
    v.Field("normalPos", normalPos);
}

void MaxLevelEffect::Awake() {
    Instance = eng::Ref<MaxLevelEffect>(this);
    SetUserIcon();
}

void MaxLevelEffect::OnDestroy() {
    // An older marker destroyed after a newer one has registered must not clear the newer one's
    // entry.
    if (Instance.get() == this) Instance = {};
}

void MaxLevelEffect::SetUserIcon() {
    if (eng::Image* icon = userIconImage.get()) icon->SetSprite(kAvatarSprite + std::to_string(ScreenServices::UserIcon()));
}

// Id 10000 gives 1. On the normal map id 4 gives 5, id 25 gives 26 and id 26 wraps to 6, the first
// node of the next repeating piece.
int MaxLevelEffect::WalkIndex(int levelId) {
    if (levelId > kChallengeBase - 1) return levelId - (kChallengeBase - 1);
    if (levelId < 5) return levelId + 1;
    return (levelId - 5) % MapPart::MAP_PART_LEVELS_COUNT + 6;
}

void MaxLevelEffect::SetNewLevel(MapPartLevel* level, int type, OnClickAction onClick) {
    if (!level) return;
    if (type == 1) {
        setLevel_ = eng::Ref<MapPartLevel>(level);
        onClick_ = std::move(onClick);
        if (mask) mask->SetActive(true);
        // A second call restarts the wait, now with the newer node and callback.
        CancelInvoke("delay");
        Invoke([this] { SetEffectDelay(); }, kDelaySeconds, "delay");
        return;
    }
    SetParent(level);
    // Only schedules the placement, which later reads the slot that SetEffect fills below.
    SetPos();
    SetEffect(level);
    if (type == 0) {
        level->PlayUpAnim(level->levelId(), false);
    } else if (eng::SpriteAnimator* walk = userAnimator.get()) {
        const int id = level->levelId();
        walk->Play((id >= kChallengeBase ? kChallengeWalkState : kWalkState) + std::to_string(WalkIndex(id)));
    }
}

void MaxLevelEffect::SetEffectDelay() {
    ScreenServices::SetNeedMoveUser(false);
    // Lifted before the null test, so input is freed even if the node was destroyed during the
    // wait.
    if (mask) mask->SetActive(false);
    MapPartLevel* level = setLevel_.get();
    if (!level) return;
    SetEffect(level);
    const int id = level->levelId();
    bool open = true;
    // For these ids the first piece plays its own animation, so the callback waits 1.25 s. It
    // works on copies, because another SetNewLevel may replace the members meanwhile.
    if (id == 4 || id == 5 || id == 29) {
        if (MapPart* part0 = MapPart::MapPart0.get()) part0->PlaySpecialLevelRelativeAniIn(id + 1);
        open = false;
        eng::Ref<MapPartLevel> node(level);
        OnClickAction action = onClick_;
        Invoke(
            [node, action] {
                if (node && action) action(node->gameObject());
            },
            kFeatureOpenSeconds, "open");
    }
    const bool iconStarted = level->PlayUpAnim(id, open);
    if (open && onClick_ && !iconStarted) onClick_(level->gameObject());
}

void MaxLevelEffect::SetEffect(MapPartLevel* level) {
    eng::Ref<MapPartLevel>& slot = level->levelId() < kChallengeBase ? currentLevel_ : currentChallengeLevel_;
    if (MapPartLevel* old = slot.get(); old && old->locationEffect) old->locationEffect->SetActive(false);
    slot = eng::Ref<MapPartLevel>(level);
    if (level->locationEffect) level->locationEffect->SetActive(true);
}

void MaxLevelEffect::SetParent(MapPartLevel* level) {
    // A marker already shown keeps its parent; otherwise it goes under the node's ancestor three
    // levels up, if there is one.
    if (gameObject()->activeInHierarchy()) return;
    eng::GameObject* g = level->gameObject();
    for (int i = 0; i < 3 && g; i++) g = g->parent();
    if (!g) return;
    gameObject()->SetParent(g, false);
    gameObject()->SetActive(true);
    if (gameObject()->childCount() > 0)
        gameObject()->GetChild(0)->transform()->SetLocalPosition(ScreenServices::IsChallengeLevel() ? challengePos : normalPos);
}

void MaxLevelEffect::SetPos() {
    CancelInvoke("place");
    Invoke([this] { PlaceOnMarked(); }, first ? kFirstPlaceSeconds : 0.0, "place");
    first = false;
}

void MaxLevelEffect::PlaceOnMarked() {
    MapPartLevel* marked = ScreenServices::IsChallengeLevel() ? currentChallengeLevel_.get() : currentLevel_.get();
    if (!marked) return;
    transform()->SetPosition(marked->transform()->position());
    if (eng::SpriteAnimator* walk = userAnimator.get()) walk->transform()->SetLocalPosition({0, 0, 0});
}
