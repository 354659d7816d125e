/*
 * Exercises the settings from the lowest layer up: lookup of ad units by id, the scrambling and
 * Base64 helpers behind the app secret, and the loader that turns VelmoraAppSettings.json into one
 * held object. The loader keeps its folder and its result in static state, so the tests that use
 * it set the folder and call Reset before loading, then reset again at the end. Bad data has two
 * outcomes here: a unit lookup throws, while the secret and the loader fall back to an empty
 * string, to null or to what was held before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "VelmoraFoundation/common/Errors.h"
#include "VelmoraFoundation/config/VelmoraAppSettings.h"
#include "VelmoraFoundation/config/VelmoraAppSettingUtils.h"
#include "VelmoraFoundation/config/VelmoraAppSettingsLoader.h"
#include "engine/core/Log.h"

using namespace VelmoraFoundation;
namespace utils = VelmoraFoundation::VelmoraAppSettingUtils;

namespace {
// Builds a unit with a single Admob mediation, so a test can tell units apart by
// mediations[0].adId.
AdUnitConfig Unit(std::string id, std::string adId) {
    return AdUnitConfig(std::move(id), {AdMediationConfig(AdPlatform::Admob, std::move(adId), {})});
}
}  // namespace

TEST(AdFormatUnitsConfig, LookupTable) {
    // Four units go in and two ids come out, "default" and "bare".
    AdFormatUnitsConfig units({Unit("default", "first"), Unit("", "unnamed"), Unit("default", "second"),
                               AdUnitConfig("bare", {})});
    EXPECT_EQ(units.GetAdUnit("default").mediations[0].adId, "second");  // the later duplicate wins
    EXPECT_TRUE(units.GetMediations("bare").empty());
    EXPECT_EQ(units.UnitsDict().size(), 2u);  // the unit without an id is skipped

    try {
        units.GetAdUnit("");
        FAIL();
    } catch (const ArgumentError& e) {
        // An empty id is the caller's mistake and gets its own exception type, apart from an id
        // that is merely not in the list.
        EXPECT_STREQ(e.what(), "Unit ID cannot be null or empty");
        EXPECT_EQ(e.paramName(), "unitId");
    }
    try {
        units.GetMediations("missing");
        FAIL();
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Ad unit not found: missing");
    }
    // Built once: later edits of the list are not seen.
    units.platformUnits.push_back(Unit("late", "x"));
    EXPECT_THROW(units.GetAdUnit("late"), InvalidOperationError);
}

TEST(VelmoraAppSettings, AppSecretFallsBackToEmpty) {
    struct Case {
        std::string stored, code, expected;
    };
    // The accented letter takes two bytes in UTF-8, so the round trip also covers text beyond
    // ASCII.
    std::string scrambled = *utils::ScrambleSecret("s3cr\xc3\xa9t", "key");
    // Only the first row has both a well-formed secret and its own code. The others fail at
    // different steps, and each must end in an empty string rather than an exception.
    for (const Case& c : std::vector<Case>{{scrambled, "key", "s3cr\xc3\xa9t"},
                                           {scrambled, "", ""},
                                           {"not base64!", "key", ""},
                                           {utils::Base64Encode("\xff\xfe"), "key", ""},  // not UTF-8
                                           {"", "key", ""}}) {
        VelmoraAppSettings settings;
        settings.androidSettings = std::make_unique<AndroidSettings>();
        settings.androidSettings->appSecret = c.stored;
        settings.androidSettings->runtimeCode = c.code;
        EXPECT_EQ(settings.AppSecret(), c.expected) << c.stored << " / " << c.code;
    }
    EXPECT_EQ(VelmoraAppSettings().AppSecret(), "");  // no Android record
}

TEST(VelmoraAppSettingUtils, XorTwiceIsIdentity) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        // Data may be empty and is at most 39 units long. The code has 1 to 9 units, so it is
        // never empty and is often shorter than the data, which makes it repeat.
        std::u16string data(rng() % 40, u'\0'), code(1 + rng() % 9, u'\0');
        for (auto& c : data) c = char16_t(rng());  // any code unit, surrogates included
        for (auto& c : code) c = char16_t(rng());
        EXPECT_EQ(utils::XorEncodeString(utils::XorEncodeString(data, code), code), data);
    }
}

TEST(VelmoraAppSettingUtils, Base64RejectsMalformed) {
    for (std::string bytes : {"", "a", "ab", "abc", "\x00\xff\x10"}) EXPECT_EQ(utils::Base64Decode(utils::Base64Encode(bytes)), bytes);
    // In order: a length that is not a multiple of four, too much padding, a character after
    // padding, padding inside the text, and a character outside the alphabet.
    for (const char* bad : {"abc", "a===", "ab=c", "Zm9v=Zm9", "Zm9v!A=="}) EXPECT_FALSE(utils::Base64Decode(bad)) << bad;
}

TEST(VelmoraAppSettingUtils, ParseAdUnitDictionary) {
    engine::Json token = engine::Json::parse(R"({"a": "1", "": "x", "b": "", "c": 5})");
    // Entries with an empty key or an empty value are dropped, and the number 5 is kept as the
    // text "5".
    EXPECT_EQ(utils::ParseAdUnitDictionary(token), (StringIdDictionary{{"a", "1"}, {"c", "5"}}));
    // Anything but an object gives an empty dictionary, not an error.
    EXPECT_TRUE(utils::ParseAdUnitDictionary(engine::Json::array({"a"})).empty());
}

// Gives each test an empty loader pointed at a temporary folder. The process id in the folder name
// keeps test processes running side by side from sharing a file.
class SettingsLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("vlm-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        VelmoraAppSettingsLoader::SetResourceFolder(folder.string());
        VelmoraAppSettingsLoader::Reset();
    }
    void TearDown() override {
        VelmoraAppSettingsLoader::Reset();
        VelmoraAppSettingsLoader::SetResourceFolder("");
        std::filesystem::remove_all(folder);
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next load reads it.
    void Write(const std::string& text) { std::ofstream(folder / "VelmoraAppSettings.json") << text; }
    std::filesystem::path folder;
};

TEST_F(SettingsLoaderTest, RetriesWhileMissingAndLogsOnce) {
    engine::LogCapture log;
    EXPECT_EQ(VelmoraAppSettingsLoader::AppSettings(), nullptr);
    EXPECT_EQ(VelmoraAppSettingsLoader::AppSettings(), nullptr);
    // Two failed calls leave one error. The failure silences the log but does not stop later calls
    // from trying again, which is why the file written next is found without a Reset.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    Write(R"({"androidSettings": {"max": {"sdkKey": "k"}}})");
    ASSERT_NE(VelmoraAppSettingsLoader::AppSettings(), nullptr);
    EXPECT_EQ(VelmoraAppSettingsLoader::AppSettings()->CurrentPlatformSettings()->max.sdkKey, "k");
    // An absent "adjust" block stays null, so callers must check the pointer before using it.
    EXPECT_EQ(VelmoraAppSettingsLoader::AppSettings()->CurrentPlatformSettings()->adjust, nullptr);
}

TEST_F(SettingsLoaderTest, MalformedAssetNamesThePlaceAndKeepsWhatWasHeld) {
    Write(R"({"androidSettings": {"bannerUnits": {"platformUnits": [{"mediations": [{"network": "Nope"}]}]}}})");
    engine::LogCapture log;
    EXPECT_EQ(VelmoraAppSettingsLoader::AppSettings(), nullptr);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    // The message has to name the field that holds the unknown platform, so that the asset can be
    // mended from the log.
    EXPECT_TRUE(log.Contains("network")) << log.Lines()[0].text;

    Write(R"({"androidSettings": {}})");
    // Unlike AppSettings, which returns the object it already holds, this call reads the file
    // again.
    VelmoraAppSettingsLoader::LoadAppSettings();
    const VelmoraAppSettings* held = VelmoraAppSettingsLoader::AppSettings();
    ASSERT_NE(held, nullptr);
    Write("{ not json");
    VelmoraAppSettingsLoader::LoadAppSettings();
    // Compares addresses: a failed reload must leave the very same object in place, as callers may
    // still hold the pointer.
    EXPECT_EQ(VelmoraAppSettingsLoader::AppSettings(), held);
}

TEST(VelmoraAppSettings, ShippedAssetServesTheStandIns) {
    // This test does without the fixture, so it clears the loader's static state itself, here and
    // at the end.
    VelmoraAppSettingsLoader::Reset();
    VelmoraAppSettingsLoader::SetResourceFolder(std::string(XENOSCAN_SOURCE_DIR) + "/VelmoraFoundation/Resources");
    const VelmoraAppSettings* settings = VelmoraAppSettingsLoader::AppSettings();
    ASSERT_NE(settings, nullptr);
    const AndroidSettings& android = *settings->CurrentPlatformSettings();
    for (const AdFormatUnitsConfig* units : {&android.interstitialUnits, &android.rewardedUnits, &android.appOpenUnits})
        EXPECT_FALSE(units->GetMediations("default").empty());
    EXPECT_EQ(android.interstitialUnits.GetMediations("default")[1].network, AdPlatform::Max);
    EXPECT_FALSE(android.nativeUnits.GetMediations("gameplay").empty());
    ASSERT_NE(android.adjust, nullptr);
    EXPECT_FALSE(android.adjust->appToken.empty());
    EXPECT_FALSE(settings->AppSecret().empty());
    VelmoraAppSettingsLoader::Reset();
    VelmoraAppSettingsLoader::SetResourceFolder("");
}
