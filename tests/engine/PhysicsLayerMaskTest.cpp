/*
 * Checks the table of layer names, the bit masks built from it, and how a mask is read from and
 * written to JSON. The table is static and shared by all tests, so the fixture resets it around
 * each one. A test names the layers it needs first, because GetMask and the JSON reader both look
 * names up at the moment they are called.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/serial/Archive.h"

using namespace engine;

namespace {
class PhysicsLayerMask : public ::testing::Test {
protected:
    // Resetting before as well as after means a test starts from the built-in names even if
    // something that ran earlier left its own behind.
    PhysicsLayerMask() { LayerMask::ResetLayerNames(); }
    ~PhysicsLayerMask() override { LayerMask::ResetLayerNames(); }
};

// A minimal serializable type. FromJson writes into an existing Holder, so the value set
// beforehand shows whether a field was read or left alone.
struct Holder {
    LayerMask characterLayer;
    void Serialize(Archive& a) { a.Field("characterLayer", characterLayer); }
};
}  // namespace

TEST_F(PhysicsLayerMask, BuiltInAndGameLayerNames) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Hidden"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    // Layer 2 is the only bit missing: ~(1u << 2) is 0xFFFFFFFB.
    EXPECT_EQ(Physics::DefaultRaycastLayers, ~(1u << LayerMask::NameToLayer("Ignore Raycast")));

    EXPECT_TRUE(LayerMask::SetLayerName(10, "Visible"));
    EXPECT_TRUE(LayerMask::SetLayerName(12, "Hidden"));
    EXPECT_TRUE(LayerMask::SetLayerName(31, "Last"));
    EXPECT_EQ(LayerMask::NameToLayer("Hidden"), 12);
    EXPECT_EQ(LayerMask::LayerToName(12), "Hidden");
    EXPECT_EQ(LayerMask::NameToLayer("hidden"), -1);  // names are case-sensitive, as in Unity
    EXPECT_EQ(LayerMask::GetMask({"Default", "Hidden"}), (1u << 0) | (1u << 12));
    // The highest layer uses the top bit, so the mask has to be unsigned; 1 << 31 on a signed int
    // would be trouble.
    EXPECT_EQ(LayerMask::GetMask({"Last"}), 1u << 31);
    EXPECT_EQ(LayerMask::GetMask({}), 0u);

    // Renaming moves the name; clearing frees it.
    EXPECT_TRUE(LayerMask::SetLayerName(12, "Inside"));
    EXPECT_EQ(LayerMask::NameToLayer("Hidden"), -1);
    EXPECT_TRUE(LayerMask::SetLayerName(12, ""));
    EXPECT_EQ(LayerMask::NameToLayer("Inside"), -1);

    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Visible"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
}

TEST_F(PhysicsLayerMask, BadNamesAndLayersAreLoggedAndRefused) {
    LayerMask::SetLayerName(10, "Visible");
    LogCapture log;
    EXPECT_FALSE(LayerMask::SetLayerName(2, "Shootable"));  // built in
    EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
    EXPECT_FALSE(LayerMask::SetLayerName(11, "Visible"));  // already names layer 10
    EXPECT_EQ(LayerMask::LayerToName(11), "");
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Beyond"));
    EXPECT_FALSE(LayerMask::SetLayerName(-1, "Before"));
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // An unknown name is logged and adds no bit, while the known names in the same list still
    // count.
    EXPECT_EQ(LayerMask::GetMask({"Visible", "Nowhere"}), 1u << 10);
    // One for each of the four refused names, one for looking up layer 40 and one for the unknown
    // name in GetMask. Reading the unnamed layer 11 is no error.
    EXPECT_EQ(log.Count(LogLevel::Error), 6);
    EXPECT_TRUE(log.Contains("Nowhere"));
    // Setting a layer's own name again is no conflict.
    EXPECT_TRUE(LayerMask::SetLayerName(10, "Visible"));
}

TEST_F(PhysicsLayerMask, MasksInFilesAreBitSetsOrLayerNames) {
    LayerMask::SetLayerName(10, "Visible");
    LayerMask::SetLayerName(13, "Miss");
    struct ReadCase {
        const char* json;
        std::optional<uint32_t> bits;  // nullopt: a load error naming `error`
        const char* error = "";
    };
    // 9216 is 1024 + 8192, bits 10 and 13. Both -1 and 4294967295 stand for all 32 bits, while
    // 4294967296 needs a 33rd and is refused. Arrays may hold names only, so a layer number inside
    // one is an error too.
    for (const ReadCase& c : std::initializer_list<ReadCase>{
             {R"({"characterLayer": 9216})", 9216u},
             {R"({"characterLayer": -1})", 0xFFFFFFFFu},
             {R"({"characterLayer": 4294967295})", 0xFFFFFFFFu},
             {R"({"characterLayer": ["Visible", "Miss", "Default"]})", (1u << 10) | (1u << 13) | 1u},
             {R"({"characterLayer": []})", 0u},
             {R"({})", 7u},  // absent: kept
             {R"({"characterLayer": ["Visible", "Nowhere"]})", std::nullopt,
              "$.characterLayer[1]: no layer is named 'Nowhere'"},
             {R"({"characterLayer": [10]})", std::nullopt, "a layer name"},
             {R"({"characterLayer": 4294967296})", std::nullopt, "32 bits"},
             {R"({"characterLayer": "Visible"})", std::nullopt, "an integer bit set or an array of layer names"},
         }) {
        SCOPED_TRACE(c.json);
        Holder holder;
        // A non-zero start value tells an absent field, which keeps 7, from an empty array, which
        // sets 0.
        holder.characterLayer = 7u;
        std::optional<std::string> error = FromJson(c.json, holder, "input.json");
        if (c.bits) {
            ASSERT_FALSE(error) << *error;
            EXPECT_EQ(holder.characterLayer.value, *c.bits);
        } else {
            ASSERT_TRUE(error);
            // Only part of the message is compared, so its wording can grow around these pieces;
            // the file name must be in it as well.
            EXPECT_NE(error->find(c.error), std::string::npos) << *error;
            EXPECT_NE(error->find("input.json"), std::string::npos) << *error;
        }
    }

    Holder holder;
    holder.characterLayer = LayerMask::GetMask({"Visible", "Miss"});
    // Masks are written as a number even when their layers have names, so renaming a layer later
    // does not change what a saved file means.
    EXPECT_EQ(ToJson(holder), R"({"characterLayer":9216})");
}
