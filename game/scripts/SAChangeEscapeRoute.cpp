#include "game/scripts/SAChangeEscapeRoute.h"

#include "engine/core/GameObject.h"  // the waypoints refer to marker objects
#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(SAChangeEscapeRoute);

void SAChangeEscapeRoute::SerializeFields(engine::Archive& a) { a.Field("waypoints", waypoints); }
