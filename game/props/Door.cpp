/*
 * Swings a door between two rotations fixed in Start. Both requests go through SwingTo, which
 * raises a flag that the tween's end lowers, so one swing runs at a time.
 */
#include "game/props/Door.h"

#include "engine/core/Transform.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/sound/SoundManager.h"

REGISTER_COMPONENT(Door);

void Door::SerializeFields(engine::Archive& a) {
    a.Field("triggerEuler", triggerEuler);
    a.Field("rotationTime", rotationTime);
    a.Field("trigger", trigger);
}

void Door::Start() {
    // Until this has run both rotations are the identity, and a swing would head there.
    resetRotation = transform()->rotation();
    triggerRotation = engine::EulerToQuat(triggerEuler);
}

void Door::Trigger() {
    trigger = true;
    SoundManager* sound = SoundManager::I();
    sound->PlaySoundEffect(sound->doorOpen);
    if (_isSwinging) return;
    SwingTo(triggerRotation);
}

void Door::ResetTrigger() {
    trigger = false;
    if (_isSwinging) return;
    SwingTo(resetRotation);
}

void Door::SwingTo(engine::Quaternion rotation) {
    _isSwinging = true;
    // The tween can outlast the door, hence a handle checked on use.
    engine::Ref<Door> self = this;
    // On kill as well as on completion: a swing cut short must not leave the door stuck.
    engine::Tweens::RotateQuaternion(transform(), rotation, rotationTime).OnKill([self] {
        if (Door* door = self.Get()) door->_isSwinging = false;
    });
}
