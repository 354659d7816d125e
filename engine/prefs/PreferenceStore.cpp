#include "engine/prefs/PreferenceStore.h"

#include <fmt/chrono.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <limits>
#include <utility>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// The value column has no declared type, so SQLite keeps each value's own storage class.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
    " WITHOUT ROWID";

// Resets a cached statement on scope exit: an unfinished read would hold back WAL checkpoints,
// and a binding must not outlive the string it points into.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        if (!statement) return;
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

bool Run(sqlite3_stmt* statement) { return sqlite3_step(statement) == SQLITE_DONE; }

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Only SQLite's own verdict that the file is damaged or not a database moves it aside. Any
// other failure (out of descriptors, a WAL path that is a folder, a lock held elsewhere) says
// nothing about the file, which is then left exactly as it is.
bool IsCorrupt(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return true;
        default: return false;
    }
}

// Renames path, and its -wal and -shm when present, to an unused <path>.corrupt-<time> name.
// Returns that name, or "" (logged) if any of them could not be moved: SQLite would take a WAL
// left behind for the fresh database's own.
std::string MoveAside(const std::string& path) {
    const std::string stamp = fmt::format("{:%Y%m%d-%H%M%S}", fmt::localtime(std::time(nullptr)));
    std::string aside = fmt::format("{}.corrupt-{}", path, stamp);
    for (int n = 2; Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-shm"); ++n)
        aside = fmt::format("{}.corrupt-{}-{}", path, stamp, n);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string from = path + suffix;
        if (*suffix && !Exists(from)) continue;
        std::error_code ec;
        fs::rename(from, aside + suffix, ec);
        if (ec) {
            Log::Error("PlayerPrefs: cannot move {} to {}: {}", from, aside + suffix, ec.message());
            return "";
        }
    }
    return aside;
}

}  // namespace

PreferenceStore::PreferenceStore() : _path(":memory:") { ConnectInMemory(); }

PreferenceStore::PreferenceStore(const std::string& databasePath) : _path(databasePath) {
    Failure failure{SQLITE_OK, ""};
    std::error_code ec;
    const fs::path folder = fs::path(databasePath).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        failure = {SQLITE_CANTOPEN, fmt::format("cannot create folder {}: {}", folder.string(), ec.message())};
    } else if (!Connect(databasePath, failure) && IsCorrupt(failure.code)) {
        const std::string aside = MoveAside(databasePath);
        if (!aside.empty()) {
            Log::Error("PlayerPrefs: {} is unreadable ({}); moved it to {} and started a fresh store",
                       databasePath, failure.message, aside);
            Connect(databasePath, failure);
        }
    }
    _persistent = _db != nullptr;
    if (_persistent) return;
    Log::Warning("PlayerPrefs: cannot open {} ({}); the file is left untouched, preferences stay in memory "
                 "and will not be saved",
                 databasePath, failure.message);
    _path = ":memory:";
    ConnectInMemory();
}

PreferenceStore::~PreferenceStore() { Disconnect(); }

