/*
 * Sets the active flag of each object in one serialized list, on at Awake and off through
 * HideList, passing over empty handles; enabling the component again repeats nothing.
 */
#include "game/characters/ActiveOnEnable.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(ActiveOnEnable);

void ActiveOnEnable::SerializeFields(engine::Archive& a) { a.Field("objs", objs); }

void ActiveOnEnable::Awake() {
    for (const engine::Ref<engine::GameObject>& obj : objs)
        if (engine::GameObject* o = obj.Get()) o->SetActive(true);
}

void ActiveOnEnable::HideList() {
    for (const engine::Ref<engine::GameObject>& obj : objs)
        if (engine::GameObject* o = obj.Get()) o->SetActive(false);
}
