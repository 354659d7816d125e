#pragma once
// The player's persistent progress and equipment; its JSON keys are the field names, in order.
#include <vector>

#include "engine/serial/Archive.h"
#include "game/core/GunUnlockSave.h"

struct GameDataSave {
    int currentLevel = 0;  // only grows; the catalogue is indexed by it modulo its size
    int currentStep = 0;
    int currentLevelBonus = 0;
    int currentGunIndex = 0;
    int currentScannerIndex = 0;
    int oldGunIndex = 0;   // the last owned gun equipped (a trial gun falls back to it)
    int oldScanIndex = 0;
    std::vector<GunUnlockSave> gunUnlockSaves;
    std::vector<GunUnlockSave> scannerUnlockSaves;
    bool isRated = false;

    void Serialize(engine::Archive& a) {
        a.Field("currentLevel", currentLevel);
        a.Field("currentStep", currentStep);
        a.Field("currentLevelBonus", currentLevelBonus);
        a.Field("currentGunIndex", currentGunIndex);
        a.Field("currentScannerIndex", currentScannerIndex);
        a.Field("oldGunIndex", oldGunIndex);
        a.Field("oldScanIndex", oldScanIndex);
        a.Field("gunUnlockSaves", gunUnlockSaves);
        a.Field("scannerUnlockSaves", scannerUnlockSaves);
        a.Field("isRated", isRated);
    }
};
