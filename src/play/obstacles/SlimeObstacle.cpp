/*
 * A hit bursts the slime: EarlyTakeHit runs SelfDestroy, which swaps the picture for a copy of the
 * splash and plays the burst sound. Both hit methods return false, so the slime neither shields
 * its bubble nor leaves the list by itself.
 */
#include "play/obstacles/SlimeObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingGroup.h"
#include "play/Bubble.h"
#include "play/GameView.h"
#include "play/effects/DestroyDelay.h"

BUBBLES_COMPONENT(SlimeObstacle);

void SlimeObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("render", render);
    v.Field("slimeEffect", slimeEffect);
}

bool SlimeObstacle::Shielding(Bubble*) { return false; }

bool SlimeObstacle::EarlyTakeHit(Bubble*) {
    SelfDestroy();
    return false;
}

void SlimeObstacle::SelfDestroy() {
    if (auto* r = render.get()) r->SetEnabled(false);
    if (eng::GameObject* splash = slimeEffect.get()) {
        // The bubble goes in the same hit: the splash lives beside the board's bubbles.
        GameView* view = board();
        // Without a board or a bubble container the parent is null, and the copy is made all the
        // same.
        eng::GameObject* parent = view && view->bubblesContainer() ? view->bubblesContainer()->parent() : nullptr;
        eng::GameObject* copy = eng::GameObject::Instantiate(splash, parent);
        copy->transform()->SetPosition(transform()->position());
        auto* group = copy->GetComponent<eng::SortingGroup>();
        if (!group) group = copy->AddComponent<eng::SortingGroup>();
        group->sortingOrder = GameView::EFFECT_SORTING_ORDER;
        copy->AddComponent<DestroyDelay>();
        // Switched on last, when place, draw order and DestroyDelay are set, so an inactive
        // template never shows half prepared.
        copy->SetActive(true);
    }
    PlaySound("slime_bomb");
}
