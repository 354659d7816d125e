#pragma once
// Data loaded by path from the Resources folder ("Configs/LevelList", "UI/HomeMenu",
// "Prefabs/Alien"), cached. A missing or broken resource logs one error and yields null until
// its file changes (added, fixed, replaced): then the next load reads it again.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/serial/Archive.h"
#include "engine/serial/Asset.h"

namespace engine {

struct Prefab;

class Resources {
public:
    // The folder holding Configs/, UI/, Prefabs/, Scenes/. Defaults to the first "Resources"
    // found beside or above the executable, or the current folder.
    static void SetRoot(std::string folder);
    static const std::string& root();
    static std::string FilePath(std::string_view resourcePath, std::string_view extension = ".json");
    static bool Exists(std::string_view resourcePath, std::string_view extension = ".json");
    // A resource path stays inside the folder: relative, without "..". Every load refuses
    // any other (scene and level names come from files and the command line).
    static bool IsInside(std::string_view resourcePath);

    // Parsed JSON of a resource file (not cached); errors logged.
    static std::optional<Json> LoadJson(std::string_view resourcePath);
    static const Prefab* LoadPrefab(std::string_view resourcePath);
    // An asset file: {"type": "<registered asset type>", fields...}.
    static Asset* LoadAsset(std::string_view resourcePath);
    template <class T>
    static T* Load(std::string_view resourcePath) {
        Asset* asset = LoadAsset(resourcePath);
        T* typed = dynamic_cast<T*>(asset);
        if (asset && !typed) ReportWrongType(resourcePath, typeid(T).name());
        return typed;
    }
    // Assets made in code (procedural meshes, materials) under a path of their own.
    static Asset* Add(std::string resourcePath, std::unique_ptr<Asset> asset);
    static void UnloadAll();
    // Frees the assets read from files that path fields (AssetRef) held and none holds now:
    // what an unloaded scene alone used. Such a field (also one that has not used its asset
    // yet) reads its asset again when next used.
    // Assets made in code, and those only code holds (configuration, clips), stay. Returns
    // how many went.
    static size_t UnloadUnusedAssets();
    // Assets and templates held now.
    static size_t LoadedCount();

private:
    static void ReportWrongType(std::string_view path, const char* expected);
};

}  // namespace engine
