/*
 * Checks the order of component callbacks and how activity, destruction, object search and
 * parenting affect each other. Recorder components write lines such as "a.Awake" into one shared
 * journal, which the tests compare after creating, changing or destroying objects and after
 * running frames. Taking the journal also empties it, so a comparison covers just what happened
 * since the one before, and the order of statements in a test matters. Small components defined
 * here spawn, destroy, throw or count from inside their callbacks, and the transform tests compare
 * positions, scales and matrices directly.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/World.h"

using namespace engine;
using namespace enginetest;

namespace {
// The swap hands out the lines and leaves the shared journal empty in one step.
std::vector<std::string> TakeJournal() {
    std::vector<std::string> out;
    out.swap(Recorder::Journal());
    return out;
}
using Lines = std::vector<std::string>;

// Spawns "late" from Update once.
class Spawner : public Component {
public:
    void Update() override {
        // Update runs every frame; without the flag each frame would add another "late" and its
        // lines to the journal.
        if (!spawned) {
            spawned = true;
            GameObject::Create("late")->AddComponent<Recorder>();
        }
    }
    bool spawned = false;
};

class SelfDestroyer : public Component {
public:
    // Destroy is deferred, so this component still exists when the counter is raised after it.
    void Update() override { Destroy(gameObject()); ++updates; }
    int updates = 0;
};
}  // namespace

class Lifecycle : public EngineTest {
protected:
    // The journal outlives a test, so lines left by an earlier one are dropped first.
    Lifecycle() { TakeJournal(); }
};

TEST_F(Lifecycle, OrderAcrossCreationFramesAndDestruction) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, while Start waits for the first frame.
    EXPECT_EQ(TakeJournal(), (Lines{"a.Awake", "a.OnEnable"}));
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
    Destroy(a);
    EXPECT_TRUE(TakeJournal().empty()) << "Destroy is deferred";
    EXPECT_NE(a->GetInstanceID().generation, 0u);
    Ref<GameObject> ref = a;
    // The doomed object still gets a full frame of Update and LateUpdate. OnDisable and OnDestroy
    // follow at the end of it, and from then on the reference reads as empty.
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref) << "a destroyed object reads as empty";
}

TEST_F(Lifecycle, DeactivationIsImmediateAndReachesChildren) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    parent->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    Frames(1);
    // Drops the lines of creation and of the first frame, so that the next comparison sees the
    // deactivation alone.
    TakeJournal();
    parent->SetActive(false);
    EXPECT_EQ(TakeJournal(), (Lines{"p.OnDisable", "c.OnDisable"}));
    // The child's own flag stays set and just its state in the hierarchy changes. That is why
    // activating the parent brings the child back without a call on it.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    Frames(1);
    EXPECT_TRUE(TakeJournal().empty()) << "inactive objects get no Update";
    parent->SetActive(true);
    EXPECT_EQ(TakeJournal(), (Lines{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(Lifecycle, InactiveObjectIsNotAwokenUntilActivated) {
    GameObject* g = GameObject::Create("g");
    // Must come before AddComponent, which would otherwise run Awake at once.
    g->SetActive(false);
    g->AddComponent<Recorder>();
    EXPECT_TRUE(TakeJournal().empty());
    g->SetActive(true);
    EXPECT_EQ(TakeJournal(), (Lines{"g.Awake", "g.OnEnable"}));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    // The spawner creates "late" in the middle of the Update phase. Awake and OnEnable run right
    // there, but the new component gets neither Start nor LateUpdate in the same frame.
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"late.Awake", "late.OnEnable"}));
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentSkipsStartUntilEnabled) {
    GameObject* g = GameObject::Create("g");
    auto* r = g->AddComponent<Recorder>();
    // Disabled before the first frame, so Start has not run yet. It is held back and not lost: it
    // runs in the first frame after enabling, ahead of Update.
    r->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(TakeJournal(), (Lines{"g.Awake", "g.OnEnable", "g.OnDisable"}));
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"g.OnEnable", "g.Start", "g.Update", "g.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyingSelfDuringUpdateFinishesTheFrameSafely) {
    GameObject* g = GameObject::Create("g");
    auto* s = g->AddComponent<SelfDestroyer>();
    // Created after the component that destroys itself, to show that the frame still reaches the
    // objects behind it.
    GameObject::Create("other")->AddComponent<Recorder>();
    Ref<SelfDestroyer> ref = s;
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(TakeJournal(), (Lines{"other.Awake", "other.OnEnable", "other.Start", "other.Update", "other.LateUpdate"}));
}

TEST_F(Lifecycle, FindObjectOfTypeSearchesScenesInLoadOrder) {
    Scene* first = engine.world().CreateScene("first");
    Scene* second = engine.world().CreateScene("second");
    GameObject* inSecond = GameObject::Create("s", second);
    inSecond->AddComponent<Recorder>();
    // The first scene is still empty, so the search moves on to the second.
    EXPECT_EQ(FindObjectOfType<Recorder>()->gameObject(), inSecond);
    GameObject* inFirst = GameObject::Create("f", first);
    GameObject* deep = GameObject::Create("deep", inFirst->transform());
    deep->AddComponent<Recorder>();
    // This object was created later and sits below another one, yet it wins because its scene
    // comes first.
    EXPECT_EQ(FindObjectOfType<Recorder>()->gameObject(), deep);
    inFirst->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Recorder>()->gameObject(), inSecond) << "inactive objects are skipped";
    EXPECT_EQ(FindObjectOfType<Recorder>(true)->gameObject(), deep);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(Lifecycle, ReparentingKeepsWorldPoseAndUpdatesActivity) {
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({1, 2, 3});
    a->transform()->SetEulerAngles({0, 90, 0});
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({5, 0, 0});
    // The world position is kept and the local one recomputed. The offset from the parent is
    // (4,-2,-3) in world axes, and with the parent's yaw of 90 its world X part of 4 becomes local
    // Z.
    b->transform()->SetParent(a->transform());
    EXPECT_NEAR(b->transform()->position().x, 5, 1e-5);
    EXPECT_NEAR(b->transform()->localPosition().z, 4, 1e-5) << "yaw 90 maps local +Z onto world +X";
    a->SetActive(false);
    EXPECT_FALSE(b->activeInHierarchy());
    // Becoming a root again ends the influence of the inactive parent, as the object's own flag
    // was never cleared. It is placed behind the other root, hence index 1.
    b->transform()->SetParent(nullptr);
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 0);
}

namespace {
class BadStart : public Component {
public:
    void Start() override { throw std::runtime_error("broken start"); }
};
class Counter : public Component {
public:
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    int starts = 0, updates = 0;
};
}  // namespace

TEST_F(Lifecycle, AThrowingCallbackIsLoggedAndTheOthersGoOn) {
    LogCapture log;
    GameObject::Create("bad")->AddComponent<BadStart>();
    auto* counter = GameObject::Create("good")->AddComponent<Counter>();
    // The throwing Start must neither end the frame nor keep the other object from its one Start
    // and three Updates.
    Frames(3);
    EXPECT_TRUE(log.Contains("Start of a component on 'bad' failed: broken start"));
    EXPECT_EQ(counter->starts, 1);
    EXPECT_EQ(counter->updates, 3);
}

TEST_F(Lifecycle, ScaleUnderARotationFollowsTheChildsOwnAxes) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetLocalScale({2, 1, 1});
    GameObject* c = GameObject::Create("c", p->transform());
    // After the turn the child's X axis lies along the parent's Y, with scale 1, and its Y axis
    // along the parent's X, with scale 2. The lossy scale is therefore (1,2) in the child's own
    // axes.
    c->transform()->SetLocalEulerAngles({0, 0, 90});
    Vector3 lossy = c->transform()->lossyScale();
    EXPECT_NEAR(lossy.x, 1, 1e-5);
    EXPECT_NEAR(lossy.y, 2, 1e-5);

    GameObject* free = GameObject::Create("free");
    free->transform()->SetPosition({1, 2, 3});
    free->transform()->SetEulerAngles({0, 0, 90});
    Matrix4x4 before = free->transform()->localToWorldMatrix();
    // Keeping the world pose means undoing the parent's stretch. The object's Y axis lies along
    // the parent's X, which is scaled by 2, so its local Y scale has to become 0.5.
    free->transform()->SetParent(p->transform(), true);
    Matrix4x4 after = free->transform()->localToWorldMatrix();
    // The matrix is indexed by column first. The fourth row is left out, as it is constant in an
    // affine transform.
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 3; ++row) EXPECT_NEAR(after[col][row], before[col][row], 1e-5) << col << "," << row;
    EXPECT_NEAR(free->transform()->localScale().y, 0.5f, 1e-5);
}
