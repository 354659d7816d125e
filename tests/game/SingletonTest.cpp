/*
 * Checks how four kinds of shared object come into being, are found again and go away: a plain one
 * for the process, a scene component made on demand, a scene component that has to be placed by
 * hand, and a configuration asset loaded from a file. Small types declared here stand on the
 * library's templates, and the tests reach them through the static accessors. The configuration
 * tests read the captured log to tell a real load from a cached answer, so they clear it between
 * steps. The last test points the resource root at a temporary folder, where it can change the
 * file between two accesses.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "GameFixture.h"
#include "GameLib/ManualSingletonMono.h"
#include "GameLib/ScriptableObjectConfig.h"
#include "GameLib/Singleton.h"
#include "GameLib/SingletonMono.h"
#include "engine/core/Log.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/ConfigGuns.h"

using namespace engine;
using namespace gametest;

namespace {
// Passes itself to the template, which gives each derived type an instance of its own.
class Counter : public GameLib::Singleton<Counter> {
public:
    int value = 0;
};

class Tracker : public GameLib::SingletonMono<Tracker> {};
class Registrar : public GameLib::ManualSingletonMono<Registrar> {};
}  // namespace

namespace testconfigs {
// A configuration type in a namespace: only its last name part names the file.
class ConfigGuns : public GameLib::ScriptableObjectConfig<ConfigGuns> {
public:
    std::vector<ConfigGun> guns;
    SERIALIZE_FIELDS(ConfigGuns, GameLib::ScriptableObjectConfig<ConfigGuns>) { archive.Field("guns", guns); }
};
class LateConfig : public GameLib::ScriptableObjectConfig<LateConfig> {
public:
    int value = 0;
    SERIALIZE_FIELDS(LateConfig, GameLib::ScriptableObjectConfig<LateConfig>) { archive.Field("value", value); }
};
}  // namespace testconfigs
// Registered under a name of its own, because the game has a ConfigGuns too. A file that names the
// game's type therefore does not produce this class.
REGISTER_ASSET_AS(testconfigs::ConfigGuns, "TestConfigGuns");
// This name has to match the "type" entry in the JSON that the last test writes.
REGISTER_ASSET_AS(testconfigs::LateConfig, "LateConfig");

class Singletons : public GameTest {};

TEST_F(Singletons, PlainSingletonIsOneObjectForTheProcess) {
    Counter::I().value = 7;
    EXPECT_EQ(&Counter::I(), &Counter::instance());
    EXPECT_EQ(Counter::instance().value, 7);
}

TEST_F(Singletons, SceneSingletonMadeOnceAsBracketedObjectAndRefilledAfterDestruction) {
    // Has to come before the first call of I(), which would create the object and make the check
    // meaningless.
    EXPECT_FALSE(Tracker::IsInstanceValid()) << "the validity check never creates one";
    Tracker* made = Tracker::I();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, "[@Tracker]");
    EXPECT_EQ(Tracker::I(), made);
    EXPECT_EQ(Tracker::instance(), made);
    EXPECT_EQ(FindObjectsOfType<Tracker>().size(), 1u);

    // Destroys at once and not at the end of a frame, so the slot can be checked on the next line
    // and the object placed afterwards is the only candidate.
    DestroyImmediate(made->gameObject());
    EXPECT_FALSE(Tracker::IsInstanceValid());
    GameObject* placed = GameObject::Create("Placed");
    Tracker* existing = placed->AddComponent<Tracker>();
    EXPECT_EQ(Tracker::I(), existing) << "an existing active one is found before one is made";
    // Reset gives the object the plain type name, without the brackets and the @ of an object that
    // the singleton made for itself: "Placed" becomes "Tracker".
    existing->Reset();
    EXPECT_EQ(placed->name, "Tracker");
}

TEST_F(Singletons, SceneSingletonSkipsInactiveObjects) {
    GameObject* asleep = GameObject::Create("Asleep");
    Tracker* inactive = asleep->AddComponent<Tracker>();
    asleep->SetActive(false);
    // The only Tracker made here sits on an inactive object, so I() must return something other
    // than that component.
    EXPECT_NE(Tracker::I(), inactive);
}

TEST_F(Singletons, ManualSingletonFirstToWakeOwnsTheSlotUntilDestroyed) {
    GameObject* first = GameObject::Create("First");
    // Adding the component is enough to claim the slot; no frame runs before the second one is
    // added.
    Registrar* a = first->AddComponent<Registrar>();
    GameObject* second = GameObject::Create("Second");
    Registrar* b = second->AddComponent<Registrar>();
    EXPECT_EQ(Registrar::I(), a);
    // The component that does not own the slot goes first. If its destruction cleared the slot
    // regardless of the owner, the next check would fail while the first one is still alive.
    DestroyImmediate(second);
    EXPECT_EQ(Registrar::I(), a) << "the second one leaves the slot alone";
    DestroyImmediate(first);
    EXPECT_FALSE(Registrar::IsInstanceValid());
    EXPECT_EQ(Registrar::I(), nullptr) << "a manual singleton never makes itself";
    (void)b;
}

TEST_F(Singletons, ConfigLoadsFromConfigsByShortNameAndCaches) {
    LogCapture log;
    testconfigs::ConfigGuns* loaded = testconfigs::ConfigGuns::E();
    // The file holds the game's ConfigGuns, which is not this type: the load must report it.
    EXPECT_EQ(loaded, nullptr);
    EXPECT_TRUE(log.Contains("Resources/Configs/ConfigGuns cannot found ")) << "the namespace is dropped from the path";

    // Cleared so that the success message looked for below can only come from the game's own type.
    log.Clear();
    ConfigGuns* guns = ConfigGuns::E();
    ASSERT_NE(guns, nullptr);
    EXPECT_TRUE(log.Contains("Load resources/Configs/ConfigGuns Success"));
    log.Clear();
    EXPECT_EQ(ConfigGuns::E(), guns);
    EXPECT_FALSE(log.Contains("Load resources")) << "the second access is served from the cache";

    // The log was last cleared before the cached access, so a success message found after this
    // line proves a second load from the file.
    Resources::UnloadAll();
    EXPECT_NE(ConfigGuns::E(), nullptr) << "an unloaded asset is loaded again";
    EXPECT_TRUE(log.Contains("Load resources/Configs/ConfigGuns Success"));
}

TEST_F(Singletons, AConfigThatFailedToLoadIsTriedAgainOnTheNextAccess) {
    // The process id keeps test runs that happen at the same time out of each other's folder.
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("xenoscan-configs-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "Configs");
    Resources::SetRoot(root.string());
    // The stream is a temporary, so it is flushed and closed when the statement ends and the next
    // access reads the complete file. Opening it also empties the file, so the second write
    // replaces the broken text.
    auto write = [&](const std::string& text) { std::ofstream(root / "Configs" / "LateConfig.json") << text; };
    using testconfigs::LateConfig;
    LogCapture log;

    EXPECT_EQ(LateConfig::E(), nullptr) << "not there yet";
    EXPECT_TRUE(log.Contains("Resources/Configs/LateConfig cannot found "));
    log.Clear();
    EXPECT_EQ(LateConfig::E(), nullptr);
    EXPECT_TRUE(log.Contains("Resources/Configs/LateConfig cannot found ")) << "every failed access says so";

    // The text stops where the value should be, so it is not valid JSON. The failure must give
    // null and must not be remembered as the answer for later accesses.
    write(R"({"type": "LateConfig", "value": )");  // arrives broken
    EXPECT_EQ(LateConfig::E(), nullptr);
    write(R"({"type": "LateConfig", "value": 42})");  // and is mended
    LateConfig* loaded = LateConfig::E();
    ASSERT_NE(loaded, nullptr) << "the next access reads the file again";
    EXPECT_EQ(loaded->value, 42);
    // Only a successful load is kept: the same object comes back now, unlike after the failures
    // above.
    EXPECT_EQ(LateConfig::E(), loaded);
    std::filesystem::remove_all(root);
}
