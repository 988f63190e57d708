/*
 * Adds up frame time while the tip is enabled and deactivates the object once showTime is reached.
 */
#include "play/TipAutoHide.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

BUBBLES_COMPONENT(TipAutoHide);

// Restarting from zero gives a tip shown again its full time.
void TipAutoHide::OnEnable() { shownFor_ = 0; }

void TipAutoHide::Update() {
    shownFor_ += eng::Time::deltaTime;
    if (shownFor_ >= showTime) gameObject()->SetActive(false);
}

void TipAutoHide::Serialize(eng::FieldVisitor& v) { v.Field("showTime", showTime); }
