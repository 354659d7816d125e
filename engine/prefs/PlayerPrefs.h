#pragma once
// Unity-style static access to the game's one preference store. Until Open succeeds the
// values live in memory, so game code can always read and write them.
#include <string>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

class PlayerPrefs {
public:
    // Replaces the current store with the database at databasePath (see PreferenceStore).
    // False when it could not be made and values stay in memory.
    static bool Open(const std::string& databasePath);
    static void Close();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    // The type the key is stored with (None when absent or damaged).
    static PreferenceStore::Type TypeOf(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Durability point; each write is already atomic.
    static void Save();

    // Several writes as one: they land together or not at all (a failed write, a crash before
    // Commit, or a batch left without Commit drops them all). Nests inside another batch, whose
    // fate it then shares. The store must not be reopened while a batch is open.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // True when every write of the batch was kept (inside an outer batch: so far).
        bool Commit();

    private:
        PreferenceStore& _store;
        bool _ended = false;
    };
};

}  // namespace engine
