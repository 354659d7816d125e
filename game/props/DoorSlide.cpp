/*
 * Each trigger starts a constant-speed move relative to the current position, so with the default
 * offset two triggers, the second after the first has finished, shift x by -2.
 */
#include "game/props/DoorSlide.h"

#include "engine/core/Transform.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/sound/SoundManager.h"

REGISTER_COMPONENT(DoorSlide);

void DoorSlide::SerializeFields(engine::Archive& a) {
    a.Field("offset", offset);
    a.Field("moveDuration", moveDuration);
}

void DoorSlide::Trigger() {
    SoundManager* sound = SoundManager::I();
    sound->PlaySoundEffect(sound->doorOpen);
    engine::Tweens::Move(transform(), offset, moveDuration).SetRelative().SetEase(engine::Ease::Linear);
}
