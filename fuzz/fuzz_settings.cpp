// The framework's settings asset "VelmoraAppSettings": read by the loader, every unit looked up,
// the secret unscrambled, and written back to read again to the same text. A text the loader
// rejects must leave the settings held before in place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "VelmoraFoundation/common/Errors.h"
#include "VelmoraFoundation/config/VelmoraAppSettings.h"
#include "VelmoraFoundation/config/VelmoraAppSettingsLoader.h"
#include "engine/core/Log.h"
#include "engine/serial/Archive.h"

namespace {
using namespace VelmoraFoundation;

// The lambda runs once, on the first input, so the console level is raised before the first load
// and the asset is read from disk a single time; later inputs reuse the same string.
const std::string& ShippedText() {
    static const std::string text = [] {
        engine::Log::SetConsoleLevel(engine::LogLevel(int(engine::LogLevel::Error) + 1));
        std::ifstream in(std::string(XENOSCAN_SOURCE_DIR) + "/VelmoraFoundation/Resources/VelmoraAppSettings.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    return text;
}

// Compares addresses, not contents: a lookup has to return the very entry the dictionary holds, so
// a copy, or another unit stored under the same id, aborts.
void LookUpEveryUnit(const AdFormatUnitsConfig& units) {
    for (const auto& [id, unit] : units.UnitsDict()) {
        if (id.empty() || &units.GetAdUnit(id) != &unit) std::abort();
        if (&units.GetMediations(id) != &unit.mediations) std::abort();
    }
    // An empty id must throw ArgumentError. A normal return reaches the abort, and an exception of
    // another type passes this handler and ends the run as a crash.
    try {
        units.GetAdUnit("");
        std::abort();
    } catch (const ArgumentError&) {
    }
}

void Exercise(const PlatformSettings& p) {
    for (const AdFormatUnitsConfig* units : {&p.appOpenUnits, &p.bannerUnits, &p.mrecUnits, &p.interstitialUnits,
                                             &p.rewardedUnits, &p.nativeOverlayUnits, &p.nativeUnits, &p.immersiveUnits,
                                             &p.iconAudioUnits})
        LookUpEveryUnit(*units);
    (void)p.AppsFlyerAppId();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Loading the shipped text first gives the input a known valid state to start from, whatever
    // the previous input left behind. A true result means the load failed.
    if (VelmoraAppSettingsLoader::LoadAppSettingsFrom(ShippedText(), "shipped")) std::abort();
    const VelmoraAppSettings* held = VelmoraAppSettingsLoader::AppSettings();
    const std::string before = engine::ToJson(*held);

    if (VelmoraAppSettingsLoader::LoadAppSettingsFrom(std::string(reinterpret_cast<const char*>(data), size), "fuzz")) {
        // Both checks are needed: the pointer shows the held object was not replaced, the text
        // shows it was not partly overwritten in place.
        if (VelmoraAppSettingsLoader::AppSettings() != held || engine::ToJson(*held) != before) std::abort();
        return 0;
    }
    const VelmoraAppSettings& settings = *VelmoraAppSettingsLoader::AppSettings();
    (void)settings.AppSecret();
    // A text may be accepted with one platform's settings absent, so each is tested before use.
    if (settings.androidSettings) Exercise(*settings.androidSettings);
    if (settings.iosSettings) Exercise(*settings.iosSettings);

    // The second text is compared with the first written one, not with the input, which may spell
    // the same settings with other spacing.
    const std::string written = engine::ToJson(settings);
    VelmoraAppSettings again;
    if (engine::FromJson(written, again, "written") || engine::ToJson(again) != written) std::abort();
    return 0;
}
