// Preference rows as a damaged or foreign database may hold them: any key, any type code, any
// storage class. The store must read each as its value or as absent, never misread or crash.
//
// Input: rows of [key length][key][type code][storage class][value length][value], each a byte
// where a length or code is; storage 0 integer (8 bytes), 1 real (8 bytes), 2 text, 3 blob, 4 null.
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace {
struct Reader {
    const uint8_t* data;
    size_t size;
    bool Byte(uint8_t& b) {
        if (!size) return false;
        b = *data++;
        --size;
        return true;
    }
    std::string Bytes(size_t n) {
        n = std::min(n, size);
        std::string s(reinterpret_cast<const char*>(data), n);
        data += n;
        size -= n;
        return s;
    }
};

std::string& Folder() {
    static std::string folder;
    return folder;
}

std::string DatabasePath() {
    static const std::string path = [] {
        // In memory where the system offers it: the store syncs, and a disk would set the pace.
        std::string dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm/fuzz-prefs-XXXXXX" : "/tmp/fuzz-prefs-XXXXXX";
        if (!mkdtemp(dir.data())) std::abort();
        Folder() = dir;
        std::atexit([] { std::filesystem::remove_all(Folder()); });
        return dir + "/prefs.db";
    }();
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleLevel(engine::LogLevel(int(engine::LogLevel::Error) + 1));
        return true;
    }();
    (void)quiet;
    const std::string path = DatabasePath();
    std::remove(path.c_str());
    { engine::PreferenceStore schema(path); }  // the store's own table

    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    Reader in{data, size};
    std::vector<std::string> keys;
    uint8_t keyLength, type, storage, valueLength;
    while (in.Byte(keyLength) && keys.size() < 64) {
        std::string key = in.Bytes(keyLength);
        if (!in.Byte(type) || !in.Byte(storage) || !in.Byte(valueLength)) break;
        std::string value = in.Bytes(valueLength);
        sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, int8_t(type));  // small codes, negative ones too
        int64_t number = 0;
        std::memcpy(&number, value.data(), std::min(value.size(), sizeof number));
        double real = 0;
        std::memcpy(&real, value.data(), std::min(value.size(), sizeof real));
        switch (storage % 5) {
            case 0: sqlite3_bind_int64(insert, 3, number); break;
            case 1: sqlite3_bind_double(insert, 3, real); break;
            case 2: sqlite3_bind_text(insert, 3, value.data(), int(value.size()), SQLITE_TRANSIENT); break;
            case 3: sqlite3_bind_blob(insert, 3, value.data(), int(value.size()), SQLITE_TRANSIENT); break;
            default: sqlite3_bind_null(insert, 3); break;
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
        keys.push_back(std::move(key));
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);

    engine::PreferenceStore store(path);
    using Type = engine::PreferenceStore::Type;
    for (const std::string& key : keys) {
        const Type type = store.TypeOf(key);
        // A key reads as the type it reports and as the default under every other.
        const bool isInt = store.GetInt(key, -7) != -7 || store.GetInt(key, -8) != -8;
        const float f = store.GetFloat(key, -7.0f);
        const bool isFloat = std::isnan(f) || f != -7.0f || store.GetFloat(key, -8.0f) != -8.0f;
        const bool isString = store.GetString(key, "\x01") != "\x01" || store.GetString(key, "\x02") != "\x02";
        if (isInt != (type == Type::Int) || isFloat != (type == Type::Float) || isString != (type == Type::String))
            std::abort();
        if (store.HasKey(key) != (type != Type::None)) std::abort();
    }
    return 0;
}
