#pragma once
// Ownership of one gun or scanner, at the item's index in its catalogue.
#include "engine/serial/Archive.h"

struct GunUnlockSave {
    bool isUnlocked = false;
    bool isReadyToUnlock = false;  // the unlock progress has filled; the item can be claimed
    bool isTrial = false;          // lent for one play

    void Serialize(engine::Archive& a) {
        a.Field("isUnlocked", isUnlocked);
        a.Field("isReadyToUnlock", isReadyToUnlock);
        a.Field("isTrial", isTrial);
    }
};
