/*
 * Checks that saved preferences keep their exact value and type through reopening, file damage,
 * failed opens and killed writers. The tests work either through the static PlayerPrefs, which
 * holds one current store, or through PreferenceStore objects that each open a path of their own.
 * A file held by one store cannot be opened by another, so stores are closed or scoped before the
 * next one opens the same path. The fixture gives each test its own temporary folder. Several
 * tests step beneath the store, with raw bytes, plain SQLite calls or a forked child, to create
 * states its own interface cannot.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exact. A file that is missing gives an empty string and no error, so
// callers who care must test for existence themselves.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and a later
// open sees all the bytes.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A linear congruential generator whose unsigned arithmetic wraps at 32 bits. The same seed gives
// the same bytes on each run, so a failure can be repeated.
std::string NoiseBytes(size_t length, uint32_t seed) {
    std::string bytes(length, '\0');
    for (char& c : bytes) {
        seed = seed * 1664525u + 1013904223u;
        // Takes the top byte, because the low bits of such a generator repeat after very short
        // cycles.
        c = char(seed >> 24);
    }
    return bytes;
}

// prefs.db.corrupt-YYYYMMDD-HHMMSS
bool IsAsideName(const std::string& name) {
    const std::string prefix = "prefs.db.corrupt-";
    // The 15 characters are 8 digits, a dash and 6 digits. A write-ahead log moved aside as well
    // has \"-wal\" on the end, so it fails the length test and is not counted as a second
    // database.
    if (name.size() != prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0) return false;
    // The dash must sit 8 places after the prefix and all other places must be digits. The cast is
    // needed because isdigit is undefined for negative char values.
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (i == prefix.size() + 8 ? name[i] != '-' : !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// Gives each test an empty folder and a closed PlayerPrefs, so that no test sees files or values
// of another.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and the
        // pattern holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "playerprefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        // PlayerPrefs is static, so a store left open by earlier code in this process would
        // otherwise carry over.
        PlayerPrefs::Close();
    }
    void TearDown() override {
        // Closing comes first, so that the store has let go of its files before the folder is
        // deleted.
        PlayerPrefs::Close();
        fs::remove_all(_dir);
    }
    std::string PathIn(const fs::path& relative) const { return (_dir / relative).string(); }

    fs::path _dir;
};

// Writes values at the edges of each type, reopens the file and reads them back. The closing check
// on the log also demands that creating and reopening a sound file is silent.
TEST_F(PlayerPrefsTest, EachTypeSurvivesReopenExactly) {
    const std::vector<int> ints = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    // The explicit length of 8 keeps the zero byte and what follows it; built from the literal
    // alone, the string would end after \"nul\".
    const std::vector<std::string> strings = {"", "it's \"quoted\"", "Grüße ☃ 🎮", std::string("nul\0byte", 8),
                                              std::string(100'000, 'x')};
    const std::string path = PathIn("saves/slot 1/prefs.db");  // the folders do not exist yet

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(path));
    for (size_t i = 0; i < ints.size(); ++i) PlayerPrefs::SetInt(fmt::format("int{}", i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) PlayerPrefs::SetFloat(fmt::format("float{}", i), floats[i]);
    for (size_t i = 0; i < strings.size(); ++i) PlayerPrefs::SetString(fmt::format("string{}", i), strings[i]);
    // Closing and opening again makes the reads below come from the file and not from anything
    // held in memory.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(path));

    // The default is a number that is not in the list, so a lost key cannot pass for a stored
    // value.
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(PlayerPrefs::GetInt(fmt::format("int{}", i), 12345), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) {
        const float read = PlayerPrefs::GetFloat(fmt::format("float{}", i), 12345.0f);
        // NaN never equals itself, so it gets its own check. The others are compared by their
        // bits, because == would accept 0.0 where -0.0 was stored.
        if (std::isnan(floats[i]))
            EXPECT_TRUE(std::isnan(read));
        else
            EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(floats[i])) << floats[i];
    }
    for (size_t i = 0; i < strings.size(); ++i)
        EXPECT_TRUE(PlayerPrefs::GetString(fmt::format("string{}", i), "default") == strings[i]) << "string " << i;
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PlayerPrefsTest, KeysAreExactArbitraryText) {
    const std::string injection = "'); DROP TABLE prefs; --";
    // Several keys differ just by case, by a trailing space or by what follows a zero byte, so
    // trimming, case folding or C-string handling would make them collide.
    const std::vector<std::string> keys = {"",   "a",    "A",          "a ", std::string("a\0b", 3), "it's",
                                           "\"double\"", injection, "ключ", "🎮/slot 1", "%_*"};
    const std::string path = PathIn("prefs.db");
    {
        PreferenceStore store(path);
        // Each key stores its own index, so merged keys show up: if \"a\" and \"A\" shared a row,
        // reading \"a\" would give 2 and not 1.
        for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], int(i));
    }
    PreferenceStore store(path);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.GetInt(keys[i], -1), int(i)) << "key " << i;
    // The key reads as SQL, so removing it must take out that one row and leave the table and its
    // neighbours alone.
    store.DeleteKey(injection);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.HasKey(keys[i]), keys[i] != injection) << "key " << i;
}

TEST_F(PlayerPrefsTest, OtherTypeOrAbsentKeyGivesTheDefault) {
    PreferenceStore store(PathIn("prefs.db"));
    // All three values are some form of 7, so a read that converted between types would return 7
    // where the default is expected.
    store.SetInt("int", 7);
    store.SetFloat("float", 7.0f);
    store.SetString("string", "7");

    EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("int", "d"), "d");
    EXPECT_EQ(store.GetInt("float", -1), -1);
    EXPECT_EQ(store.GetString("float", "d"), "d");
    EXPECT_EQ(store.GetInt("string", -1), -1);
    EXPECT_EQ(store.GetFloat("string", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("absent", 42), 42);
    EXPECT_EQ(store.GetFloat("absent"), 0.0f);
    EXPECT_EQ(store.GetString("absent"), "");

    // A later write of another type replaces the type too.
    store.SetString("int", "text now");
    EXPECT_EQ(store.GetInt("int", -1), -1);
    EXPECT_EQ(store.GetString("int"), "text now");
}

TEST_F(PlayerPrefsTest, RowsThatDoNotHoldWhatTheirTypeSaysReadAsAbsent) {
    const std::string path = PathIn("prefs.db");
    // This temporary store creates the table and is destroyed at the end of the statement, which
    // frees the file for the direct SQLite connection below.
    PreferenceStore(path).SetInt("good", 3);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The type column uses 1 for int, 2 for float and 3 for string. 1099511627776 is 2 to the
    // power 40, too wide for an int; the next three rows hold a value that is not of their type,
    // and 9 and 0 are not types at all.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES ('wide', 1, 1099511627776), ('textInt', 1, 'abc'),"
                           " ('textFloat', 2, 'abc'), ('blobString', 3, x'00ff'), ('oddType', 9, 'x'),"
                           " ('nullType', 0, 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    PreferenceStore store(path);
    EXPECT_EQ(store.GetInt("good"), 3);
    for (const char* key : {"wide", "textInt", "textFloat", "blobString", "oddType", "nullType"}) {
        SCOPED_TRACE(key);
        // A new capture for each key, so each damaged row has to be reported on its own account.
        LogCapture log;
        EXPECT_EQ(store.TypeOf(key), PreferenceStore::Type::None);
        EXPECT_EQ(store.GetInt(key, -1), -1);
        EXPECT_EQ(store.GetFloat(key, -1.0f), -1.0f);
        EXPECT_EQ(store.GetString(key, "d"), "d");
        EXPECT_TRUE(log.Contains("holds a damaged value"));
    }
    store.SetInt("wide", 5);  // a write mends it
    EXPECT_EQ(store.GetInt("wide"), 5);
}

TEST_F(PlayerPrefsTest, DeletesReachTheFile) {
    const std::string path = PathIn("prefs.db");
    {
        PreferenceStore store(path);
        EXPECT_FALSE(store.HasKey("a"));
        store.SetInt("a", 1);
        store.SetFloat("b", 2.0f);
        store.SetString("c", "3");
        store.DeleteKey("a");
        // Deleting a key that does not exist must do nothing and leave the other keys in place.
        store.DeleteKey("missing");
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("a", -1), -1);
        EXPECT_TRUE(store.HasKey("b"));
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_FALSE(store.HasKey("c"));
        // Written after DeleteAll to show that the store can still be used, and that clearing it
        // does not also swallow later writes.
        store.SetInt("after", 5);
    }
    PreferenceStore store(path);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("after"), 5);
}

TEST_F(PlayerPrefsTest, SaveMovesTheWalIntoTheDatabaseFile) {
    const std::string path = PathIn("prefs.db");
    PreferenceStore store(path);
    store.SetString("name", "Ada");
    // In write-ahead mode a new value goes to the side file first, so until a checkpoint the main
    // file alone may lack it.
    EXPECT_TRUE(fs::exists(path + "-wal"));
    // The store stays open through the rest of the test on purpose: closing the last connection
    // makes SQLite checkpoint too, which would hide a Save that did nothing.
    store.Save();

    // A copy of the main file alone, without the WAL, already holds the value.
    fs::copy_file(path, PathIn("copy.db"));
    // SQLite finds a log by the database's name, so under this new name the copy cannot borrow the
    // original's log.
    PreferenceStore copy(PathIn("copy.db"));
    EXPECT_EQ(copy.GetString("name"), "Ada");
}

TEST_F(PlayerPrefsTest, UnreadableFileIsMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        // Called with a path in a new, empty folder; it must leave a damaged file there and no
        // store open on it.
        std::function<void(const std::string& path)> damage;
    };
    // The first case is noise from the first byte on, with a log beside it. The second passes a
    // look at the header, so the damage shows only when later pages are read.
    const Case cases[] = {
        {"garbage with a stale wal",
         [](const std::string& path) {
             WriteFile(path, NoiseBytes(10'000, 1));
             WriteFile(path + "-wal", NoiseBytes(3'000, 2));
         }},
        {"real database with damaged pages",
         [](const std::string& path) {
             {
                 PreferenceStore store(path);
                 // About 200,000 bytes of values, which spreads the data over many pages past the
                 // first.
                 for (int i = 0; i < 200; ++i) store.SetString(fmt::format("k{}", i), std::string(1000, 'v'));
             }
             // Read only after the scope above has closed the store, so that the values have moved
             // from the log into the main file.
             std::string bytes = ReadFile(path);
             ASSERT_GT(bytes.size(), 8192u);
             // The noise covers everything after the first 4096 bytes and replaces just as many,
             // so the file keeps its size.
             const std::string noise = NoiseBytes(bytes.size() - 4096, 3);
             bytes.replace(4096, noise.size(), noise);  // keep the header page, so it still looks like SQLite
             WriteFile(path, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = _dir / c.name;
        fs::create_directories(dir);
        const std::string path = (dir / "prefs.db").string();
        c.damage(path);
        // These copies are taken before Open, which moves the files. hadWal is kept apart because
        // a missing log and an empty one both read as an empty string.
        const std::string damaged = ReadFile(path);
        const bool hadWal = fs::exists(path + "-wal");
        const std::string wal = ReadFile(path + "-wal");

        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(path));
        std::vector<std::string> aside;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            if (IsAsideName(entry.path().filename().string()))
                aside.push_back(entry.path().string());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadFile(aside[0]) == damaged);  // nothing is lost
        if (hadWal) {
            // The log has to move under the matching name, since SQLite pairs a database with its
            // log by name and the log may hold writes that the main file lacks.
            EXPECT_TRUE(ReadFile(aside[0] + "-wal") == wal);
        }
        // Replacing a damaged file is one error and no warning; a file that merely cannot be
        // opened is the reverse, as the test after this one checks.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        EXPECT_TRUE(log.Contains(path));
        EXPECT_TRUE(log.Contains(aside[0]));

        // The fresh store starts empty and keeps what is written to it.
        EXPECT_FALSE(PlayerPrefs::HasKey("k0"));
        PlayerPrefs::SetInt("fresh", 1);
        PlayerPrefs::Close();
        // Drops the messages about the damage, so that the reopening below is judged by itself and
        // has to be silent.
        log.Clear();
        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
        EXPECT_TRUE(log.Lines().empty());
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, WithoutAFileValuesLiveInMemoryAfterOneWarning) {
    {
        LogCapture log;
        // No file has been opened, as SetUp left PlayerPrefs closed. Four calls follow and must
        // share a single warning.
        PlayerPrefs::SetInt("a", 1);
        PlayerPrefs::SetString("b", "x");
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
        EXPECT_EQ(PlayerPrefs::GetString("b"), "x");
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }

    // Sets up four paths that cannot be opened though nothing is corrupt: a folder in place of the
    // database, a plain file in place of its parent folder, a database held by another store, and
    // one whose log name is taken.
    fs::create_directory(_dir / "folder.db");
    WriteFile(_dir / "file", "not a folder");
    PreferenceStore holder(PathIn("held.db"));  // as if another instance of the game had it open
    holder.SetInt("kept", 7);
    {
        // The scope closes this store, so its own log is out of the way before a folder takes that
        // name.
        PreferenceStore sound(PathIn("sound.db"));  // a sound database whose WAL cannot be made
        sound.SetInt("kept", 8);
    }
    fs::create_directory(_dir / "sound.db-wal");
    const std::string soundBytes = ReadFile(_dir / "sound.db");
    for (const std::string& path : {PathIn("folder.db"), PathIn("file/prefs.db"), PathIn("held.db"), PathIn("sound.db")}) {
        SCOPED_TRACE(path);
        LogCapture log;
        // A failed Open returns false, yet the calls after it still work from memory, so a game
        // can go on without saving.
        EXPECT_FALSE(PlayerPrefs::Open(path));
        PlayerPrefs::SetFloat("f", 0.5f);
        EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.5f);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_TRUE(log.Contains(path));
        EXPECT_TRUE(log.Contains("left untouched"));
    }
    // None of them is moved aside or touched.
    EXPECT_TRUE(ReadFile(_dir / "sound.db") == soundBytes);
    // With the blocking folder gone the same file opens and gives its old value, which shows that
    // the cause lay outside the database.
    fs::remove(_dir / "sound.db-wal");
    EXPECT_EQ(PreferenceStore(PathIn("sound.db")).GetInt("kept"), 8);
    EXPECT_TRUE(fs::is_directory(_dir / "folder.db"));
    EXPECT_EQ(ReadFile(_dir / "file"), "not a folder");
    EXPECT_EQ(holder.GetInt("kept"), 7);
    for (const fs::directory_entry& entry : fs::directory_iterator(_dir))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

// "<counter>:<length>:" then letters derived from the counter, 2-20 KB in all, so a reader
// can rebuild the exact value from its first field.
std::string CrashValue(int64_t counter) {
    // The length runs from 2,000 to 19,999 and jumps from one counter to the next: counter 0 gives
    // 2,000 and counter 3 gives 2,000 + 23,757 % 18,000 = 7,757. Overwriting a key therefore
    // usually changes the size of its row.
    const size_t length = 2'000 + size_t(counter * 7'919 % 18'000);
    std::string value = fmt::format("{}:{}:", counter, length);
    // The added 1 matters for counter 0: the shift and xor steps below turn a zero state into zero
    // for ever, and each letter would be the same.
    uint64_t state = uint64_t(counter) * 0x9E3779B97F4A7C15ull + 1;
    while (value.size() < length) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        value += char('a' + state % 26);
    }
    return value;
}

// Kills a writing child with SIGKILL, which it cannot catch, and checks two things in what is
// left: each value is whole, and each write that had returned is present.
TEST_F(PlayerPrefsTest, KilledWriterLeavesEveryValueWholeAndEveryFinishedWrite) {
    constexpr int KEYS = 50;
    const std::string path = PathIn("prefs.db");
    // The child publishes the counter of its last finished write here.
    void* shared = mmap(nullptr, sizeof(std::atomic<int64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    // The memory is shared between the processes; an ordinary variable would be copied by fork and
    // the parent would never see the child's updates.
    auto* finished = new (shared) std::atomic<int64_t>(-1);

    // Each round kills the writer at a different moment, reusing the file it left.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Each round counts from its own billion, so values of different rounds cannot be
        // confused. The start is a multiple of 50, so each round begins again at k0.
        const int64_t first = int64_t(round) * 1'000'000'000;
        // One below the first counter means that nothing in this round has been written yet.
        finished->store(first - 1);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child's loop has no end, so the kernel is asked to kill it if the parent dies
            // first.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            PreferenceStore store(path);
            for (int64_t i = first;; ++i) {
                store.SetString(fmt::format("k{}", i % KEYS), CrashValue(i));
                // Published only after SetString has returned, so the counter may lag behind the
                // file by one write but never claims one that was not finished.
                finished->store(i);
            }
        }
        // Start the clock once every key has been written, then kill mid-stream.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Waits until the counter reaches first + 49, when all 50 keys have been written in this
        // round. The deadline turns a stuck child into a failed check below and not a hang.
        while (finished->load() < first + KEYS - 1 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The extra delay is 100, 137 and 174 ms in the three rounds, so the kill lands at
        // different points in the stream of writes.
        std::this_thread::sleep_for(std::chrono::milliseconds(100 + 37 * round));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that its hold on the file has ended before the
        // parent opens it.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const int64_t last = finished->load();
        ASSERT_GE(last, first + KEYS - 1) << "the writer never got going";

        LogCapture log;
        // Opening has to recover from whatever the kill left. This store closes at the end of the
        // round, before the next child opens the same path.
        PreferenceStore store(path);
        EXPECT_TRUE(store.IsPersistent());
        for (int k = 0; k < KEYS; ++k) {
            const std::string value = store.GetString(fmt::format("k{}", k));
            // The leading number is enough to rebuild the whole expected value. A missing key
            // reads as empty and parses as 0, and then fails the comparison, since the value for
            // counter 0 is not empty.
            const int64_t counter = std::strtoll(value.c_str(), nullptr, 10);
            ASSERT_TRUE(value == CrashValue(counter)) << "k" << k << " is torn: " << value.substr(0, 40) << "...";
            // The lower bound below is the last finished write that went to this key. With last =
            // 123 and k = 10 it is 123 - 113 % 50 = 110, and 110 % 50 is 10 again.
            EXPECT_EQ(counter % KEYS, k);
            // Every write that returned is there; only the one in flight may be newer.
            EXPECT_GE(counter, last - (last - k) % KEYS) << "k" << k;
            // One above is allowed because the kill can fall after the write has reached the file
            // but before its counter is published.
            EXPECT_LE(counter, last + 1) << "k" << k;
        }
        EXPECT_TRUE(log.Lines().empty());
    }
    munmap(shared, sizeof(std::atomic<int64_t>));
}

// A store whose file refuses any write of `key` (the rest of the schema is the store's own).
void MakeStoreRefusing(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The table is created before the store first opens the file, so the store works with this one
    // and its trigger. ABORT undoes just the failing statement and leaves a surrounding
    // transaction open, so dropping the rest of a batch is up to the store. The key goes into the
    // SQL text as it is and must not contain a single quote.
    const std::string sql = fmt::format(
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
        "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = '{}' BEGIN SELECT RAISE(ABORT, 'refused'); END;",
        key);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Runs four batches over one file: one committed, one abandoned, one with a failing write and one
// spoilt by an inner batch. Only the first may leave a trace.
TEST_F(PlayerPrefsTest, BatchLandsWholeOrNotAtAll) {
    const std::string path = PathIn("prefs.db");
    MakeStoreRefusing(path, "refused");
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("coin", 5000);

    {  // committed: both writes, visible inside the batch already
        PlayerPrefs::Batch batch;
        PlayerPrefs::SetInt("coin", 2000);
        PlayerPrefs::SetString("GameData", "bought");
        EXPECT_EQ(PlayerPrefs::GetInt("coin"), 2000);
        EXPECT_TRUE(batch.Commit());
    }
    {  // left without Commit
        // Leaving the scope without Commit undoes both the write and the delete, so coin stays at
        // 2000 and GameData is back.
        PlayerPrefs::Batch batch;
        PlayerPrefs::SetInt("coin", 1);
        PlayerPrefs::DeleteKey("GameData");
    }
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 2000);
    EXPECT_EQ(PlayerPrefs::GetString("GameData"), "bought");

    {  // the second write fails: the first is undone and the third never lands
        LogCapture log;
        PlayerPrefs::Batch batch;
        PlayerPrefs::SetInt("coin", 0);
        PlayerPrefs::SetString("refused", "x");
        PlayerPrefs::SetString("GameData", "bought twice");
        // Save in the middle of a batch must not make the part written so far permanent; coin
        // would then read 0 at the end.
        PlayerPrefs::Save();
        EXPECT_FALSE(batch.Commit());
        EXPECT_TRUE(log.Contains("cannot write 'refused'"));
        EXPECT_TRUE(log.Contains("dropped whole"));
    }
    {  // an inner batch that gives up drops the outer one too
        // The inner batch ends without Commit, and since nested batches stand or fall together,
        // the outer Commit has to report failure even though its own write went through.
        PlayerPrefs::Batch outer;
        PlayerPrefs::SetInt("coin", 7);
        {
            PlayerPrefs::Batch inner;
            PlayerPrefs::SetInt("other", 7);
        }
        EXPECT_FALSE(outer.Commit());
    }
    PlayerPrefs::SetInt("after", 1);  // single writes go on as before
    // Reopening checks the file itself, so a batch undone in memory but kept on disk would be
    // found here.
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 2000);
    EXPECT_EQ(PlayerPrefs::GetString("GameData"), "bought");
    EXPECT_FALSE(PlayerPrefs::HasKey("refused"));
    EXPECT_FALSE(PlayerPrefs::HasKey("other"));
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
}

TEST_F(PlayerPrefsTest, WriterKilledInsideABatchLeavesNoneOfIt) {
    const std::string path = PathIn("prefs.db");
    {
        // Closed before the fork, because an SQLite connection must not be carried into a child
        // process; parent and child each open their own.
        PreferenceStore store(path);
        store.SetInt("coin", 5000);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PreferenceStore store(path);
        store.BeginBatch();
        store.SetInt("coin", 2000);
        // _exit runs no destructors, so the store gets no chance to undo the batch or close the
        // file. It also keeps the child from returning into the test runner.
        _exit(0);  // before the unlock is written
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    PreferenceStore store(path);
    // The child's 2000 was never committed, so opening the file again must give the value from
    // before the batch.
    EXPECT_EQ(store.GetInt("coin"), 5000);
}

}  // namespace
