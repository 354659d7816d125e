#pragma once
// Typed key-value preferences in one SQLite database in WAL mode. Each write is a single
// autocommit statement, so a crash at any moment leaves the old value or the new one.
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
public:
    // Keeps values in memory only.
    PreferenceStore();
    // Opens or creates the database at databasePath, creating its folder. A file SQLite reports
    // damaged or not a database is moved aside as <file>.corrupt-<YYYYMMDD-HHMMSS> (with its
    // -wal and -shm) and a fresh store takes its place. Any other failure to open leaves the
    // file untouched and values stay in memory (logged as a warning).
    explicit PreferenceStore(const std::string& databasePath);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // False when values live in memory and are lost on close.
    bool IsPersistent() const { return _persistent; }

    enum class Type { None = 0, Int = 1, Float = 2, String = 3 };
    // The type a key is stored with; None when absent or when the stored value is damaged
    // (not what its type says: logged), which reads as absent too.
    Type TypeOf(const std::string& key);

    // A key stored with another type reads as absent, as in Unity.
    int GetInt(const std::string& key, int defaultValue = 0);
    float GetFloat(const std::string& key, float defaultValue = 0.0f);
    std::string GetString(const std::string& key, const std::string& defaultValue = "");
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Checkpoints the WAL into the database file, so values also survive a power cut.
    void Save();

private:
    struct Failure {
        int code;
        std::string message;
    };

    // Opens target and prepares every statement; on failure leaves no connection behind.
    bool Connect(const std::string& target, Failure& failure);
    void ConnectInMemory();
    void Disconnect();
    // Steps the cached read of key, leaving the row on _get; the stored type, or None.
    Type Find(const std::string& key);
    // Binds key and type to the cached write; false when there is no connection at all.
    bool BeginWrite(const std::string& key, Type type);
    void ReportFailure(const char* action, const std::string& key);

    sqlite3* _db = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    std::string _path;
    bool _persistent = false;
};

}  // namespace engine
