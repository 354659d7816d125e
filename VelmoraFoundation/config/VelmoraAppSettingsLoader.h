#pragma once
// Finds the settings asset "VelmoraAppSettings" at run time. While it cannot be read every read
// tries again and returns nothing; the reason is logged once until a load succeeds.
#include <optional>
#include <string>

namespace VelmoraFoundation {

class VelmoraAppSettings;

class VelmoraAppSettingsLoader {
public:
    // The loaded settings, loading them first when nothing is held; null while unreadable.
    static const VelmoraAppSettings* AppSettings();
    static void Init() { LoadAppSettings(); }
    // Reads the asset again and holds it (replacing what was held); keeps what was held when
    // the file is missing or malformed.
    static void LoadAppSettings();
    // The same from the asset's text: holds what `text` reads as, or returns (and logs once)
    // the error naming `source` and keeps what was held.
    static std::optional<std::string> LoadAppSettingsFrom(const std::string& text, const std::string& source);

    // The folder holding the framework's assets; by default VelmoraFoundation/Resources beside
    // the game's Resources folder.
    static void SetResourceFolder(std::string folder);
    static std::string ResourceFolder();
    // Drops what is held (tests).
    static void Reset();
};

}  // namespace VelmoraFoundation
