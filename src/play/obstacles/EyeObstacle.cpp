/*
 * Flips `count` between 0 and 1 at each EVENT_ROUND_END. InitParam picks eyeAnim, the single
 * animator that plays both the opening and the closing; until it is set, ChangeState still flips
 * and sounds but plays nothing. A hit that reaches EarlyTakeHit ends the obstacle.
 */
#include "play/obstacles/EyeObstacle.h"

#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "play/GameView.h"

BUBBLES_COMPONENT(EyeObstacle);

void EyeObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("eyeAnims", eyeAnims);
    v.Field("count", count);
}

void EyeObstacle::Awake() {
    EventDispatcher::AddEventListener(EventDef::EVENT_ROUND_END, EventDispatcher::Func(this, &EyeObstacle::ChangeState));
    listening_ = true;
}

void EyeObstacle::OnDestroy() {
    if (listening_)
        EventDispatcher::RemoveEventListener(EventDef::EVENT_ROUND_END, EventDispatcher::Func(this, &EyeObstacle::ChangeState));
    listening_ = false;
    BubbleObstacle::OnDestroy();
}

void EyeObstacle::InitParam(int eyeState) {
    // The range tests come first, so the index is valid when the entry itself is checked.
    if (eyeState < 0 || eyeState >= int(eyeAnims.size()) || !eyeAnims[size_t(eyeState)]) {
        eng::Log::Warn("EyeObstacle: no animator for eye state {}, starting open", eyeState);
        eyeState = 0;
        // With no open animator either, eyeAnim and count keep their earlier values.
        if (eyeAnims.empty() || !eyeAnims[0]) return;
    }
    for (size_t i = 0; i < eyeAnims.size(); i++)
        if (auto* g = eyeAnims[i].get()) g->SetActive(int(i) == eyeState);
    eyeAnim = eyeAnims[size_t(eyeState)]->GetComponent<eng::SpriteAnimator>();
    count = eyeState;
}

bool EyeObstacle::Shielding(Bubble*) { return false; }

bool EyeObstacle::EarlyTakeHit(Bubble*) {
    SelfDestroy();
    return true;
}

void EyeObstacle::ChangeState() {
    // 1 becomes 0 and plays NewEyeOpen; 0 becomes 1 and plays NewEyeClose.
    count = (count + 1) % 2;
    if (eyeAnim) eyeAnim->Play(animName[size_t(count)]);
    if (GameView* view = board()) view->PlayClampSound("binary_stone");
}
