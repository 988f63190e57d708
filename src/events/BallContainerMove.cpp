/*
 * Derives the drum's angle straight from game time: at the default speed it swings between -40 and
 * +40 degrees, once in about 6.28 seconds, until StopMove disables the component and its physics
 * callbacks.
 */
#include "events/BallContainerMove.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

BUBBLES_COMPONENT(BallContainerMove);

void BallContainerMove::Serialize(eng::FieldVisitor& v) { v.Field("speed", speed); }

void BallContainerMove::Awake() { rigid = gameObject()->GetComponent<eng::Rigidbody2D>(); }

void BallContainerMove::FixedUpdate() {
    if (rigid) rigid->MoveRotation(float(std::cos(eng::Time::time)) * speed);
}

void BallContainerMove::StopMove() { SetEnabled(false); }
