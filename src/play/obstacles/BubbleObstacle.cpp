/*
 * Supplies what obstacles share: default answers to hits, ways to remove the bubble, and small
 * helpers for sound, visibility and board lookup. DestroyBubble removes the bubble at once, while
 * DestroyBubbleDelay takes it off the board now and destroys its object later through
 * DestroyBubbleObj. OnDestroy unlinks the obstacle from its bubble.
 */
#include "play/obstacles/BubbleObstacle.h"

#include "core/SoundService.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "play/Bubble.h"
#include "play/GameView.h"

#include <algorithm>

BubbleObstacle::BubbleObstacle() {
    // These names must match the strings given to Invoke in the two delay methods.
    RegisterMethod("SelfDestroy", [this](const std::string&) { SelfDestroy(); });
    // An override of DestroyBubbleObj is honoured here, which is how a subclass adds its own
    // cleanup to the delayed end.
    RegisterMethod("DestroyBubbleObj", [this](const std::string&) { DestroyBubbleObj(); });
}

bool BubbleObstacle::IsPowered(const Bubble* source) {
    // A hit without a source counts as not powered.
    return source && source->superPower != int(Bubble::SuperPower::None);
}

// The default shields ordinary hits and lets powered ones through; subclasses may reverse this.
bool BubbleObstacle::Shielding(Bubble* source) { return !IsPowered(source); }

bool BubbleObstacle::EarlyTakeHit(Bubble*) { return false; }

bool BubbleObstacle::LateTakeHit(Bubble*) { return false; }

void BubbleObstacle::SelfDestroy() { eng::GameObject::Destroy(gameObject()); }

void BubbleObstacle::InitParam(int) {}

void BubbleObstacle::SelfDestroyDelay(float time) { Invoke("SelfDestroy", time); }

void BubbleObstacle::DestroyBubble() {
    Bubble* b = bubble.get();
    if (!b) return;
    // Set before the board is told, so code that runs from there already sees the bubble as
    // doomed.
    b->destroyFlag = true;
    if (GameView* view = b->gameView) {
        // The blast is reported while the bubble is still in its cell.
        view->BubbleBlast(b);
        view->RemoveBubbleFromCell(b);
    }
    eng::GameObject::Destroy(b->gameObject());
}

void BubbleObstacle::DestroyBubbleDelay(float time) {
    Bubble* b = bubble.get();
    if (!b) return;
    b->destroyFlag = true;
    if (GameView* view = b->gameView) {
        view->BubbleBlast(b);
        view->RemoveBubbleFromCell(b);
    }
    // Off the board already: no shot may stop at it while its effect plays.
    if (eng::CircleCollider2D* c = b->collider()) c->SetEnabled(false);
    // Until then the object stays alive, so effects attached to it can play out.
    Invoke("DestroyBubbleObj", time);
}

void BubbleObstacle::DestroyBubbleObj() {
    if (Bubble* b = bubble.get()) eng::GameObject::Destroy(b->gameObject());
}

void BubbleObstacle::OnDestroy() {
    // A gone obstacle can answer no more hits: the bubble must not keep asking it.
    if (Bubble* b = bubble.get()) {
        // Taken by reference, so the erase changes the bubble's own list.
        auto& list = b->obstacles();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void BubbleObstacle::Serialize(eng::FieldVisitor& v) {
    v.Field("_priority", _priority);
    v.Field("_renderMode", _renderMode);
}

GameView* BubbleObstacle::board() const {
    if (Bubble* b = bubble.get(); b && b->gameView) return b->gameView;
    return GameView::Current();
}

void BubbleObstacle::PlaySound(const std::string& name) {
    SoundService::Play(name);
}

void BubbleObstacle::PlayObstacleSound(const std::string& name) {
    SoundService::PlayObstacle(name);
}

void BubbleObstacle::Show(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (eng::GameObject* g = obj.get()) g->SetActive(on);
}

std::vector<Bubble*> BubbleObstacle::Alive(const std::vector<eng::Ref<Bubble>>& list) {
    // Keeps the order of the input and drops bubbles that no longer exist.
    std::vector<Bubble*> out;
    for (const auto& ref : list)
        if (Bubble* b = ref.get()) out.push_back(b);
    return out;
}
