/*
 * Only registers the component, which has no fields of its own.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/serial/TypeRegistry.h"

namespace engine {

REGISTER_COMPONENT(RectMask2D);

}  // namespace engine
