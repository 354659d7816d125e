#pragma once
// One gun of the rig: its model and the object of its beam (carrying a BaseLaser).
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/serial/Archive.h"

struct GunObject {
    engine::Ref<engine::GameObject> gun;
    engine::Ref<engine::GameObject> laser;

    void Serialize(engine::Archive& a) {
        a.Field("gun", gun);
        a.Field("laser", laser);
    }
};
