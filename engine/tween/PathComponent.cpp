/*
 * Registers the path component and runs its waypoints through one two-way archive field.
 */
#include "engine/tween/PathComponent.h"

#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

REGISTER_COMPONENT(PathComponent);

void PathComponent::SerializeFields(Archive& a) { a.Field("points", points); }

}  // namespace engine
