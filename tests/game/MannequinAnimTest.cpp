// The mannequin in motion: its clips, the poses they make, the face's reactions, and the
// builder component that places mannequins from scene files.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "MannequinFixture.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/serial/ObjectIO.h"
#include "game/characters/MannequinBuilder.h"

using namespace engine;
using namespace mannequintest;

namespace {
constexpr double DT = 1.0 / 60.0;

// World position of a bone, so the comparisons below see the whole chain of parent rotations and
// not just one joint.
Vector3 At(const MannequinParts& parts, int bone) { return parts.bones[size_t(bone)]->position(); }

// Clips that play once and hold their last pose; every other one loops.
const std::set<std::string_view> ONE_SHOTS = {"Die", "electic_death", "king_up", "king_down", "draw_gun", "ducking"};
// Clips that leave the floor on purpose: weightless, or a run between strides.
const std::set<std::string_view> AIRBORNE = {"floating", "floating_fear", "male_move_run_front"};
}  // namespace

TEST_F(MannequinTest, ClipsLoadLoopAsNaturalAndAnimateOnlyItsBones) {
    // The views point into the static name table, so the set stays valid without copying the
    // strings.
    const std::set<std::string_view> bones(Mannequin::BONE_NAMES.begin(), Mannequin::BONE_NAMES.end());
    for (const Mannequin::State& state : Mannequin::STATES) {
        SCOPED_TRACE(std::string(state.name));
        auto* clip = Resources::Load<AnimationClip>(Mannequin::ClipPath(state.clip));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), state.clip);
        // The loop flag must be the exact opposite of membership in the one-shot list, so a new
        // clip that should hold its last pose has to be added to that list as well.
        EXPECT_EQ(clip->loop(), !ONE_SHOTS.count(state.name));
        EXPECT_FALSE(clip->tracks().empty());
        for (const BoneTrack& track : clip->tracks()) EXPECT_TRUE(bones.count(track.bone())) << track.bone();
    }
    // Talking clips start the mouth moving as they begin.
    for (const char* talking : {"Anim/Talk", "Anim/arguing"}) {
        auto* clip = Resources::Load<AnimationClip>(talking);
        ASSERT_FALSE(clip->events().empty()) << talking;
        EXPECT_EQ(clip->events().front().functionName, "StartTalking");
        EXPECT_EQ(clip->events().front().intParameter, 1);
        EXPECT_FLOAT_EQ(clip->events().front().time, 0);
    }

    // Opened before the mannequin is made, so warnings raised while the clips are bound to its
    // bones are counted too.
    LogCapture log;
    MannequinParts parts = Make();
    for (const Mannequin::State& state : Mannequin::STATES)
        EXPECT_TRUE(parts.animator->HasState(state.name)) << state.name;
    EXPECT_EQ(parts.animator->GetCurrentStateName(), "Idle");
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << "every clip binds to a bone";
}

// Signs of the authored angles: a wrong one raises the wrong arm or falls forward.
TEST_F(MannequinTest, ClipsStrikeTheirPoses) {
    MannequinParts parts = Make();
    Animator& animator = *parts.animator;
    // Jumps to a point in the clip, given as a fraction of its length, then advances by zero
    // seconds, which writes the pose to the bones without moving time on. Without that step the
    // positions read afterwards would still be those of the previous pose.
    auto pose = [&](const char* state, float normalizedTime) {
        animator.Play(state, -1, normalizedTime);
        animator.Advance(0);
    };
    pose("Wave", 0.25f);
    EXPECT_GT(At(parts, Mannequin::HAND_R).y, At(parts, Mannequin::HEAD).y) << "the right hand is raised";
    EXPECT_LT(At(parts, Mannequin::HAND_L).y, At(parts, Mannequin::HIPS).y) << "the left one hangs";

    pose("Walk", 0);
    // The model faces +z, so a larger z means further forward. Half a cycle later, at 0.5, the
    // feet must have changed places by the same margin.
    EXPECT_GT(At(parts, Mannequin::FOOT_L).z, At(parts, Mannequin::FOOT_R).z + 0.2f) << "left foot forward";
    EXPECT_LT(At(parts, Mannequin::HAND_L).z, At(parts, Mannequin::HAND_R).z) << "arms swing against the legs";
    pose("Walk", 0.5f);
    EXPECT_GT(At(parts, Mannequin::FOOT_R).z, At(parts, Mannequin::FOOT_L).z + 0.2f);

    pose("Scared", 0.1f);
    for (int hand : {Mannequin::HAND_L, Mannequin::HAND_R}) {
        EXPECT_GT(At(parts, hand).z, At(parts, Mannequin::HEAD).z) << "hands before the face";
        EXPECT_GT(At(parts, hand).y, At(parts, Mannequin::SPINE_2).y);
    }

    pose("Dance", 0);
    EXPECT_GT(At(parts, Mannequin::HAND_L).y, At(parts, Mannequin::HEAD).y);

    // The clip plays once and holds, so time 1 is its final pose; a looping clip would be back at
    // its start. Facing +z, a head beyond -1 in z has fallen onto its back.
    pose("Die", 1);
    EXPECT_LT(At(parts, Mannequin::HEAD).y, 0.4f) << "lying down";
    EXPECT_LT(At(parts, Mannequin::HEAD).z, -1.0f) << "fallen backward";
}

