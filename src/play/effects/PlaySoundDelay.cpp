#include "play/effects/PlaySoundDelay.h"

#include "app/GameMain.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

BUBBLES_COMPONENT(PlaySoundDelay);

void PlaySoundDelay::Awake() { StartCoroutine(PlayAndEnd()); }

eng::Routine PlaySoundDelay::PlayAndEnd() {
    co_await eng::WaitForSeconds(kSoundDelay);
    if (GameMain* main = GameMain::Instance) main->PlaySound("firework");
    co_await eng::WaitForSeconds(kLifeAfterSound);
    eng::GameObject::Destroy(gameObject());
}
