/*
 * Fires a route point's props in one call, without waiting between them.
 */
#include "game/core/CharacterWaypoint.h"

void CharacterWaypoint::Trigger() const {
    if (Triggerable* t = triggerable.Get()) t->Trigger();
    for (const auto& more : moreTriggers)
        if (Triggerable* t = more.Get()) t->Trigger();
}
