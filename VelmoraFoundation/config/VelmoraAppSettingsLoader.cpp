/*
 * Keeps one parsed settings object in memory and fills it on demand. A read with nothing held
 * builds the file path, reads the whole text and passes it to the parsing step, which swaps in the
 * new object only after a clean parse. File-wide variables hold the object, the folder override
 * and the last reported error, so a failed attempt leaves earlier settings usable.
 */
#include "VelmoraFoundation/config/VelmoraAppSettingsLoader.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "VelmoraFoundation/common/VDebug.h"
#include "VelmoraFoundation/config/VelmoraAppSettings.h"
#include "VelmoraFoundation/config/VelmoraConstants.h"
#include "engine/serial/Resources.h"

namespace VelmoraFoundation {
namespace {
std::unique_ptr<VelmoraAppSettings> g_settings;
std::string g_folder;
std::string g_lastError;  // the failure already reported, so a retrying reader logs it once

void ReportOnce(const std::string& error) {
    if (error == g_lastError) return;
    g_lastError = error;
    VDebug::LogError(error);
}
}  // namespace

const VelmoraAppSettings* VelmoraAppSettingsLoader::AppSettings() {
    // A successful reload destroys the old object, so pointers returned earlier must not be kept
    // across one.
    if (!g_settings) LoadAppSettings();
    return g_settings.get();
}

void VelmoraAppSettingsLoader::LoadAppSettings() {
    std::filesystem::path path = std::filesystem::path(ResourceFolder()) / (std::string(VelmoraConstants::VELMORA_APP_SETTINGS_NAME) + ".json");
    std::ifstream in(path);
    if (!in) {
        ReportOnce("settings asset missing: " + path.string());
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    LoadAppSettingsFrom(text.str(), path.string());
}

std::optional<std::string> VelmoraAppSettingsLoader::LoadAppSettingsFrom(const std::string& text, const std::string& source) {
    // Parsing fills a separate object, so a text that fails halfway cannot leave the held settings
    // partly overwritten.
    auto settings = std::make_unique<VelmoraAppSettings>();
    if (auto error = engine::FromJson(text, *settings, source)) {
        ReportOnce("settings asset unreadable: " + *error);
        return error;
    }
    g_settings = std::move(settings);
    // Forgetting the last error lets the same failure be logged again if it returns after this
    // success.
    g_lastError.clear();
    return std::nullopt;
}

void VelmoraAppSettingsLoader::SetResourceFolder(std::string folder) { g_folder = std::move(folder); }

std::string VelmoraAppSettingsLoader::ResourceFolder() {
    if (!g_folder.empty()) return g_folder;
    return (std::filesystem::path(engine::Resources::root()).parent_path() / "VelmoraFoundation" / "Resources").string();
}

void VelmoraAppSettingsLoader::Reset() {
    g_settings.reset();
    g_lastError.clear();
}

}  // namespace VelmoraFoundation
