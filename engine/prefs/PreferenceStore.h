#pragma once
// Typed key-value preferences in one SQLite database in WAL mode. Each write is a single
// autocommit statement, so a crash at any moment leaves the old value or the new one; a batch
// makes several writes one transaction, so they land together or not at all.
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
    // Checkpoints the WAL into the database file, so values also survive a power cut. Inside a
    // batch it waits for the batch's end.
    void Save();

    // Writes between BeginBatch and EndBatch are one transaction. Once a write of the batch
    // fails, its later writes are skipped and the whole batch is dropped at its end. Batches
    // nest: the outermost one commits. Reads inside a batch see its writes.
    void BeginBatch();
    // Ends the innermost batch, keeping its writes when `commit`, else dropping the whole
    // outermost one. True when nothing of it failed (for an inner batch: so far).
    bool EndBatch(bool commit);
    bool InBatch() const { return _batchDepth > 0; }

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
    // Binds key and type to the cached write; false when there is no connection at all, or
    // when the batch it belongs to has already failed.
    bool BeginWrite(const std::string& key, Type type);
    bool BatchRefuses(const std::string& key);
    bool Exec(const char* sql);
    void ReportFailure(const char* action, const std::string& key);

    sqlite3* _db = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    std::string _path;
    bool _persistent = false;
    int _batchDepth = 0;
    bool _batchFailed = false;
    bool _saveAfterBatch = false;
};

}  // namespace engine
