/*
 * Moves the save record between the preference store and memory. LoadData starts from defaults,
 * parses the stored text, checks the saved step against the level catalogue and then fits both
 * unlock lists to their catalogues. Save writes the whole record back as JSON, and shutdown does
 * the same once a load or save has happened.
 */
#include "game/core/GameData.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/ConfigGuns.h"
#include "game/core/ConfigManager.h"
#include "game/core/ConfigScanners.h"

REGISTER_COMPONENT(GameData);

namespace {
// Grows `saves` to one record per catalogue item (never shrinks it); the first item is
// always owned.
void FitUnlockSaves(std::vector<GunUnlockSave>& saves, const std::vector<ConfigGun>* catalogue, const char* what) {
    // Without a catalogue the size is unknown, so the list keeps its length; a non-empty one still
    // gets its first item owned below.
    if (!catalogue) {
        engine::Log::Error("GameData: no {} catalogue; the {} unlock records are left as stored", what, what);
    } else if (saves.size() < catalogue->size()) {
        // With 2 stored records and 5 items, records 0 and 1 stay and 2 to 4 are added locked.
        saves.resize(catalogue->size());
    }
    if (!saves.empty()) saves[0].isUnlocked = true;
}
}  // namespace

void GameData::LoadData() {
    using Type = engine::PreferenceStore::Type;
    // Resetting first means every path that reads nothing ends with defaults, also on a second
    // call.
    data = GameDataSave{};
    // A record the reader rejects (malformed, mistyped, a number out of its field's range, or
    // stored as a number instead of text) is kept aside, so the quit save's defaults do not
    // lose it for good.
    auto reject = [](const std::string& text, const std::string& why) {
        engine::Log::Error("GameData: the stored save cannot be read ({}); starting from defaults, the text is kept "
                           "under '{}'",
                           why, REJECTED_SAVE_KEY);
        // There is one slot, so a later rejection replaces the text kept earlier.
        engine::PlayerPrefs::SetString(REJECTED_SAVE_KEY, text);
    };
    // The stored type is checked first so that a number can be turned into text and kept, rather
    // than being taken for a missing record.
    switch (engine::PlayerPrefs::TypeOf(saveKey)) {
        case Type::None: break;
        case Type::Int:
            reject(std::to_string(engine::PlayerPrefs::GetInt(saveKey)), "stored as an integer, not JSON text");
            break;
        case Type::Float:
            reject(fmt::format("{}", engine::PlayerPrefs::GetFloat(saveKey)), "stored as a float, not JSON text");
            break;
        case Type::String: {
            std::string text = engine::PlayerPrefs::GetString(saveKey);
            // Empty text counts as no record: defaults stay and nothing is reported.
            if (text.empty()) break;
            // Parsed into a separate record, so a failure halfway cannot leave `data` partly
            // filled.
            GameDataSave read;
            if (std::optional<std::string> error = engine::FromJson(text, read, "preference '" + saveKey + "'")) {
                reject(text, *error);
            } else {
                data = std::move(read);
                // Must follow the move, because it checks the level and step now in `data`.
                MendStep(text);
            }
            break;
        }
    }
    // Set after a rejection too; the shutdown save may then write defaults, since the rejected
    // text has its own key.
    _loaded = true;
    LoadGunSaveData();
    LoadScannerData();
}

void GameData::MendStep(const std::string& storedText) {
    LevelList* catalogue = ConfigManager::levelList.Get();
    const LevelListItem* level = catalogue ? catalogue->LevelAt(data.currentLevel) : nullptr;
    if (!level || level->steps.empty()) return;  // nothing to mend against
    int steps = int(level->steps.size());
    // With 3 steps the valid values are 0 to 2, so a saved 3 or -1 goes on to be reset.
    if (data.currentStep >= 0 && data.currentStep < steps) return;
    engine::Log::Warning("GameData: the saved step {} is not one of the {} steps of level {}; playing its step 0, the "
                         "stored text is kept under '{}'",
                         data.currentStep, steps, data.currentLevel, REJECTED_SAVE_KEY);
    engine::PlayerPrefs::SetString(REJECTED_SAVE_KEY, storedText);
    data.currentStep = 0;
}

void GameData::LoadGunSaveData() {
    ConfigGuns* guns = ConfigGuns::E();
    FitUnlockSaves(data.gunUnlockSaves, guns ? &guns->guns : nullptr, "gun");
}

void GameData::LoadScannerData() {
    ConfigScanners* scanners = ConfigScanners::E();
    FitUnlockSaves(data.scannerUnlockSaves, scanners ? &scanners->guns : nullptr, "scanner");
}

void GameData::Save() {
    engine::PlayerPrefs::SetString(saveKey, engine::ToJson(data));
    // A record written here came from memory, so the shutdown save may overwrite it even if
    // LoadData never ran.
    _loaded = true;
}

void GameData::DeleteSave() { engine::PlayerPrefs::DeleteKey(saveKey); }

void GameData::OnDestroy() {
    if (_loaded) Save();
}
