#pragma once
// Unity's ParticleSystem with the modules the game uses: main (duration, looping, start
// lifetime/speed/size/colour, gravity, simulation space, capacity), emission (rate over time
// and bursts) and shape (sphere, cone, box). Simulated in the frame's particle phase with the
// game clock, drawn as camera-facing quads in one draw call per camera, coloured per particle.
// Without a material it is drawn with a Transparent one whose texture is a soft white disc.
//
// Scene fields: those of Renderer, and
//   "main": {"duration": 5, "looping": true, "playOnAwake": true, "startLifetime": 5,
//            "startSpeed": 5, "startSize": 1, "startColor": "#FFFFFF", "gravityModifier": 0,
//            "simulationSpace": "Local" | "World", "maxParticles": 1000, "randomSeed": 0}
//   "emission": {"rateOverTime": 10, "bursts": [{"time": 0, "count": 30}]}
//   "shape": {"shapeType": "Sphere" | "Cone" | "Box", "radius": 1, "angle": 25,
//             "scale": [1, 1, 1]}
// A start value is a number or [min, max] for a random value in between. The shape's cone
// opens along the object's +z; the box emits along +z; the sphere outward from its centre.
#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/GpuSlot.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/Mesh.h"

namespace engine {

// A constant, or a random value between two constants per particle.
struct ParticleRange {
    float min = 0;
    float max = 0;

    ParticleRange() = default;
    ParticleRange(float value) : min(value), max(value) {}
    ParticleRange(float low, float high) : min(low), max(high) {}
};

template <>
struct Serializer<ParticleRange> {
    static void Read(Archive& a, const Json& j, ParticleRange& range);
    static void Write(Archive& a, Json& j, const ParticleRange& range);
};

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Cone = 4, Box = 5 };  // Unity's numbers

template <>
struct Serializer<ParticleSystemSimulationSpace> {
    static void Read(Archive& a, const Json& j, ParticleSystemSimulationSpace& space);
    static void Write(Archive& a, Json& j, ParticleSystemSimulationSpace space);
};
template <>
struct Serializer<ParticleSystemShapeType> {
    static void Read(Archive& a, const Json& j, ParticleSystemShapeType& type);
    static void Write(Archive& a, Json& j, ParticleSystemShapeType type);
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle of `duration`
    int count = 30;

    void Serialize(Archive& archive);
};

class ParticleSystem final : public Renderer {
public:
    struct MainModule {
        float duration = 5;
        bool looping = true;
        bool playOnAwake = true;
        ParticleRange startLifetime{5};
        ParticleRange startSpeed{5};
        ParticleRange startSize{1};
        Color startColor{1, 1, 1, 1};
        float gravityModifier = 0;  // times 9.81 m/s² downward
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        int maxParticles = 1000;
        uint32_t randomSeed = 0;  // 0: from the object's identity

        void Serialize(Archive& archive);
    };
    struct EmissionModule {
        float rateOverTime = 10;  // particles per second
        std::vector<ParticleBurst> bursts;

        void Serialize(Archive& archive);
    };
    struct ShapeModule {
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float radius = 1;
        float angle = 25;  // degrees, cone only
        Vector3 scale{1, 1, 1};  // box size

        void Serialize(Archive& archive);
    };
    struct Particle {
        Vector3 position{0.0f};  // world or local, as the simulation space
        Vector3 velocity{0.0f};
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color{1, 1, 1, 1};
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;

    // Starts emitting from the beginning of the duration (goes on if already playing).
    void Play();
    // Stops emitting; the particles alive live out their lifetime.
    void Stop();
    // Removes every particle.
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    // Emitting, or not looping and still showing particles of its last cycle.
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    bool IsAlive() const { return _emitting || !_particles.empty(); }
    int particleCount() const { return int(_particles.size()); }
    // Seconds into the current cycle.
    float time() const { return _time; }
    const std::vector<Particle>& particles() const { return _particles; }

    void OnEnable() override;
    void ParticleUpdate() override;
    SERIALIZE_FIELDS(ParticleSystem, Renderer);

protected:
    std::optional<gl::Bounds> WorldBounds() override;
    void CollectDraws(const CameraView& view, std::vector<DrawItem>& out) override;

private:
    void Simulate(float dt);
    void EmitBursts(float from, float to);
    float Random01();
    Vector3 ToWorld(Vector3 position) const;

    std::vector<Particle> _particles;
    float _time = 0;
    float _emitDebt = 0;  // fractional particles owed by the rate
    bool _playing = false;
    bool _emitting = false;
    uint32_t _random = 0;
    GpuSlot<gl::Mesh> _gpu{GpuKind::Mesh};
};

}  // namespace engine
