// Particle simulation on the game clock, without GL: emission, bursts, lifetimes, gravity,
// simulation space and the emitter shapes.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "EngineFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/serial/ObjectIO.h"

using namespace engine;

namespace {
class SceneRenderParticles : public enginetest::EngineTest {
protected:
    // Emits nothing by itself until told: no rate, no bursts, still particles.
    ParticleSystem* Make(std::string name = "Effect") {
        GameObject* go = GameObject::Create(std::move(name));
        auto* ps = go->AddComponent<ParticleSystem>();
        // With both at zero, a particle count comes only from what the test itself sets or emits,
        // and particles stay where they spawn.
        ps->emission.rateOverTime = 0;
        ps->main.startSpeed = 0;
        return ps;
    }
};
}  // namespace

TEST_F(SceneRenderParticles, RateAndBurstsEmitOnScheduleWhileLooping) {
    ParticleSystem* ps = Make();
    ps->main.duration = 1;
    ps->main.startLifetime = 10;
    ps->emission.rateOverTime = 10;
    ps->emission.bursts = {{0.55f, 100}};
    // 30 frames at 60 fps are 0.5 s, so a rate of 10 gives 5 particles; the burst at 0.55 s falls
    // due on frame 33.
    Frames(30);  // half a second: the burst is due at its time, not before
    EXPECT_EQ(ps->particleCount(), 5);
    Frames(4);
    EXPECT_EQ(ps->particleCount(), 105);
    // 94 frames are about 1.57 s: 15 from the rate plus two bursts of 100. The ten-second lifetime
    // means no death lowers the count.
    Frames(60);  // into the second cycle: the burst again
    EXPECT_EQ(ps->particleCount(), 215);
    // time() is the position within the current cycle, so 94 frames less one 60-frame cycle leave
    // 34.
    EXPECT_NEAR(ps->time(), 34.0f / 60, 1e-3f);

    ps->main.maxParticles = 220;
    // Uncapped, 154 frames would give 25 from the rate and three bursts, 325 in all, so the limit
    // of 220 must cut emission short.
    Frames(60);
    EXPECT_EQ(ps->particleCount(), 220) << "capped";
}

TEST_F(SceneRenderParticles, OneShotEndsWhenItsLastParticleDies) {
    ParticleSystem* ps = Make();
    ps->main.looping = false;
    ps->main.duration = 0.5f;
    ps->main.startLifetime = 1;
    ps->emission.rateOverTime = 20;
    Frames(60);  // emitted for half a second, the oldest just died
    // Emission ended at 0.5 s, but a one-shot effect still counts as playing while particles live,
    // so isEmitting() and isPlaying() differ here.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_GT(ps->particleCount(), 0);
    // Frame 91 is about 1.52 s, past the 1.5 s at which a particle born at the very end of
    // emission dies.
    Frames(31);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    // 6 frames are 0.1 s, and 0.1 * 20 = 2. The count is right only if Play() rewinds the clock of
    // an effect that has ended.
    Frames(6);
    EXPECT_EQ(ps->particleCount(), 2) << "played again from the start";
}

TEST_F(SceneRenderParticles, StopLetsParticlesLiveOutAndClearRemovesThem) {
    ParticleSystem* ps = Make();
    ps->main.startLifetime = 0.5f;
    ps->emission.rateOverTime = 60;
    Frames(10);
    int alive = ps->particleCount();
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    // The oldest particle is at most 15 frames old by now, 0.25 s against a lifetime of 0.5 s, so
    // a changed count could only come from new emission.
    Frames(5);
    EXPECT_EQ(ps->particleCount(), alive) << "none new, none old enough to die";
    // The youngest was born by frame 10 and is now at least 35 frames old, about 0.58 s, so all
    // have expired.
    Frames(30);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Emit(7);
    EXPECT_EQ(ps->particleCount(), 7) << "emitting by hand works while stopped";
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(Make("Quiet")->isPlaying() == false) << "plays on awake by default";
}

TEST_F(SceneRenderParticles, WorldSpaceParticlesStayBehindAMovingEmitterAndGravityPulls) {
    ParticleSystem* world = Make("World");
    ParticleSystem* local = Make("Local");
    for (ParticleSystem* ps : {world, local}) {
        ps->main.startLifetime = 10;
        ps->shape.shapeType = ParticleSystemShapeType::Sphere;
        // A sphere of radius zero spawns exactly at the emitter, which lets the centres below be
        // compared without a tolerance.
        ps->shape.radius = 0;
        ps->Emit(1);
    }
    world->main.simulationSpace = ParticleSystemSimulationSpace::World;
    // The first particle was emitted under the other simulation space; it is dropped and emitted
    // anew so that its position is stored in world space.
    world->Clear();
    world->Emit(1);
    world->transform()->SetPosition({5, 0, 0});
    local->transform()->SetPosition({5, 0, 0});
    EXPECT_EQ(world->bounds().Center(), Vector3(0, 0, 0)) << "left where it was emitted";
    EXPECT_EQ(local->bounds().Center(), Vector3(5, 0, 0)) << "carried along";

    // Set after the emission, so gravity has to act on a particle that is already alive.
    world->main.gravityModifier = 1;
    Frames(60);
    // Stepping 60 times overshoots or undershoots the exact 4.905 by about 0.08, hence the wide
    // tolerance; the velocity is a plain sum and is checked tightly.
    EXPECT_NEAR(world->particles()[0].position.y, -0.5f * 9.81f, 0.2f) << "about g t^2 / 2 after a second";
    EXPECT_NEAR(world->particles()[0].velocity.y, -9.81f, 1e-3f);
}

