/*
 * Turns resource paths into parsed JSON, templates and assets, and keeps the last two in one
 * process-wide cache. A load looks in the cache first, then at the record of earlier failures, and
 * only then reads the file. Success stores the object and hands out a raw pointer that the cache
 * still owns; failure stores a stamp of the file, which later loads compare before trying again.
 * The root folder is searched for on first use, and changing it empties the cache.
 */
#include "engine/serial/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>  // readlink, for the executable's folder

#include "engine/core/Log.h"
#include "engine/serial/ObjectIO.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
// What a resource file looked like when it failed: it is read again once that changes (it was
// added, fixed or replaced), so a failure is reported once and retried without a restart.
struct FileStamp {
    bool exists = false;
    // A missing file keeps these defaults, so two stamps of a missing file compare equal and the
    // load stays quiet until the file appears.
    fs::file_time_type modified{};
    std::uintmax_t size = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The maps hold unique_ptr, so a pointer handed out stays valid while other entries come and go;
// it ends when its own entry is erased or replaced. std::less<> lets find take a string_view
// without building a string.
struct Cache {
    std::string root;
    std::map<std::string, std::unique_ptr<Prefab>, std::less<>> prefabs;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets;
    std::map<std::string, FileStamp, std::less<>> failed;
};
Cache& C() {
    static Cache cache;
    return cache;
}

FileStamp StampOf(std::string_view resourcePath) {
    std::string file = Resources::FilePath(resourcePath);
    std::error_code ec;
    FileStamp stamp;
    stamp.modified = fs::last_write_time(file, ec);
    // Returns the default stamp, not the half-filled one, so that every unreadable time compares
    // equal to a missing file.
    if (ec) return {};
    stamp.size = fs::file_size(file, ec);
    stamp.exists = !ec;
    return stamp;
}

// True when the resource failed before and its file has not changed since.
bool StillFailing(Cache& c, std::string_view resourcePath) {
    auto it = c.failed.find(resourcePath);
    if (it == c.failed.end()) return false;
    if (it->second == StampOf(resourcePath)) return true;
    // The file changed, so the old failure is dropped and the caller reads again; if that fails
    // too, MarkFailed stores the new stamp.
    c.failed.erase(it);
    return false;
}

void MarkFailed(Cache& c, std::string_view resourcePath) { c.failed[std::string(resourcePath)] = StampOf(resourcePath); }

// Picks the root in order: the environment variable, taken without a check, then a search from the
// executable's folder, then one from the current folder. A match needs Resources/Scenes, so a
// folder merely called Resources is passed over.
std::string FindDefaultRoot() {
    if (const char* env = std::getenv("XENOSCAN_RESOURCES")) return env;
    std::vector<fs::path> starts;
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink writes no terminating zero, so the string is built from the returned length.
    if (n > 0) starts.push_back(fs::path(std::string(buffer, size_t(n))).parent_path());
    starts.push_back(fs::current_path());
    for (fs::path dir : starts) {
        // Tries the start folder and up to five above it: from /a/b/c these are /a/b/c, /a/b, /a
        // and /. The root is its own parent, which is what the break below detects.
        for (int up = 0; up < 6 && !dir.empty(); ++up, dir = dir.parent_path()) {
            std::error_code ec;
            if (fs::is_directory(dir / "Resources" / "Scenes", ec)) return (dir / "Resources").string();
            if (dir == dir.parent_path()) break;
        }
    }
    return "Resources";
}
}  // namespace

// The cache goes first because its keys are relative to the root: an entry kept from the old
// folder would answer for the same path in the new one. Pointers from earlier loads are invalid
// afterwards.
void Resources::SetRoot(std::string folder) {
    UnloadAll();
    C().root = std::move(folder);
}

const std::string& Resources::root() {
    if (C().root.empty()) C().root = FindDefaultRoot();
    return C().root;
}

std::string Resources::FilePath(std::string_view resourcePath, std::string_view extension) {
    return (fs::path(root()) / (std::string(resourcePath) + std::string(extension))).string();
}

bool Resources::IsInside(std::string_view resourcePath) {
    const fs::path path(resourcePath);
    if (resourcePath.empty() || path.has_root_name() || path.has_root_directory()) return false;
    // Compares whole path parts, so "a..b/c" is accepted while "a/../b" is refused, although it
    // would end up inside the folder.
    for (const fs::path& part : path)
        if (part == "..") return false;
    return true;
}

bool Resources::Exists(std::string_view resourcePath, std::string_view extension) {
    if (!IsInside(resourcePath)) return false;
    std::error_code ec;
    return fs::is_regular_file(FilePath(resourcePath, extension), ec);
}

