// Level geometry merged by material (StaticBatch), asserted on the pixels: the merged draws
// show what one draw per renderer shows, and what changes leaves the merge the frame it does.
#include "SceneRenderTest.h"

#include <functional>

#include "engine/render/Light.h"
#include "engine/render/StaticBatch.h"

using namespace engine;
using namespace scenetest;

namespace {
class SceneRenderStatic : public SceneRenderTest {
protected:
    // The switch is static and outlives the test that turns it off, so it is put back for the
    // tests that follow.
    ~SceneRenderStatic() override { StaticBatch::SetEnabled(true); }

    // Enough frames for still renderers to merge.
    gl::Image Settle() {
        // Stillness is counted in rendered frames: after STILL_FRAMES renders without a change,
        // the next one draws the merged geometry, and that is the picture returned.
        for (int i = 0; i < StaticBatch::STILL_FRAMES; ++i) Render();
        return Render();
    }
};

}  // namespace

// Nine shapes keep still: the plane, six cubes, the sphere and the cylinder. They use three
// materials, the plane's own and the two in `walls`, so they form three groups; the turning cube
// adds the fourth draw call.
TEST_F(SceneRenderStatic, StillGeometryMergesByMaterialAndLooksAsDrawnApart) {
    MakeCamera({1, 3, -6});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({40, -30, 0});
    sun->AddComponent<Light>()->intensity = 0.7f;
    RenderSettings::SetAmbientLight({0.3f, 0.3f, 0.3f, 1});
    Material* walls[] = {MakeMaterial("Lit", {1, 0.5f, 0.2f, 1}), MakeMaterial("Lit", {0.3f, 0.6f, 1, 1})};
    MakeShape("Plane", {0, -0.5f, 0}, MakeMaterial("Lit", {0.5f, 0.8f, 0.4f, 1}), 0, 0.5f);
    for (int i = 0; i < 6; ++i) {
        // Each cube gets its own place, height and turn, so a transform lost in the merge would
        // show: i = 5 stands at x = 2, is 2.5 high and turned by 75 degrees.
        MeshRenderer* building = MakeShape("Cube", {-2.0f + 0.8f * float(i), 0, float(i % 2)}, walls[i % 2]);
        building->transform()->SetLocalScale({0.5f, 1.0f + 0.3f * float(i), 0.6f});
        building->transform()->SetEulerAngles({0, 15.0f * float(i), 0});
    }
    // Smooth shapes share vertices between facets: each facet still gets its own light.
    MakeShape("Sphere", {1.5f, 0.6f, -1}, walls[1], 0, 0.8f);
    MakeShape("Cylinder", {-1.5f, 0.6f, -1}, walls[0], 0, 0.6f);
    // A prop that turns every frame never merges.
    MeshRenderer* spinner = MakeShape("Cube", {0, 1.5f, 0}, walls[0], 0, 0.4f);

    EXPECT_EQ(StaticBatch::memberCount(), 0) << "nothing merges before it has kept still";
    for (int i = 0; i < StaticBatch::STILL_FRAMES; ++i) {
        spinner->transform()->Rotate({0, 5, 0});
        Render();
    }
    // Turned before the counted render too, so the prop has not kept still for even one frame.
    spinner->transform()->Rotate({0, 5, 0});
    // Closes the count of the renders so far, so that Current() below holds the draw calls of the
    // merged render alone.
    gl::FrameStats::EndFrame(0);
    gl::Image merged = Render();
    EXPECT_EQ(StaticBatch::memberCount(), 9);
    EXPECT_EQ(StaticBatch::groupCount(), 3);
    EXPECT_EQ(gl::FrameStats::Current().drawCalls, 4) << "three materials and the prop";

    StaticBatch::SetEnabled(false);
    // Nothing moves between the two pictures, so they differ just in how the geometry was
    // submitted; 2 steps of 255 per channel are allowed for rounding.
    gl::Image apart = Render();
    EXPECT_LE(MostDifferentChannel(merged, apart), 2);
}

TEST_F(SceneRenderStatic, WhatChangesLeavesTheMergeTheFrameItChanges) {
    Camera* camera = MakeCamera({0, 0, -5}, {0, 0, 1, 1});
    Material* green = MakeMaterial("Unlit", {0, 1, 0, 1});
    Material* red = MakeMaterial("Unlit", {1, 0, 0, 1});
    const Vector3 left{-1.2f, 0, 0}, right{1.2f, 0, 0};
    struct Change {
        const char* name;
        std::function<void(MeshRenderer&)> make;
        // `colour` is expected at `seenAt` after the change, `atLeft` at the cube's old place. The
        // moved cube is green on the right and leaves blue background on the left; in the other
        // cases both points are the same.
        Vector3 seenAt;
        glm::u8vec4 colour;
        glm::u8vec4 atLeft;
    };
    const Change changes[] = {
        {"moved", [&](MeshRenderer& r) { r.transform()->SetPosition(right); }, right, GREEN, BLUE},
        {"deactivated", [](MeshRenderer& r) { r.gameObject()->SetActive(false); }, left, BLUE, BLUE},
        {"disabled", [](MeshRenderer& r) { r.SetEnabled(false); }, left, BLUE, BLUE},
        {"destroyed", [](MeshRenderer& r) { Destroy(r.gameObject()); }, left, BLUE, BLUE},
        {"material swapped", [&](MeshRenderer& r) { r.SetSharedMaterial(red); }, left, RED, RED},
        {"material edited", [](MeshRenderer& r) { r.sharedMaterial()->SetColor({1, 1, 1, 1}); }, left, WHITE, WHITE},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // The material is shared by all the passes and one of them paints it white, so each pass
        // starts by resetting it.
        green->SetColor({0, 1, 0, 1});
        MeshRenderer* changed = MakeShape("Cube", left, green, 0, 0.8f);
        MeshRenderer* neighbour = MakeShape("Cube", {0, 1.5f, 0}, green, 0, 0.5f);  // same group
        // A weak reference: it reads as null once the object is destroyed, where the raw pointer
        // would dangle.
        Ref<GameObject> changedObject(changed->gameObject());
        Settle();
        // Both cubes must be merged before the change, or the pass would not test leaving a merge.
        // The count of 2 also shows that nothing is left from the pass before.
        ASSERT_EQ(StaticBatch::memberCount(), 2);

        change.make(*changed);
        Frames(1);  // destruction happens at the end of the frame
        gl::Image image = Render();
        glm::ivec2 at = PixelOf(camera, change.seenAt), old = PixelOf(camera, left);
        EXPECT_TRUE(PixelIs(image, at.x, at.y, change.colour));
        EXPECT_TRUE(PixelIs(image, old.x, old.y, change.atLeft));
        glm::ivec2 other = PixelOf(camera, {0, 1.5f, 0});
        // Editing the shared material recolours the neighbour as well, hence white in that case.
        // The std::string makes this a comparison of text; two char pointers would compare
        // addresses.
        EXPECT_TRUE(PixelIs(image, other.x, other.y, change.name == std::string("material edited") ? WHITE : GREEN))
            << "the rest of the group still draws";

        // In the "destroyed" case the object is already gone and Get() returns null.
        if (GameObject* go = changedObject.Get()) Destroy(go);
        Destroy(neighbour->gameObject());
        // Destroy takes effect at the end of a frame, so one has to run before the next pass
        // builds its pair.
        Frames(1);
    }
}
