/*
 * Adds each frame's share of the spin to angles held since Awake, then writes them out as the
 * whole rotation.
 */
#include "game/props/AutoRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(AutoRotate);

void AutoRotate::SerializeFields(engine::Archive& a) { a.Field("rotateSpeed", rotateSpeed); }

void AutoRotate::Awake() {
    _transform = transform();
    _euler = transform()->eulerAngles();
}

void AutoRotate::Update() {
    engine::Transform* t = _transform.Get();
    if (!t) return;
    // At 90 degrees per second, a 0.02 s frame adds 1.8 degrees.
    _euler += rotateSpeed * engine::Time::deltaTime();
    t->SetEulerAngles(_euler);
}
