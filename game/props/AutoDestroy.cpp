#include "game/props/AutoDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tweens.h"

REGISTER_COMPONENT(AutoDestroy);

void AutoDestroy::SerializeFields(engine::Archive& a) { a.Field("lifeTime", lifeTime); }

void AutoDestroy::Start() {
    // A delayed call rather than a routine: the object goes even if it is deactivated meanwhile.
    engine::Ref<engine::GameObject> self = gameObject();
    engine::Tweens::DelayedCall(
        lifeTime,
        [self] {
            if (engine::GameObject* object = self.Get()) engine::Destroy(object);
        },
        false);
}