bool PreferenceStore::Connect(const std::string& target, Failure& failure) {
    auto fail = [&](int code, std::string message) {
        // Leave a file we cannot use as we found it: closing would checkpoint its WAL into it
        // and delete the WAL.
        if (_db) sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        failure = {code, std::move(message)};
        Disconnect();
        return false;
    };
    auto sqliteFail = [&](int code) { return fail(code, _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code)); };
    int code = sqlite3_open_v2(target.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               nullptr);
    if (code != SQLITE_OK) return sqliteFail(code);
    // The game is the file's only user: holding the lock keeps the WAL index in memory and
    // saves two file-lock calls per statement (reads get four times faster), and a second
    // instance of the game is refused instead of sharing the file. NORMAL is enough in WAL
    // mode: a commit survives a crash of the game, and Save syncs for power cuts. The first
    // read of a file that is not a database fails here.
    code = sqlite3_exec(_db, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL",
                        nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return sqliteFail(code);

    sqlite3_stmt* check = nullptr;
    code = sqlite3_prepare_v2(_db, "PRAGMA quick_check(1)", -1, &check, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(check);
    std::string verdict = code == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
    sqlite3_finalize(check);
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // keep the log entry on one line
    if (code != SQLITE_ROW) return sqliteFail(code);
    if (verdict != "ok") return fail(SQLITE_CORRUPT, verdict);

    code = sqlite3_exec(_db, SCHEMA, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return sqliteFail(code);
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {"SELECT type, value FROM prefs WHERE key = ?1", &_get},
        {"INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", &_set},
        {"DELETE FROM prefs WHERE key = ?1", &_delete},
        {"DELETE FROM prefs", &_deleteAll},
    };
    for (const auto& [sql, statement] : statements) {
        code = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (code != SQLITE_OK) return sqliteFail(code);
    }
    return true;
}

void PreferenceStore::ConnectInMemory() {
    Failure failure{SQLITE_OK, ""};
    if (!Connect(":memory:", failure))
        Log::Error("PlayerPrefs: cannot even keep preferences in memory ({}); every read gives its default",
                   failure.message);
}

void PreferenceStore::Disconnect() {
    for (sqlite3_stmt** statement : {&_get, &_set, &_delete, &_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    // The last connection to close checkpoints the WAL and removes it.
    sqlite3_close(_db);
    _db = nullptr;
}

PreferenceStore::Type PreferenceStore::Find(const std::string& key) {
    if (!_get) return Type::None;
    sqlite3_bind_text(_get, 1, key.data(), int(key.size()), SQLITE_STATIC);
    const int code = sqlite3_step(_get);
    if (code != SQLITE_ROW) {
        if (code != SQLITE_DONE) ReportFailure("read", key);
        return Type::None;
    }
    // The row must hold what its type says (the file may have been damaged or written by
    // something else): an integer in int range, a real (or NULL for NaN), a text.
    const int stored = sqlite3_column_type(_get, 1);
    switch (Type(sqlite3_column_int64(_get, 0))) {
        case Type::Int: {
            const sqlite3_int64 v = sqlite3_column_int64(_get, 1);
            if (stored == SQLITE_INTEGER && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return Type::Int;
            break;
        }
        case Type::Float:
            if (stored == SQLITE_FLOAT || stored == SQLITE_NULL) return Type::Float;
            break;
        case Type::String:
            if (stored == SQLITE_TEXT) return Type::String;
            break;
        default: break;
    }
    Log::Error("PlayerPrefs: '{}' in {} holds a damaged value; it reads as absent", key, _path);
    return Type::None;
}

PreferenceStore::Type PreferenceStore::TypeOf(const std::string& key) {
    ResetOnExit reset{_get};
    return Find(key);
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
    ResetOnExit reset{_get};
    return Find(key) == Type::Int ? int(sqlite3_column_int64(_get, 1)) : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) {
    ResetOnExit reset{_get};
    if (Find(key) != Type::Float) return defaultValue;
    // SQLite stores a NaN as NULL.
    if (sqlite3_column_type(_get, 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return float(sqlite3_column_double(_get, 1));
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    ResetOnExit reset{_get};
    if (Find(key) != Type::String) return defaultValue;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_get, 1));
    if (!text) return defaultValue;  // out of memory
    return std::string(text, size_t(sqlite3_column_bytes(_get, 1)));
}

bool PreferenceStore::BatchRefuses(const std::string& key) {
    if (!_batchFailed) return false;
    Log::Warning("PlayerPrefs: '{}' is not written: an earlier write of its batch failed", key);
    return true;
}

bool PreferenceStore::BeginWrite(const std::string& key, Type type) {
    if (!_set || BatchRefuses(key)) return false;
    sqlite3_bind_text(_set, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(_set, 2, int(type));
    return true;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    ResetOnExit reset{_set};
    if (!BeginWrite(key, Type::Int)) return;
    sqlite3_bind_int(_set, 3, value);
    if (!Run(_set)) ReportFailure("write", key);
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    ResetOnExit reset{_set};
    if (!BeginWrite(key, Type::Float)) return;
    sqlite3_bind_double(_set, 3, value);
    if (!Run(_set)) ReportFailure("write", key);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    ResetOnExit reset{_set};
    if (!BeginWrite(key, Type::String)) return;
    sqlite3_bind_text(_set, 3, value.data(), int(value.size()), SQLITE_STATIC);
    if (!Run(_set)) ReportFailure("write", key);
}

bool PreferenceStore::HasKey(const std::string& key) {
    ResetOnExit reset{_get};
    return Find(key) != Type::None;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (!_delete || BatchRefuses(key)) return;
    ResetOnExit reset{_delete};
    sqlite3_bind_text(_delete, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (!Run(_delete)) ReportFailure("delete", key);
}

void PreferenceStore::DeleteAll() {
    if (!_deleteAll || BatchRefuses("*")) return;
    ResetOnExit reset{_deleteAll};
    if (Run(_deleteAll)) return;
    Log::Error("PlayerPrefs: cannot delete all keys in {}: {}", _path, sqlite3_errmsg(_db));
    if (InBatch()) _batchFailed = true;
}

void PreferenceStore::Save() {
    if (!_persistent) return;
    if (InBatch()) {
        _saveAfterBatch = true;
        return;
    }
    if (sqlite3_exec(_db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) != SQLITE_OK)
        Log::Error("PlayerPrefs: cannot checkpoint {}: {}", _path, sqlite3_errmsg(_db));
}

void PreferenceStore::ReportFailure(const char* action, const std::string& key) {
    Log::Error("PlayerPrefs: cannot {} '{}' in {}: {}", action, key, _path, sqlite3_errmsg(_db));
    if (InBatch()) _batchFailed = true;
}

bool PreferenceStore::Exec(const char* sql) {
    if (_db && sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Log::Error("PlayerPrefs: {} failed in {}: {}", sql, _path, _db ? sqlite3_errmsg(_db) : "no connection");
    return false;
}

void PreferenceStore::BeginBatch() {
    // IMMEDIATE takes the write lock now, so the commit cannot be refused for a busy file.
    if (_batchDepth++ == 0 && !Exec("BEGIN IMMEDIATE")) _batchFailed = true;
}

bool PreferenceStore::EndBatch(bool commit) {
    if (_batchDepth == 0) {
        Log::Error("PlayerPrefs: a batch ended that was never begun");
        return false;
    }
    if (!commit) _batchFailed = true;
    if (--_batchDepth > 0) return !_batchFailed;
    bool kept = false;
    // Some failures (a full disk, an I/O error) end the transaction on their own.
    const bool open = _db && !sqlite3_get_autocommit(_db);
    if (!_batchFailed) kept = open && Exec("COMMIT");
    if (!kept && open && _db && !sqlite3_get_autocommit(_db)) Exec("ROLLBACK");
    if (!kept && commit) Log::Error("PlayerPrefs: a batch of writes in {} was dropped whole", _path);
    _batchFailed = false;
    if (std::exchange(_saveAfterBatch, false)) Save();
    return kept;
}

}  // namespace engine
