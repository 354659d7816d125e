#pragma once
// A route point: where to be, which way to face, and the props it fires.
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/serial/Archive.h"
#include "game/core/Triggerable.h"

struct CharacterWaypoint {
    engine::Vector3 position{0, 0, 0};
    engine::Vector3 eulerAngles{0, 0, 0};  // world, degrees
    engine::Ref<Triggerable> triggerable;
    std::vector<engine::Ref<Triggerable>> moreTriggers;
    bool waitForRotateComplete = false;
    float moveDelay = 0;

    // Fires `triggerable`, then every entry of `moreTriggers` in order (missing ones skipped).
    void Trigger() const;

    void Serialize(engine::Archive& a) {
        a.Field("position", position);
        a.Field("eulerAngles", eulerAngles);
        a.Field("triggerable", triggerable);
        a.Field("moreTriggers", moreTriggers);
        a.Field("waitForRotateComplete", waitForRotateComplete);
        a.Field("moveDelay", moveDelay);
    }
};
