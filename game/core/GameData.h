#pragma once
// Owner of the save record for the whole run: read once at boot, changed in place by the
// level flow, popups and shop, written by Save() and when the game shuts down.
#include <string>
#include <vector>

#include "GameLib/SingletonMono.h"
#include "game/core/GameDataSave.h"

class GameData : public GameLib::SingletonMono<GameData> {
public:
    // Where a stored record that could not be read is kept, so a later Save() does not
    // lose it for good.
    static constexpr const char* REJECTED_SAVE_KEY = "GameData.rejected";

    GameDataSave data;

    // Reads the record (defaults when absent or unreadable), mends a step that the level
    // catalogue does not have, then grows the unlock lists.
    void LoadData();
    void LoadGunSaveData();
    void LoadScannerData();
    void Save();
    void DeleteSave();

    static const std::string& SaveKey() { return saveKey; }

    // The main scene is never unloaded, so the manager goes only when the game shuts down.
    void OnDestroy() override;

private:
    // A saved step outside its level's steps (the catalogue shrank, or the record is damaged)
    // becomes step 0 of that level, with a warning and the stored text kept aside; the rest
    // of the progress stays. Needs the level catalogue, which boot loads first.
    void MendStep(const std::string& storedText);

    static inline const std::string saveKey = "GameData";
    bool _loaded = false;  // never write defaults over a record that was not read
};
