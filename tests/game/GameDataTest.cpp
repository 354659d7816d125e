/*
 * Checks how the player's record and the shipped catalogues are read, repaired and refused. The
 * save tests put text straight into the preferences, load it through the one GameData object and
 * compare the record in memory, the stored text and the log. The catalogue tests compare the lists
 * with their defaults, or parse small JSON pieces and look for the path and reason in the error.
 * FromJson returns an optional error, so an empty result means success.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "GameLib/TypeName.h"
#include "engine/core/Log.h"
#include "game/core/ConfigGuns.h"
#include "game/core/ConfigManager.h"
#include "game/core/ConfigScanners.h"
#include "game/core/GameData.h"
#include "game/core/LevelList.h"

using namespace engine;
using namespace gametest;

class SaveData : public GameTest {
protected:
    // Loads into the shared GameData object each time, so a test can store another text and load
    // again without a new object.
    GameData* Load() {
        GameData* saved = GameData::I();
        saved->LoadData();
        return saved;
    }
    // The sizes come from the loaded catalogues, so adding a gun does not break the tests that
    // compare against them.
    static size_t GunCount() { return ConfigGuns::E()->guns.size(); }
    static size_t ScannerCount() { return ConfigScanners::E()->guns.size(); }
};

TEST_F(SaveData, FirstRunStartsAtTheBeginningOwningTheFirstGunAndScanner) {
    // Each test opens a new preference database, so no earlier save can stand in for the first-run
    // defaults.
    ASSERT_FALSE(PlayerPrefs::HasKey(GameData::SaveKey()));
    GameDataSave& data = Load()->data;
    EXPECT_EQ(data.currentLevel, 0);
    EXPECT_EQ(data.currentStep, 0);
    EXPECT_EQ(data.currentGunIndex, 0);
    EXPECT_EQ(data.currentScannerIndex, 0);
    // The tests index several entries by number, so a catalogue that failed to load must stop here
    // instead of passing with empty lists.
    ASSERT_GE(GunCount(), 8u);
    ASSERT_GE(ScannerCount(), 8u);
    ASSERT_EQ(data.gunUnlockSaves.size(), GunCount());
    ASSERT_EQ(data.scannerUnlockSaves.size(), ScannerCount());
    for (size_t i = 0; i < data.gunUnlockSaves.size(); ++i)
        EXPECT_EQ(data.gunUnlockSaves[i].isUnlocked, i == 0) << "gun " << i;
    for (size_t i = 0; i < data.scannerUnlockSaves.size(); ++i)
        EXPECT_EQ(data.scannerUnlockSaves[i].isUnlocked, i == 0) << "scanner " << i;
}

TEST_F(SaveData, SavedTextUsesTheFieldNamesInOrder) {
    GameData* saved = Load();
    // Loading has filled both lists to catalogue size. They are cut to one entry and none to keep
    // the expected text short, and to show that an empty list is written as [] rather than left
    // out.
    saved->data.gunUnlockSaves.resize(1);
    saved->data.scannerUnlockSaves.clear();
    saved->data.currentLevel = 3;
    saved->Save();
    // An exact text comparison, so renaming, adding or reordering a field fails here. Stored
    // records are read back by these names.
    EXPECT_EQ(PlayerPrefs::GetString("GameData"),
              R"({"currentLevel":3,"currentStep":0,"currentLevelBonus":0,"currentGunIndex":0,"currentScannerIndex":0,)"
              R"("oldGunIndex":0,"oldScanIndex":0,"gunUnlockSaves":[{"isUnlocked":true,"isReadyToUnlock":false,)"
              R"("isTrial":false}],"scannerUnlockSaves":[],"isRated":false})");
}

TEST_F(SaveData, OlderRecordGrowsToTheCataloguesKeepsItsFlagsAndOwnsTheFirstAgain) {
    // The record lacks several fields and flags, which keep their defaults. It holds three guns
    // and one scanner, with the first of each marked as locked.
    PlayerPrefs::SetString("GameData",
                           R"({"currentLevel":14,"currentStep":5,"gunUnlockSaves":[{"isUnlocked":false},)"
                           R"({"isUnlocked":true,"isTrial":true},{"isReadyToUnlock":true}],)"
                           R"("scannerUnlockSaves":[{"isUnlocked":false}],"isRated":true})");
    GameDataSave& data = Load()->data;
    EXPECT_EQ(data.currentLevel, 14);
    EXPECT_EQ(data.currentStep, 5);
    EXPECT_TRUE(data.isRated);
    ASSERT_EQ(data.gunUnlockSaves.size(), GunCount());
    EXPECT_TRUE(data.gunUnlockSaves[0].isUnlocked) << "the first gun is owned whatever the record said";
    EXPECT_TRUE(data.gunUnlockSaves[1].isUnlocked);
    EXPECT_TRUE(data.gunUnlockSaves[1].isTrial);
    EXPECT_TRUE(data.gunUnlockSaves[2].isReadyToUnlock);
    // Index 3 is the first entry added by growing the list, and added entries start locked.
    EXPECT_FALSE(data.gunUnlockSaves[3].isUnlocked);
    ASSERT_EQ(data.scannerUnlockSaves.size(), ScannerCount());
    EXPECT_TRUE(data.scannerUnlockSaves[0].isUnlocked);
}

TEST_F(SaveData, LongerListsThanTheCatalogueAreKept) {
    std::string text = R"({"gunUnlockSaves":[)";
    for (int i = 0; i < 20; ++i) text += std::string(i ? "," : "") + R"({"isUnlocked":true})";
    text += "]}";
    PlayerPrefs::SetString("GameData", text);
    // Nothing is trimmed, so unlocks survive a catalogue that shrinks. The check holds only while
    // the catalogue has at most 20 guns, because a longer one would pad the list further.
    EXPECT_EQ(Load()->data.gunUnlockSaves.size(), 20u);
}

TEST_F(SaveData, UnreadableTextStartsFreshKeepsTheTextAndLogsWhy) {
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {R"({"currentLevel":)", "malformed JSON"},
        {R"({"currentLevel":"two","currentStep":4})", "currentLevel"},
        {R"([1,2,3])", "expected an object"},
        // Numbers out of their field's range are rejected, never wrapped or cast undefined.
        {R"({"currentLevel":2147483648,"currentStep":4})", "$.currentLevel: expected an integer in"},
        {R"({"currentStep":4,"currentGunIndex":-1e300})", "$.currentGunIndex: expected an integer in"},
        {R"({"currentStep":4,"oldScanIndex":1e400})", "malformed JSON"},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetString("GameData", c.text);
        // Removed before each load, otherwise the copy kept by the previous case could hide a load
        // that keeps nothing.
        PlayerPrefs::DeleteKey(GameData::REJECTED_SAVE_KEY);
        LogCapture log;
        GameDataSave& data = Load()->data;
        EXPECT_EQ(data.currentLevel, 0) << c.text;
        // Several cases carry a valid currentStep of 4 beside the bad field. It must not get
        // through, so a failed read has to discard the whole record.
        EXPECT_EQ(data.currentStep, 0) << c.text << ": nothing of a half-read record is kept";
        EXPECT_EQ(data.gunUnlockSaves.size(), GunCount()) << c.text;
        EXPECT_TRUE(data.gunUnlockSaves[0].isUnlocked) << c.text;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.text;
        EXPECT_TRUE(log.Contains(c.why)) << c.text;
        EXPECT_EQ(PlayerPrefs::GetString(GameData::REJECTED_SAVE_KEY), c.text);
    }
}

TEST_F(SaveData, ARecordStoredAsANumberIsRejectedAndKeptAsText) {
    // Each pass overwrites the key with another type. 2.5 is exact in binary, so its text form has
    // no rounding digits.
    for (bool asInt : {true, false}) {
        if (asInt)
            PlayerPrefs::SetInt("GameData", 7);
        else
            PlayerPrefs::SetFloat("GameData", 2.5f);
        LogCapture log;
        GameData* saved = Load();
        EXPECT_EQ(saved->data.currentLevel, 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(asInt ? "stored as an integer" : "stored as a float"));
        EXPECT_EQ(PlayerPrefs::GetString(GameData::REJECTED_SAVE_KEY), asInt ? "7" : "2.5");
    }
}

TEST_F(SaveData, DeleteSaveRemovesTheKeyButNotTheRecordInMemory) {
    GameData* saved = Load();
    saved->data.currentLevel = 5;
    saved->Save();
    saved->DeleteSave();
    EXPECT_FALSE(PlayerPrefs::HasKey("GameData"));
    // Deleting the stored copy does not reset the game in progress: the loaded record keeps its
    // values.
    EXPECT_EQ(saved->data.currentLevel, 5);
}

TEST_F(SaveData, ShutdownWritesTheLoadedRecordButNeverDefaultsOverAnUnreadRecord) {
    PlayerPrefs::SetString("GameData", R"({"currentLevel":9})");
    GameObject* unread = GameObject::Create("Unread");
    // This object is destroyed without LoadData ever being called, so it holds only defaults.
    // Writing them on the way out would replace level 9 with level 0.
    unread->AddComponent<GameData>();
    DestroyImmediate(unread);
    EXPECT_EQ(PlayerPrefs::GetString("GameData"), R"({"currentLevel":9})");

    GameData* saved = Load();
    saved->data.currentStep = 4;
    // Destroying the loaded object is the only save here. Step 4 reaches the store without a call
    // to Save.
    DestroyImmediate(saved->gameObject());
    GameDataSave back;
    ASSERT_FALSE(FromJson(PlayerPrefs::GetString("GameData"), back).has_value());
    EXPECT_EQ(back.currentLevel, 9);
    EXPECT_EQ(back.currentStep, 4);
}

class Catalogues : public GameTest {};

TEST_F(Catalogues, DefaultCatalogueHasTwelveLevelsOfSevenStepsWithTheirBonusScene) {
    LevelList list;
    list.Init();
    ASSERT_EQ(list.levels.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        const LevelListItem& item = list.levels[size_t(i)];
        EXPECT_EQ(item.levelId, i + 1);
        ASSERT_EQ(item.steps.size(), 7u);
        ASSERT_EQ(item.levelBonus.size(), 7u);
        for (int j = 0; j < 7; ++j) {
            EXPECT_EQ(item.steps[size_t(j)].sceneName, fmt::format("Level {}.{}", i + 1, j + 1));
            // The bonus name repeats the level number and ignores the step: all seven bonus
            // entries of level 3 are "Level 3-3", while its steps run from "Level 3.1" to "Level
            // 3.7".
            EXPECT_EQ(item.levelBonus[size_t(j)].sceneName, fmt::format("Level {0}-{0}", i + 1));
        }
    }
}

TEST_F(Catalogues, ShippedLevelListIsTheDefaultCatalogue) {
    ConfigManager::LoadConfigs();
    LevelList* shipped = ConfigManager::levelList.Get();
    ASSERT_NE(shipped, nullptr);
    LevelList expected;
    expected.Init();
    // Both lists are written out as JSON and compared there, which covers every serialized field
    // of the entries without needing comparison operators on the types.
    Json a, b;
    Archive wa = Archive::Writer(a), wb = Archive::Writer(b);
    shipped->Serialize(wa);
    expected.Serialize(wb);
    EXPECT_EQ(a["levels"], b["levels"]);
    EXPECT_EQ(a["levelIcons"], b["levelIcons"]);
}

TEST_F(Catalogues, LevelCounterWrapsAroundTheCatalogue) {
    LevelList list;
    list.Init();
    struct Case {
        int counter;
        // The counter starts at 0 and the ids at 1: 25 leaves 1 after division by 12, which is
        // level 2. For -1 the C++ remainder is -1, so the lookup has to correct negative values to
        // reach level 12.
        int levelId;
    } cases[] = {{0, 1}, {11, 12}, {12, 1}, {13, 2}, {25, 2}, {-1, 12}};
    for (const Case& c : cases) {
        ASSERT_NE(list.LevelAt(c.counter), nullptr);
        EXPECT_EQ(list.LevelAt(c.counter)->levelId, c.levelId) << c.counter;
    }
    // An empty list has no size to divide by, so the lookup must return null before it wraps the
    // counter.
    LevelList empty;
    EXPECT_EQ(empty.LevelAt(0), nullptr);
}

TEST_F(Catalogues, GunAndScannerRecordsAreIndexedAndKindMarked) {
    const auto& guns = ConfigGuns::E()->guns;
    const auto& scanners = ConfigScanners::E()->guns;
    for (size_t i = 0; i < guns.size(); ++i) {
        EXPECT_EQ(guns[i].index, int(i));
        EXPECT_TRUE(guns[i].isGun);
    }
    for (size_t i = 0; i < scanners.size(); ++i) {
        EXPECT_EQ(scanners[i].index, int(i));
        EXPECT_FALSE(scanners[i].isGun);
    }
}

// Each case is wrapped as the only level of a list. The error must name the exact entry, and only
// a fragment is compared, so the rest of the message may change.
TEST_F(Catalogues, LevelEntriesThatCanNeverBePlayedAreLoadErrors) {
    struct Case {
        const char* entry;
        const char* fragment;
    } cases[] = {
        {R"("steps": [{"sceneName": ""}])", "$.levels[0].steps[0].sceneName: expected a scene name"},
        {R"("steps": [{"isBossLevel": true}])", "$.levels[0].steps[0]: expected a \"sceneName\""},
        {R"("steps": [{"sceneName": "MainScene"}])", "$.levels[0].steps[0].sceneName: the main scene cannot be a level"},
        {R"("levelBonus": [{"sceneName": "../../etc/passwd"}])", "$.levels[0].levelBonus[0].sceneName: '../../etc/passwd' leaves"},
        {R"("levelBonus": [{"sceneName": "/tmp/x"}])", "leaves the resource folder"},
    };
    for (const Case& c : cases) {
        LevelList list;
        std::optional<std::string> error = FromJson(std::string(R"({"levels": [{)") + c.entry + "}]}", list, "LevelList");
        ASSERT_TRUE(error.has_value()) << c.entry;
        EXPECT_NE(error->find(c.fragment), std::string::npos) << *error;
    }
}

TEST_F(Catalogues, AnItemIndexOtherThanItsPositionIsALoadError) {
    // The second entry sits at position 1 but says 2. Saved records refer to items by number, so
    // an index that disagrees with its position is refused at load.
    const std::string entries = R"({"guns": [{"index": 0}, {"index": 2}]})";
    ConfigGuns guns;
    std::optional<std::string> error = FromJson(entries, guns, "ConfigGuns");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("$.guns[1].index: index 2 at position 1"), std::string::npos) << *error;
    ConfigScanners scanners;
    EXPECT_TRUE(FromJson(entries, scanners, "ConfigScanners").has_value());
    // The same object loads a correct list after the failed attempt, so a refused read does not
    // block a later one.
    EXPECT_FALSE(FromJson(R"({"guns": [{"index": 0}, {"index": 1}]})", scanners, "ConfigScanners").has_value());
}

// Only the part after the last "::" is kept, whatever stands before it, even the parentheses and
// space of an anonymous namespace.
TEST(TypeNames, NamespacesAreDroppedFromTypeNames) {
    struct Case {
        const char* full;
        const char* simple;
    } cases[] = {
        {"GameData", "GameData"},
        {"GameLib::UIManager", "UIManager"},
        {"a::b::Deep", "Deep"},
        {"(anonymous namespace)::Fake", "Fake"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameLib::ShortTypeName(c.full), c.simple) << c.full;
    EXPECT_EQ(GameLib::SimpleTypeName<GameLib::UIManager>(), "UIManager");
}
