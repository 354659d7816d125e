/*
 * Destroys the whole object it sits on, not just this component.
 */
#include "game/ui/PreviewCamera.h"

#include "engine/core/GameObject.h"
#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(PreviewCamera);

void PreviewCamera::SerializeFields(engine::Archive&) {}

void PreviewCamera::Start() { engine::Destroy(gameObject()); }