TEST_F(MannequinTest, EveryClipKeepsTheBodyOnTheFloor) {
    for (uint32_t seed : {0u, 21u}) {
        MannequinParts parts = Make(Look(MannequinVariant::Human, seed));
        for (const Mannequin::State& entry : Mannequin::STATES) {
            std::string_view state = entry.name;
            // Nine samples per clip, from 0 to 1 in eighths, so both ends and the middle are
            // covered.
            for (int step = 0; step <= 8; ++step) {
                float t = float(step) / 8;
                parts.animator->Play(state, -1, t);
                parts.animator->Advance(0);
                std::vector<Vector3> world = Skinned(*parts.body);
                // The projection picks the vertex with the smallest height in the skinned body,
                // whichever part it belongs to, so a lying or crouching pose is measured as fairly
                // as a standing one.
                float lowest = std::ranges::min(world, {}, &Vector3::y).y;
                EXPECT_GT(lowest, -0.03f) << state << " at " << t << " sinks into the floor";
                // Airborne clips skip only the upper limit; they still must not sink. The others
                // must keep their lowest point between -0.03 and 0.06.
                if (!AIRBORNE.count(state)) {
                    EXPECT_LT(lowest, 0.06f) << state << " at " << t << " floats";
                }
            }
        }
    }
}

TEST_F(MannequinTest, BuilderPlacesMannequinsFromSceneFiles) {
    Json node = Json::parse(R"({"name": "King", "layer": 10, "components": [
        {"type": "MannequinBuilder", "variant": "King", "seed": 4, "shirt": "#00FF00", "insideLayer": 12,
         "state": "Dance"}]})");
    GameObject* king = ObjectIO::ReadObject(node, "test", {});
    ASSERT_NE(king, nullptr);
    auto* builder = king->GetComponent<MannequinBuilder>();
    ASSERT_NE(builder->body(), nullptr);
    EXPECT_EQ(builder->body()->gameObject()->layer(), 10);
    MannequinLook expected = Look(MannequinVariant::King, 4);
    // The expected look has to match the scene file field by field. Equal looks share one mesh, so
    // comparing the pointers checks variant, seed and shirt together.
    expected.shirt = Color::FromHex("#00FF00");
    EXPECT_EQ(builder->body()->sharedMesh(), Mannequin::MeshFor(expected));
    Transform* inside = king->transform()->Find("Inside");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->gameObject()->layer(), 12);
    EXPECT_EQ(king->GetComponent<Animator>()->GetCurrentStateName(), "Dance");

    Json written = ObjectIO::WriteObject(*king);
    // Looks the entry up by its type, because the object carries other components too and their
    // order is not what is being tested.
    auto fields =
        std::ranges::find_if(written["components"], [](const Json& c) { return c["type"] == "MannequinBuilder"; });
    ASSERT_NE(fields, written["components"].end());
    EXPECT_EQ((*fields)["variant"], "King");
    EXPECT_EQ((*fields)["seed"], 4);
    EXPECT_FALSE(fields->contains("trousers")) << "unset colours stay unset";
}

TEST_F(MannequinTest, CloneOfABuiltMannequinHasItsOwnBonesOnce) {
    Json node = Json::parse(R"({"name": "Walker", "components": [{"type": "MannequinBuilder", "seed": 8}]})");
    GameObject* original = ObjectIO::ReadObject(node, "test", {});
    ASSERT_NE(original, nullptr);
    GameObject* clone = Instantiate(original);
    ASSERT_NE(clone, nullptr);
    int roots = 0;
    // Counts direct children only. A clone that copied the bones and then built them again would
    // end up with two roots.
    for (const auto& child : clone->children()) roots += child->name == "Root";
    EXPECT_EQ(roots, 1);
    auto* body = clone->GetComponent<MannequinBuilder>()->body();
    ASSERT_NE(body, nullptr);
    for (const Ref<Transform>& bone : body->bones) {
        ASSERT_TRUE(bone);
        // Guards against bone references that still point at the original, which would make the
        // clone's body move with the wrong skeleton. The mesh, in contrast, is meant to be shared.
        EXPECT_TRUE(bone->IsChildOf(*clone->transform()));
    }
    EXPECT_EQ(body->sharedMesh(), original->GetComponent<MannequinBuilder>()->body()->sharedMesh());
}

TEST_F(MannequinTest, BuilderRejectsAnUnknownVariant) {
    LogCapture log;
    Json node = Json::parse(R"({"name": "X", "components": [{"type": "MannequinBuilder", "variant": "Wizard"}]})");
    // The bad value rejects the whole object instead of falling back to a default variant, and the
    // log names the value so it can be found in the file.
    EXPECT_EQ(ObjectIO::ReadObject(node, "test", {}), nullptr);
    EXPECT_TRUE(log.Contains("Wizard"));
}
