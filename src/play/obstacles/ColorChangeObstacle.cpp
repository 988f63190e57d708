/*
 * Recolours its bubble each time EVENT_ROUND_END fires: ChangeColor starts the animation and the
 * sound, then ChangeColorDelay, called by name later, changes first the model and then the bubble.
 * Awake and OnDestroy pair the listener. EarlyTakeHit ends the obstacle and with it the cycle.
 */
#include "play/obstacles/ColorChangeObstacle.h"

#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "play/Bubble.h"
#include "play/GameView.h"

BUBBLES_COMPONENT(ColorChangeObstacle);

ColorChangeObstacle::ColorChangeObstacle() {
    RegisterMethod("ChangeColorDelay", [this](const std::string&) { ChangeColorDelay(); });
}

void ColorChangeObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("colorChangeAnimator", colorChangeAnimator);
}

void ColorChangeObstacle::Awake() {
    EventDispatcher::AddEventListener(EventDef::EVENT_ROUND_END,
                                      EventDispatcher::Func(this, &ColorChangeObstacle::ChangeColor));
    listening_ = true;
}

void ColorChangeObstacle::OnDestroy() {
    // Without Awake there is no listener to remove.
    if (listening_)
        EventDispatcher::RemoveEventListener(EventDef::EVENT_ROUND_END,
                                             EventDispatcher::Func(this, &ColorChangeObstacle::ChangeColor));
    listening_ = false;
    BubbleObstacle::OnDestroy();
}

bool ColorChangeObstacle::Shielding(Bubble*) { return false; }

bool ColorChangeObstacle::EarlyTakeHit(Bubble*) {
    SelfDestroy();
    return true;
}

void ColorChangeObstacle::ChangeColor() {
    if (auto* a = colorChangeAnimator.get()) a->Play("Discoloration");
    Invoke("ChangeColorDelay", kChangeDelay);
    if (GameView* view = board()) view->PlayClampSound("colorchange");
}

void ColorChangeObstacle::ChangeColorDelay() {
    Bubble* b = bubble.get();
    if (!b) return;
    // The board counts the colours of the bubbles in its cells; a counted bubble keeps them true.
    GameView* view = b->gameView;
    // Without a board the default cell is never looked up, as `counted` tests the view first.
    const GameView::ColRow cell = view ? view->LocateBubble(b) : GameView::ColRow{};
    const bool counted = view && view->GetBubbleAtCell(cell.row, cell.col) == b;
    // The old colours must leave the counts before the model changes, since `colors` holds the new
    // ones afterwards: a counted bubble going from red to blue gives one red less and one blue
    // more.
    if (counted) view->DecreaseStagingColors(b->bubbleModel.colors);
    b->bubbleModel.ChangeColors();
    b->ChangeColors();
    if (counted) view->IncreaseStagingColors(b->bubbleModel.colors);
}
