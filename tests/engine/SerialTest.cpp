/*
 * Checks that records, components and whole object trees survive the way through JSON and through
 * cloning. Each type lists its fields once in Serialize, and that one list serves both reading and
 * writing; registered components can then be named by type in files. Plain records go through
 * FromJson, which returns an error text or nothing, while scenes and nodes go through SceneManager
 * and ObjectIO, which log the error and return null. Errors and warnings name the spot as a path
 * starting at $. Scenes and templates loaded by name come from fixture files that use the
 * component types registered here.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/serial/ObjectIO.h"
#include "engine/serial/TypeRegistry.h"

using namespace engine;
using namespace enginetest;

namespace {
enum class Mood { Calm, Angry };

// A plain record, not a component, nested in Walker and Landing. The default hp of 10 is what a
// read leaves when the key is absent.
struct Stats {
    int hp = 10;
    std::vector<float> weights;
    void Serialize(Archive& a) {
        a.Field("hp", hp);
        a.Field("weights", weights);
    }
};

// Carries fields of many kinds: numbers, text, an enum, a colour, a nested record and references
// to an object, a component and a transform.
class Walker : public Component {
public:
    float moveSpeed = 1;
    bool isEnemy = false;
    std::string label;
    Mood mood = Mood::Calm;
    Color tint;
    Stats stats;
    Ref<GameObject> target;
    Ref<Walker> buddy;
    Ref<Transform> hand;
    // Not listed in the serialized fields, so no file or clone can set it; it tells what Awake
    // saw.
    bool awokeWithBuddy = false;

    // A reference that was resolved only after Awake would leave this false.
    void Awake() override { awokeWithBuddy = bool(buddy); }
    // The second macro argument names the base whose fields are handled along with these.
    SERIALIZE_FIELDS(Walker, Component) {
        archive.Field("moveSpeed", moveSpeed);
        archive.Field("isEnemy", isEnemy);
        archive.Field("label", label);
        archive.Field("mood", mood);
        archive.Field("tint", tint);
        archive.Field("stats", stats);
        archive.Field("target", target);
        archive.Field("buddy", buddy);
        archive.Field("hand", hand);
    }
};
// Makes the type known to files as "Walker"; a type without this is reported as unknown or not
// registered.
REGISTER_COMPONENT(Walker);

class Runner : public Walker {
public:
    float stride = 0.5f;
    // Lists its own field alone; moveSpeed, label and the rest come through the base named in the
    // macro.
    SERIALIZE_FIELDS(Runner, Walker) { archive.Field("stride", stride); }
};
REGISTER_COMPONENT(Runner);

// Overriding Serialize by hand would drop Walker's fields; registration refuses such a type.
struct HandWritten : Walker {
    // Handles `stride` and does not call Walker's version, so moveSpeed and the others would be
    // neither read nor written.
    void Serialize(Archive& a) override { a.Field("stride", stride); }
    float stride = 0;
};
// Checked while compiling, once for a type that breaks the chain and once for one that keeps it,
// so a test that gave the same answer for both would not build.
static_assert(!detail::ChainsSerialize<HandWritten>());
static_assert(detail::ChainsSerialize<Runner>());

// The names are out of alphabetical order on purpose of the test: a writer that sorted its keys
// would put alpha first and zeta last.
struct Ordered {
    int zeta = 1;
    std::string alpha = "a";
    bool middle = true;
    void Serialize(Archive& a) {
        a.Field("zeta", zeta);
        a.Field("alpha", alpha);
        a.Field("middle", middle);
    }
};

struct Landing {
    std::optional<Stats> spot;
    void Serialize(Archive& a) { a.Field("spot", spot); }
};

}  // namespace

class Serial : public EngineTest {};

TEST_F(Serial, RecordsKeepDeclarationOrderAndRoundTrip) {
    Ordered o;
    o.zeta = 7;
    EXPECT_EQ(ToJson(o), R"({"zeta":7,"alpha":"a","middle":true})");
    Ordered back;
    // An empty result means success. The keys come in another order than the fields, so they have
    // to be matched by name.
    EXPECT_FALSE(FromJson(R"({"alpha":"b","zeta":3})", back).has_value());
    EXPECT_EQ(back.zeta, 3);
    EXPECT_EQ(back.alpha, "b");
    EXPECT_TRUE(back.middle) << "absent keys keep their defaults";
}

TEST_F(Serial, OptionalValuesAreNullWhenNoneAndCheckedWhenPresent) {
    Landing none;
    EXPECT_EQ(ToJson(none), R"({"spot":null})");
    Landing some;
    some.spot = Stats{3, {0.5f}};
    EXPECT_EQ(ToJson(some), R"({"spot":{"hp":3,"weights":[0.5]}})");

    struct Case {
        const char* text;
        bool before;   // the field held a value before the read
        bool present;  // and after it
        // Compared only when a value is present, so the zeros in the first two rows are not
        // checked. The last row gets 10 from the default in Stats.
        int hp;
    } cases[] = {{R"({})", false, false, 0},
                 {R"({"spot":null})", true, false, 0},
                 {R"({"spot":{"hp":4}})", false, true, 4},
                 {R"({"spot":{}})", false, true, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Landing back;
        // Filled beforehand so that the null has something to clear; an optional that was empty
        // anyway would prove nothing.
        if (c.before) back.spot = Stats{};
        ASSERT_FALSE(FromJson(c.text, back).has_value());
        ASSERT_EQ(back.spot.has_value(), c.present);
        if (c.present) EXPECT_EQ(back.spot->hp, c.hp);
    }
    Landing wrong;
    std::optional<std::string> error = FromJson(R"({"spot":{"hp":"x"}})", wrong, "save");
    // Stops the test here, as `error` is dereferenced below.
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("$.spot.hp: expected an integer"), std::string::npos) << *error;
}

TEST_F(Serial, RecordErrorsNamePathAndExpectation) {
    struct Case {
        const char* text;
        const char* fragment;
    } cases[] = {
        {R"({"zeta": "x"})", "$.zeta: expected an integer"},
        {R"({"zeta": 1, "middle": "yes"})", "$.middle: expected a boolean"},
        {R"({"zeta": )", "malformed JSON"},
        {R"([1,2])", "expected an object"},
    };
    for (const Case& c : cases) {
        // A new record for each text, so a field set before one error cannot affect the next case.
        Ordered o;
        std::optional<std::string> error = FromJson(c.text, o, "save");
        ASSERT_TRUE(error.has_value()) << c.text;
        EXPECT_NE(error->find(c.fragment), std::string::npos) << *error;
    }
}

TEST_F(Serial, SceneFileBuildsObjectsWithResolvedReferencesBeforeAwake) {
    Scene* scene = SceneManager::LoadScene("Refs", true);
    ASSERT_NE(scene, nullptr);
    GameObject* a = World::Current().Find("A");
    GameObject* b = World::Current().Find("B");
    ASSERT_TRUE(a && b);
    auto* wa = a->GetComponent<Walker>();
    auto* wb = b->GetComponent<Walker>();
    EXPECT_FLOAT_EQ(wa->moveSpeed, 2.5f);
    EXPECT_EQ(wa->mood, Mood::Angry);
    // The expected red channel is the byte 0xB0 = 176 scaled to 0..1, 176 / 255, about 0.69.
    EXPECT_NEAR(wa->tint.r, 0xB0 / 255.0f, 1e-6);
    EXPECT_EQ(wa->stats.weights.size(), 2u);
    // Files refer to objects by id; after loading, the references lead to the live object and
    // component of B.
    EXPECT_EQ(wa->target.Get(), b);
    EXPECT_EQ(wa->buddy.Get(), wb);
    EXPECT_TRUE(wa->awokeWithBuddy) << "references are in place when Awake runs";
    EXPECT_EQ(b->layer(), 12);
    EXPECT_NEAR(b->transform()->position().y, 3, 1e-5) << "child pose is relative to its parent";
}

TEST_F(Serial, CloneRemapsInsideReferencesAndKeepsOutsideOnes) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->transform());
    auto* w = root->AddComponent<Walker>();
    // One reference points inside the copied tree and the next outside it. In the clone the first
    // has to lead to the clone's own child, the second to the same outside Walker as before.
    w->target = child;
    w->buddy = outside->AddComponent<Walker>();
    w->label = "original";
    GameObject* clone = Instantiate(root, Vector3(4, 0, 0), Quaternion(1, 0, 0, 0));
    ASSERT_NE(clone, nullptr);
    auto* cw = clone->GetComponent<Walker>();
    EXPECT_EQ(cw->label, "original");
    EXPECT_EQ(cw->target.Get(), clone->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(cw->buddy.Get(), w->buddy.Get());
    EXPECT_FLOAT_EQ(clone->transform()->position().x, 4);
    // Cloning a component returns the matching component of the copy, not the object it sits on.
    Walker* copied = Instantiate(w);
    EXPECT_NE(copied, w);
    EXPECT_EQ(copied->label, "original");
}

TEST_F(Serial, TemplateInstanceTakesTheNodesOverrides) {
    ASSERT_NE(SceneManager::LoadScene("WithTemplate", true), nullptr);
    GameObject* g = World::Current().Find("Placed");
    ASSERT_NE(g, nullptr);
    auto* w = g->GetComponent<Walker>();
    // The node's value wins where it gives one; label, which it leaves out, stays as the template
    // has it.
    EXPECT_FLOAT_EQ(w->moveSpeed, 9);
    EXPECT_EQ(w->label, "from template");
    // The reference leads to the child of this instance, so ids written in the template are
    // resolved among the objects made from it.
    EXPECT_EQ(w->target.Get(), g->transform()->GetChild(0)->gameObject()) << "the template's own ids";
    EXPECT_EQ(g->GetComponents<Walker>().size(), 1u) << "overrides patch, they do not add";
}

TEST_F(Serial, BadFilesFailCleanlyWithAClearMessage) {
    struct Case {
        const char* scene;
        const char* fragment;
    } cases[] = {
        {"Malformed", "malformed JSON"},
        {"UnknownType", "$.objects[0].components[0]: unknown component type 'Nope'"},
        {"WrongType", "$.objects[0].components[0].moveSpeed: expected a number"},
        {"Dangling", "dangling reference to id 99"},
        {"Overflow", "malformed JSON"},  // 1e400 overflows a double
        {"Missing", "not found"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Taken before the load, so the count below shows that objects built before the error was
        // met are destroyed again.
        size_t before = Object::LiveCount();
        EXPECT_EQ(SceneManager::LoadScene(c.scene, true), nullptr) << c.scene;
        EXPECT_TRUE(log.Contains(c.fragment)) << c.scene << ": " << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_EQ(Object::LiveCount(), before) << c.scene << " left objects behind";
        // A failed scene must not stay registered under its name either.
        EXPECT_EQ(SceneManager::GetSceneByName(c.scene), nullptr);
    }
}

TEST_F(Serial, AsyncLoadAndUnloadCompleteOverFrames) {
    AsyncOperation load = SceneManager::LoadSceneAsync("Refs", true);
    // The call only queues the work: until a frame runs, the scene cannot be found and the
    // operation is not done.
    EXPECT_FALSE(load.isDone());
    EXPECT_EQ(SceneManager::GetSceneByName("Refs"), nullptr);
    Frames(1);
    EXPECT_TRUE(load.isDone());
    ASSERT_NE(SceneManager::GetSceneByName("Refs"), nullptr);
    AsyncOperation unload = SceneManager::UnloadSceneAsync("Refs");
    // Unloading waits for a frame in the same way, so the scene is still there right after the
    // call.
    EXPECT_NE(SceneManager::GetSceneByName("Refs"), nullptr);
    Frames(1);
    EXPECT_TRUE(unload.isDone());
    EXPECT_EQ(SceneManager::GetSceneByName("Refs"), nullptr);
    // The scene's objects go with it.
    EXPECT_EQ(World::Current().Find("A"), nullptr);
}

TEST_F(Serial, ReferencesToTransformsResolveInFilesAndClones) {
    // The id 5 belongs to the bone's transform, and the Walker that names it sits on the parent,
    // so the reference crosses from one object of the tree to another.
    Json node = Json::parse(R"({"name": "rig", "children": [{"name": "bone", "transform": {"id": 5}}],
                               "components": [{"type": "Walker", "hand": 5}]})");
    GameObject* rig = ObjectIO::ReadObject(node, "inline", {});
    ASSERT_NE(rig, nullptr);
    Transform* bone = rig->transform()->GetChild(0);
    EXPECT_EQ(rig->GetComponent<Walker>()->hand.Get(), bone);
    GameObject* clone = Instantiate(rig);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetComponent<Walker>()->hand.Get(), clone->transform()->GetChild(0)) << "remapped into the clone";
}

// The switch is not among Walker's own fields, so it has to be handled for components in general,
// in reading as in cloning.
TEST_F(Serial, EveryComponentKeepsItsEnableSwitchThroughFilesAndClones) {
    Json node = Json::parse(R"({"name": "n", "components": [{"type": "Walker", "enabled": false}]})");
    GameObject* g = ObjectIO::ReadObject(node, "inline", {});
    ASSERT_NE(g, nullptr);
    auto* w = g->GetComponent<Walker>();
    EXPECT_FALSE(w->enabled());
    EXPECT_FALSE(w->isActiveAndEnabled());
    GameObject* clone = Instantiate(g);
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->GetComponent<Walker>()->enabled());
}

TEST_F(Serial, CloningOneComponentFindsItsCopyPastUnregisteredNeighbours) {
    // Never registered, so it cannot be cloned; it stands before the two Walkers.
    struct Unregistered : Component {};
    GameObject* g = GameObject::Create("g");
    g->AddComponent<Unregistered>();
    g->AddComponent<Walker>()->label = "first";
    Walker* second = g->AddComponent<Walker>();
    second->label = "second";
    // Finding the copy by type alone would return the Walker labelled "first", so the label shows
    // that the right one was matched.
    Walker* copy = Instantiate(second);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->label, "second");
    // Opened after the successful clone, so it holds just what the failing one reports.
    LogCapture log;
    EXPECT_EQ(Instantiate(g->GetComponent<Unregistered>()), nullptr);
    EXPECT_TRUE(log.Contains("not registered"));
}

TEST_F(Serial, UnknownKeysAreWarnedWithFileAndPath) {
    LogCapture log;
    Json node = Json::parse(R"({"name": "n", "colour": 1, "transform": {"positon": [0, 1, 0]},
        "components": [{"type": "Walker", "vaule": 3, "stats": {"hp": 2, "hq": 1}}],
        "children": [{"name": "c", "actve": false}]})");
    GameObject* g = ObjectIO::ReadObject(node, "inline.json", {});
    ASSERT_NE(g, nullptr) << "an unknown key is a warning, not an error";
    // A known key beside an unknown one in the same record is still read.
    EXPECT_EQ(g->GetComponent<Walker>()->stats.hp, 2);
    // The node passed in is addressed as $[0], and nested records and children extend that path,
    // each with its own index.
    for (const char* path : {"inline.json: $[0].colour", "inline.json: $[0].transform.positon",
                             "inline.json: $[0].components[0].vaule", "inline.json: $[0].components[0].stats.hq",
                             "inline.json: $[0].children[0].actve"})
        EXPECT_TRUE(log.Contains(std::string(path) + ": unknown key")) << path;
    // Exactly one warning for each misspelt key, so none of the correct keys raised one.
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);

    // Plain records follow the same rule: the read succeeds and the warning starts with the name
    // given as the source.
    log.Clear();
    Ordered record;
    EXPECT_FALSE(FromJson(R"({"zeta": 2, "alhpa": "x"})", record, "save").has_value());
    EXPECT_TRUE(log.Contains("save: $.alhpa: unknown key"));
}

// The template already holds two Walkers. The node's entry must change the first and leave the
// count at 2 and the second at speed 1.
TEST_F(Serial, NodePatchingATemplatePatchesItsFirstComponentOfThatType) {
    Json node = Json::parse(R"({"prefab": "Prefabs/TwoWalkers", "components": [{"type": "Walker", "moveSpeed": 4}]})");
    GameObject* g = ObjectIO::ReadObject(node, "inline", {});
    ASSERT_NE(g, nullptr);
    std::vector<Walker*> walkers = g->GetComponents<Walker>();
    ASSERT_EQ(walkers.size(), 2u);
    EXPECT_EQ(walkers[0]->label, "first");
    EXPECT_FLOAT_EQ(walkers[0]->moveSpeed, 4) << "the one GetComponent finds";
    EXPECT_FLOAT_EQ(walkers[1]->moveSpeed, 1);
}

TEST_F(Serial, NumbersOutsideTheirFieldsRangeAreLoadErrors) {
    // Each field is narrower than the numbers JSON can hold, so a plain cast would lose the value
    // without notice.
    struct Wide {
        int i = 0;
        uint8_t small = 0;
        float f = 0;
        Mood mood = Mood::Calm;
        void Serialize(Archive& a) {
            a.Field("i", i);
            a.Field("small", small);
            a.Field("f", f);
            a.Field("mood", mood);
        }
    };
    struct Case {
        // The values sit just outside a range or far beyond it. 2147483648 is one more than an int
        // holds; 4294967296 is 2^32, which cut to 32 bits would turn into 0 and pass for Calm;
        // 1e39 is above the largest float, about 3.4e38.
        const char* text;
        const char* fragment;
    } cases[] = {
        {R"({"i": 2147483648})", "$.i: expected an integer in -2147483648..2147483647, got 2147483648"},
        {R"({"i": -2147483649})", "$.i: expected an integer in"},
        {R"({"i": 18446744073709551615})", "$.i: expected an integer in"},
        {R"({"i": 1e30})", "$.i: expected an integer in"},
        {R"({"i": -1e300})", "$.i: expected an integer in"},
        {R"({"i": 2.5})", "$.i: expected an integer"},
        {R"({"small": 256})", "$.small: expected an integer in 0..255"},
        {R"({"small": -1})", "$.small: expected an integer in 0..255"},
        {R"({"f": 1e39})", "$.f: expected a number within"},
        {R"({"mood": 4294967296})", "$.mood: expected an integer in"},
        {R"({"i": 1e400})", "malformed JSON"},
    };
    for (const Case& c : cases) {
        Wide w;
        std::optional<std::string> error = FromJson(c.text, w, "save");
        ASSERT_TRUE(error.has_value()) << c.text;
        EXPECT_NE(error->find(c.fragment), std::string::npos) << *error;
    }
    Wide w;
    // The limits themselves are valid: the smallest int, the largest uint8_t and a float just
    // inside its range.
    EXPECT_FALSE(FromJson(R"({"i": -2147483648, "small": 255, "f": -3.4e38, "mood": 1})", w).has_value());
    EXPECT_EQ(w.i, INT32_MIN);
    EXPECT_EQ(w.small, 255);
    // The value decides, not the way it is written: 3.0 has no fraction and is read as 3, while
    // 2.5 is refused above.
    EXPECT_FALSE(FromJson(R"({"i": 3.0})", w).has_value()) << "a whole float is an integer";
    EXPECT_EQ(w.i, 3);

    LogCapture log;
    // The same check applies inside a record nested in a component. 1e10 does not fit an int, and
    // the whole object fails to load.
    Json node = Json::parse(R"({"components": [{"type": "Walker", "stats": {"hp": 1e10}}]})");
    EXPECT_EQ(ObjectIO::ReadObject(node, "inline", {}), nullptr);
    EXPECT_TRUE(log.Contains("inline: $[0].components[0].stats.hp: expected an integer in"));
}

TEST_F(Serial, DeepNestingIsALoadErrorAndPathsStayCheap) {
    // Thousands of nested children: a clear error instead of a stack overflow.
    Json deep = Json::object();
    // Builds from the inside out: each pass makes the tree so far the only child of a new node.
    // Moving it avoids copying the whole tree 5000 times.
    for (int i = 0; i < 5000; ++i) deep = Json{{"children", Json::array({std::move(deep)})}};
    LogCapture log;
    World::Current().CreateScene("Deep");  // a scene is an object too: made before counting
    size_t before = Object::LiveCount();
    EXPECT_EQ(ObjectIO::ReadObject(deep, "deep", {}), nullptr);
    EXPECT_TRUE(log.Contains("nested more than 128 deep"));
    EXPECT_EQ(Object::LiveCount(), before);

    // Within the limit the error still names the whole path.
    Json ok = Json{{"components", Json::array({Json{{"type", "Walker"}, {"moveSpeed", "fast"}}})}};
    // 100 levels stay under the limit of 128, so the bad speed at the bottom is what gets
    // reported.
    for (int i = 0; i < 100; ++i) ok = Json{{"children", Json::array({std::move(ok)})}};
    log.Clear();
    EXPECT_EQ(ObjectIO::ReadObject(ok, "deep", {}), nullptr);
    std::string path = "$[0]";
    // Adds one step for each wrapping above, so the expected path has 100 of them before the
    // component.
    for (int i = 0; i < 100; ++i) path += ".children[0]";
    EXPECT_TRUE(log.Contains(path + ".components[0].moveSpeed: expected a number"));

    log.Clear();
    // A template that contains itself would expand without end; the loader names it and gives up.
    EXPECT_EQ(ObjectIO::ReadObject(Json{{"prefab", "Prefabs/PlacesItself"}}, "loop", {}), nullptr);
    EXPECT_TRUE(log.Contains("template 'Prefabs/PlacesItself' places itself"));
    // Compared with the count from before the first load, so it covers all three failures.
    EXPECT_EQ(Object::LiveCount(), before);
}

TEST_F(Serial, DerivedComponentsReadAndWriteTheirBasesFields) {
    // The three values differ from the defaults 1, "" and 0.5, so a field that was skipped would
    // show.
    Json node = Json::parse(R"({"components": [{"type": "Runner", "moveSpeed": 3, "label": "r", "stride": 2}]})");
    GameObject* g = ObjectIO::ReadObject(node, "inline", {});
    ASSERT_NE(g, nullptr);
    GameObject* clone = Instantiate(g);
    ASSERT_NE(clone, nullptr);
    // The loaded object checks reading; the clone checks that the base's fields are also written
    // and read back.
    for (GameObject* o : {g, clone}) {
        auto* r = o->GetComponent<Runner>();
        ASSERT_NE(r, nullptr);
        EXPECT_FLOAT_EQ(r->moveSpeed, 3);
        EXPECT_EQ(r->label, "r");
        EXPECT_FLOAT_EQ(r->stride, 2);
    }
}
