/*
 * Checks when a scene and its objects go away after SceneManager::LoadScene, both during a frame
 * and between frames. In the first test a component loads a scene from its own Update and writes
 * what it finds into a report held by the test, while a Recorder on a second object journals its
 * callbacks; one frame is run, then both are read. The second test loads the same name twice with
 * no frame running. Old scenes and objects are checked through Ref handles, because a raw pointer
 * could not tell that its target is gone.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

using namespace engine;
using namespace enginetest;

namespace {
struct SwapReport {
    Scene* loaded = nullptr;
    bool callerAliveAfterLoad = false;
    std::string callerNameAfterLoad;
    int destroyed = 0;
};

// Replaces every scene with a fresh "RenderTestEmpty" from its Update, then goes on using itself.
class SceneSwapper : public Component {
public:
    void Update() override {
        // The report doubles as the guard: once a scene is recorded, a further Update does
        // nothing.
        if (!report || report->loaded) return;
        SwapReport* out = report;
        // Taken before the load, so the lookup afterwards does not depend on this component still
        // being there.
        ObjectId self = GetInstanceID();
        out->loaded = SceneManager::LoadScene("RenderTestEmpty");
        out->callerAliveAfterLoad = Object::Find(self) != nullptr;
        out->callerNameAfterLoad = gameObject()->name;
    }
    void OnDestroy() override { ++report->destroyed; }
    // Owned by the test, and must outlive this component because OnDestroy counts into it.
    SwapReport* report = nullptr;
};

}  // namespace

class SceneLifetime : public EngineTest {};

TEST_F(SceneLifetime, ASingleLoadFromUpdateLetsTheCallerFinishAndUnloadsAtTheEndOfTheFrame) {
    Scene* first = SceneManager::LoadScene("RenderTestEmpty");
    ASSERT_NE(first, nullptr);
    Ref<Scene> firstHandle = first;
    SwapReport report;
    GameObject* holder = GameObject::Create("Holder");
    holder->AddComponent<SceneSwapper>()->report = &report;
    GameObject* neighbour = GameObject::Create("Neighbour");
    neighbour->AddComponent<Recorder>();
    Ref<GameObject> holderHandle = holder;
    // Drops what was journalled during setup, so the entries of the frame can be compared as a
    // whole list.
    Recorder::Journal().clear();

    Frames(1);  // Start, then the Update that swaps
    ASSERT_NE(report.loaded, nullptr);
    EXPECT_TRUE(report.callerAliveAfterLoad) << "the caller is not freed under its own Update";
    EXPECT_EQ(report.callerNameAfterLoad, "Holder");
    EXPECT_EQ(report.destroyed, 1);
    EXPECT_FALSE(holderHandle) << "its scene's objects go at the end of that frame";
    EXPECT_EQ(Recorder::Journal(), (std::vector<std::string>{"Neighbour.Start", "Neighbour.Update", "Neighbour.LateUpdate",
                                                             "Neighbour.OnDisable", "Neighbour.OnDestroy"}))
        << "the rest of the old scene finishes the frame first";
    EXPECT_FALSE(firstHandle) << "the old scene is gone";
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene(), report.loaded);
    EXPECT_EQ(report.loaded->rootCount(), 0);
}

TEST_F(SceneLifetime, AHandleKeptAcrossAReloadNeverMatchesTheNewScene) {
    Ref<Scene> kept = SceneManager::LoadScene("RenderTestEmpty");
    ASSERT_TRUE(kept);
    Frames(1);
    Scene* again = SceneManager::LoadScene("RenderTestEmpty");  // outside a frame: at once
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(kept) << "the unloaded scene reads as empty";
    EXPECT_FALSE(kept == again) << "even when the new scene reuses its address";
    EXPECT_EQ(SceneManager::GetSceneByName("RenderTestEmpty"), again);
}
