/*
 * Runs one coroutine from Awake: wait, play the sound, wait again, destroy the object, 0.35 + 1.0
 * = 1.35 seconds in all.
 */
#include "play/effects/PlaySoundDelay.h"

#include "core/SoundService.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

BUBBLES_COMPONENT(PlaySoundDelay);

void PlaySoundDelay::Awake() { StartCoroutine(PlayAndEnd()); }

eng::Routine PlaySoundDelay::PlayAndEnd() {
    co_await eng::WaitForSeconds(kSoundDelay);
    SoundService::Play("firework");
    co_await eng::WaitForSeconds(kLifeAfterSound);
    eng::GameObject::Destroy(gameObject());
}