TEST_F(SceneRenderParticles, ShapesKeepTheirParticlesInsideAndHeadingTheirWay) {
    struct Case {
        const char* what;
        ParticleSystemShapeType shape;
    };
    for (const Case& c : {Case{"sphere", ParticleSystemShapeType::Sphere}, Case{"cone", ParticleSystemShapeType::Cone},
                          Case{"box", ParticleSystemShapeType::Box}}) {
        SCOPED_TRACE(c.what);
        ParticleSystem* ps = Make(c.what);
        ps->main.startSpeed = 2;
        ps->shape.shapeType = c.shape;
        ps->shape.radius = 0.5f;
        ps->shape.angle = 30;
        // Radius, angle and scale are set for every shape. The sphere and cone limits below use
        // the radius alone, so scale must not stretch them.
        ps->shape.scale = {1, 2, 3};
        // No frame runs after this, so the positions checked are the spawn positions.
        ps->Emit(200);
        for (const ParticleSystem::Particle& p : ps->particles()) {
            ASSERT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
            Vector3 heading = p.velocity / 2.0f;
            if (c.shape == ParticleSystemShapeType::Sphere) {
                ASSERT_LE(glm::length(p.position), 0.5f + 1e-5f);
                // Close to the centre the direction of the position is meaningless, and
                // normalizing a zero vector would divide by zero.
                if (glm::length(p.position) > 1e-3f) {
                    ASSERT_GT(glm::dot(heading, glm::normalize(p.position)), 0.999f) << "outward";
                }
            } else if (c.shape == ParticleSystemShapeType::Cone) {
                ASSERT_NEAR(p.position.z, 0.0f, 1e-6f);
                ASSERT_LE(glm::length(Vector2(p.position)), 0.5f + 1e-5f);
                // A heading tilted by a from the axis has z = cos(a), so staying within 30 degrees
                // means z of at least about 0.866.
                ASSERT_GE(heading.z, std::cos(glm::radians(30.0f)) - 1e-5f) << "within the cone's angle";
            } else {
                // The box is centred on the emitter, so each limit is half the scale: 1, 2, 3
                // become 0.5, 1, 1.5.
                ASSERT_LE(std::abs(p.position.x), 0.5f);
                ASSERT_LE(std::abs(p.position.y), 1.0f);
                ASSERT_LE(std::abs(p.position.z), 1.5f);
                ASSERT_EQ(heading, Vector3(0, 0, 1));
            }
        }
    }
}

TEST_F(SceneRenderParticles, ModulesReadFromSceneFiles) {
    Json node = Json::parse(R"({"name": "Coins", "components": [{"type": "ParticleSystem",
        "main": {"duration": 2, "looping": false, "playOnAwake": false, "startLifetime": [1, 2], "startSpeed": 3,
                 "startColor": "#FFD700", "simulationSpace": "World", "maxParticles": 50, "randomSeed": 7},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0.25, "count": 12}]},
        "shape": {"shapeType": "Box", "scale": [2, 1, 1]}}]})");
    GameObject* go = ObjectIO::ReadObject(node, "inline", {});
    ASSERT_NE(go, nullptr);
    auto* ps = go->GetComponent<ParticleSystem>();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->main.startLifetime.min, 1);
    EXPECT_EQ(ps->main.startLifetime.max, 2);
    EXPECT_EQ(ps->main.simulationSpace, ParticleSystemSimulationSpace::World);
    EXPECT_EQ(ps->shape.shapeType, ParticleSystemShapeType::Box);
    ASSERT_EQ(ps->emission.bursts.size(), 1u);
    EXPECT_EQ(ps->emission.bursts[0].count, 12);
    ps->Play();
    // 20 frames are 0.33 s, past the burst at 0.25 s and well short of the shortest lifetime, so
    // all 12 are present.
    Frames(20);
    ASSERT_EQ(ps->particleCount(), 12);
    for (const auto& p : ps->particles()) {
        EXPECT_GE(p.lifetime, 1.0f);
        EXPECT_LE(p.lifetime, 2.0f);
    }

    // The same seed gives the same particles.
    GameObject* twin = Instantiate(go);
    auto* other = twin->GetComponent<ParticleSystem>();
    other->Play();
    Frames(20);
    ASSERT_EQ(other->particleCount(), 12);
    // The first effect has run 40 frames by now, yet its particles are at most 0.42 s old and none
    // has died, so index 3 is still the same particle. Equal values despite different ages also
    // show that lifetime is the full span, not the time left.
    EXPECT_EQ(other->particles()[3].lifetime, ps->particles()[3].lifetime);

    LogCapture log;
    Json bad = Json::parse(R"({"name": "Bad", "components": [{"type": "ParticleSystem", "shape": {"shapeType": "Torus"}}]})");
    // One unknown enum value rejects the whole object, and the log gives the path to the offending
    // field.
    EXPECT_EQ(ObjectIO::ReadObject(bad, "bad.json", {}), nullptr);
    EXPECT_TRUE(log.Contains("components[0].shape.shapeType: expected a shape"));
}
