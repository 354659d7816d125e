/*
 * Forwards static preference calls to a single PreferenceStore held in a function-local slot. Open
 * fills the slot and Close empties it; an access while it is empty puts an in-memory store there.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {
namespace {
std::unique_ptr<PreferenceStore>& Slot() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

// The store in use; an in-memory one, with a warning, if none is open.
PreferenceStore& Current() {
    std::unique_ptr<PreferenceStore>& store = Slot();
    if (!store) {
        Log::Warning("PlayerPrefs: used before Open; preferences stay in memory and will not be saved");
        // The new store fills the slot, so the warning appears once, not per access. A later Open
        // discards its values.
        store = std::make_unique<PreferenceStore>();
    }
    return *store;
}
}  // namespace

bool PlayerPrefs::Open(const std::string& databasePath) {
    Slot().reset();  // close the old file before the new one may take its path
    Slot() = std::make_unique<PreferenceStore>(databasePath);
    // On false the slot still holds a usable store.
    return Slot()->IsPersistent();
}

void PlayerPrefs::Close() { Slot().reset(); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Current().GetInt(key, defaultValue); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Current().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Current().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Current().SetInt(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Current().SetFloat(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Current().SetString(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Current().HasKey(key); }
PreferenceStore::Type PlayerPrefs::TypeOf(const std::string& key) { return Current().TypeOf(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Current().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Current().DeleteAll(); }
void PlayerPrefs::Save() { Current().Save(); }

// Keeps a reference to the store itself, so Close, like a reopen, would leave it dangling.
PlayerPrefs::Batch::Batch() : _store(Current()) { _store.BeginBatch(); }

PlayerPrefs::Batch::~Batch() {
    // Skipped after Commit, as a second EndBatch would end an enclosing batch.
    if (!_ended) _store.EndBatch(false);
}

bool PlayerPrefs::Batch::Commit() {
    if (_ended) return false;
    // Set before EndBatch, so a failed commit also counts as ended; a repeated Commit returns
    // false.
    _ended = true;
    return _store.EndBatch(true);
}

}  // namespace engine