// Each failure is logged here, so callers that get nullopt need not report it again.
std::optional<Json> Resources::LoadJson(std::string_view resourcePath) {
    if (!IsInside(resourcePath)) {
        Log::Error("resource '{}' is refused: the path leaves the resource folder", resourcePath);
        return std::nullopt;
    }
    std::string file = FilePath(resourcePath);
    std::ifstream in(file);
    if (!in) {
        Log::Error("resource '{}' not found ({})", resourcePath, file);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<Json> json = ParseJson(text.str(), file, error);
    if (!json) Log::Error("{}", error);
    return json;
}

const Prefab* Resources::LoadPrefab(std::string_view resourcePath) {
    ENGINE_ASSERT_MAIN_THREAD("Resources::LoadPrefab");
    Cache& c = C();
    if (auto it = c.prefabs.find(resourcePath); it != c.prefabs.end()) return it->second.get();
    if (StillFailing(c, resourcePath)) return nullptr;
    std::optional<Json> json = LoadJson(resourcePath);
    if (!json || !json->is_object()) {
        // Logs only when the text parsed but is not an object; for nullopt LoadJson has already
        // logged.
        if (json) Log::Error("{}: $: expected an object (a template node)", FilePath(resourcePath));
        MarkFailed(c, resourcePath);
        return nullptr;
    }
    auto prefab = std::make_unique<Prefab>(Prefab{std::string(resourcePath), std::move(*json)});
    const Prefab* raw = prefab.get();
    c.prefabs.emplace(std::string(resourcePath), std::move(prefab));
    return raw;
}

// Builds the asset named by the file's "type" and caches it only after Serialize and OnLoaded have
// finished. If either throws one of the errors caught below, the unique_ptr destroys the partly
// read asset and the path is marked as failed.
Asset* Resources::LoadAsset(std::string_view resourcePath) {
    ENGINE_ASSERT_MAIN_THREAD("Resources::Load");
    Cache& c = C();
    if (auto it = c.assets.find(resourcePath); it != c.assets.end()) return it->second.get();
    if (StillFailing(c, resourcePath)) return nullptr;
    auto fail = [&] {
        MarkFailed(c, resourcePath);
        return nullptr;
    };
    std::optional<Json> json = LoadJson(resourcePath);
    if (!json) return fail();
    std::string file = FilePath(resourcePath);
    try {
        Archive a = Archive::Reader(*json, file);
        a.Expect(json->is_object(), "an object");
        std::string type;
        if (!a.Field("type", type)) a.Fail("missing \"type\" (the asset's type name)");
        const TypeRegistry::AssetType* t = TypeRegistry::FindAsset(type);
        if (!t) a.Fail("unknown asset type '" + type + "'");
        std::unique_ptr<Asset> asset = t->create();
        // Path and origin are set before Serialize and OnLoaded, so both can already see them.
        // _fromFile also makes the asset a candidate for UnloadUnusedAssets.
        asset->_resourcePath = std::string(resourcePath);
        asset->_fromFile = true;
        asset->Serialize(a);
        // Has to follow Serialize: keys count as known once the fields have been read.
        a.WarnUnknownKeys();
        asset->OnLoaded();
        Asset* raw = asset.get();
        c.assets.emplace(std::string(resourcePath), std::move(asset));
        return raw;
    } catch (const LoadError& e) {
        Log::Error("{}", e.what());
        return fail();
    } catch (const Json::exception& e) {  // a value of the wrong JSON kind deep in a record
        Log::Error("{}: {}", file, e.what());
        return fail();
    }
}

// The asset must not be null. An asset already cached under this path is destroyed by the
// assignment, so pointers to it must no longer be in use. _fromFile is not set here, which keeps
// such assets out of UnloadUnusedAssets.
Asset* Resources::Add(std::string resourcePath, std::unique_ptr<Asset> asset) {
    asset->_resourcePath = resourcePath;
    Asset* raw = asset.get();
    C().assets[std::move(resourcePath)] = std::move(asset);
    return raw;
}

// Clears everything whether or not it is still held, unlike UnloadUnusedAssets. Dropping the
// failures too means that a broken file is read and reported again on its next load.
void Resources::UnloadAll() {
    Cache& c = C();
    c.prefabs.clear();
    c.assets.clear();
    c.failed.clear();
}

size_t Resources::UnloadUnusedAssets() {
    ENGINE_ASSERT_MAIN_THREAD("Resources::UnloadUnusedAssets");
    Cache& c = C();
    size_t freed = 0;
    // An asset that goes releases what it held (a material its texture): repeat until stable.
    for (bool again = true; again;) {
        again = false;
        for (auto it = c.assets.begin(); it != c.assets.end();) {
            const Asset& asset = *it->second;
            // _heldByPath separates an asset whose path holders have all gone from one that never
            // had any: the latter may be in use through a raw pointer, so it stays.
            if (asset._fromFile && asset._heldByPath && asset._pathHolders == 0) {
                it = c.assets.erase(it);
                ++freed;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return freed;
}

size_t Resources::LoadedCount() { return C().assets.size() + C().prefabs.size(); }

void Resources::ReportWrongType(std::string_view path, const char* expected) {
    Log::Error("resource '{}' is not of the requested type ({})", path, expected);
}

}  // namespace engine
