/*
 * Simulates particles on the CPU and draws them as one mesh of quads rebuilt for each camera.
 * ParticleUpdate passes the frame's delta time to Simulate, which ages, removes and moves the
 * living particles and then emits new ones, by rate and by bursts, through Emit. Play and Stop
 * only set flags and timers that the next Simulate reads. Positions and velocities stay in the
 * simulation space; ToWorld converts positions for the bounds and the vertices.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

REGISTER_COMPONENT(ParticleSystem);

namespace {
constexpr float GRAVITY = 9.81f;
// A hitch over a very short looping duration must not replay every cycle it skipped.
constexpr int MAX_CYCLES_PER_STEP = 64;

Material* DefaultParticleMaterial() {
    static Material* material = [] {  // never destroyed, like its texture
        constexpr int SIZE = 32;
        auto* disc = new Texture2D(SIZE, SIZE);
        disc->SetWrapMode(TextureWrapMode::Clamp);
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                // Texel centres mapped to -1..1 on both axes: x = 0 gives 0.5 / 32 * 2 - 1 =
                // -0.96875, so the disc is centred between texels 15 and 16.
                float dx = (float(x) + 0.5f) / SIZE * 2 - 1, dy = (float(y) + 0.5f) / SIZE * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                // Alpha is 1 out to radius 0.6 and falls linearly to 0 at the rim: r = 0.8 gives
                // 0.5. The corners lie beyond 1 and clamp to 0.
                disc->SetPixel(x, y, Color{1, 1, 1, Clamp01((1.0f - r) / 0.4f)});
            }
        auto* m = new Material("Transparent");
        m->SetMainTexture(disc);
        return m;
    }();
    return material;
}

// Accepts the exact name or the enum's number. When neither matches, `value` keeps what it had and
// the archive is told what was expected.
template <class E, size_t N>
void ReadEnumName(Archive& a, const Json& j, E& value, const std::pair<const char*, E> (&names)[N], const char* what) {
    if (j.is_string()) {
        for (const auto& [name, e] : names)
            if (j.get<std::string>() == name) {
                value = e;
                return;
            }
    } else if (j.is_number_integer()) {
        // Compared with the enum's value, not the table index: for shapes 4 selects Cone, while 1
        // matches nothing.
        for (const auto& [name, e] : names)
            if (j.get<int64_t>() == int64_t(e)) {
                value = e;
                return;
            }
    }
    a.Fail(std::string("expected ") + what);
}

template <class E, size_t N>
const char* EnumName(E value, const std::pair<const char*, E> (&names)[N]) {
    for (const auto& [name, e] : names)
        if (e == value) return name;
    // A value absent from the table is written as the first name, so the output is still a name
    // ReadEnumName accepts.
    return names[0].first;
}

constexpr std::pair<const char*, ParticleSystemSimulationSpace> SPACES[] = {
    {"Local", ParticleSystemSimulationSpace::Local}, {"World", ParticleSystemSimulationSpace::World}};
constexpr std::pair<const char*, ParticleSystemShapeType> SHAPES[] = {
    {"Sphere", ParticleSystemShapeType::Sphere}, {"Cone", ParticleSystemShapeType::Cone},
    {"Box", ParticleSystemShapeType::Box}};
}  // namespace

void Serializer<ParticleRange>::Read(Archive& a, const Json& j, ParticleRange& range) {
    if (j.is_number()) {
        range = ParticleRange(j.get<float>());
        return;
    }
    // The order of the tests matters: elements are looked at only once `j` is known to be an array
    // of two.
    a.Expect(j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number(), "a number or [min, max]");
    range = ParticleRange(j[0].get<float>(), j[1].get<float>());
}

void Serializer<ParticleRange>::Write(Archive&, Json& j, const ParticleRange& range) {
    // A constant goes back to a plain number, so 5 is saved as 5 and not as [5, 5].
    if (range.min == range.max) j = range.min;
    else j = Json::array({range.min, range.max});
}

void Serializer<ParticleSystemSimulationSpace>::Read(Archive& a, const Json& j, ParticleSystemSimulationSpace& space) {
    ReadEnumName(a, j, space, SPACES, "a simulation space (Local or World)");
}
void Serializer<ParticleSystemSimulationSpace>::Write(Archive&, Json& j, ParticleSystemSimulationSpace space) {
    j = EnumName(space, SPACES);
}
void Serializer<ParticleSystemShapeType>::Read(Archive& a, const Json& j, ParticleSystemShapeType& type) {
    ReadEnumName(a, j, type, SHAPES, "a shape (Sphere, Cone or Box)");
}
void Serializer<ParticleSystemShapeType>::Write(Archive&, Json& j, ParticleSystemShapeType type) {
    j = EnumName(type, SHAPES);
}

void ParticleBurst::Serialize(Archive& archive) {
    archive.Field("time", time);
    archive.Field("count", count);
}

void ParticleSystem::MainModule::Serialize(Archive& archive) {
    archive.Field("duration", duration);
    archive.Field("looping", looping);
    archive.Field("playOnAwake", playOnAwake);
    archive.Field("startLifetime", startLifetime);
    archive.Field("startSpeed", startSpeed);
    archive.Field("startSize", startSize);
    archive.Field("startColor", startColor);
    archive.Field("gravityModifier", gravityModifier);
    archive.Field("simulationSpace", simulationSpace);
    archive.Field("maxParticles", maxParticles);
    archive.Field("randomSeed", randomSeed);
}

void ParticleSystem::EmissionModule::Serialize(Archive& archive) {
    archive.Field("rateOverTime", rateOverTime);
    archive.Field("bursts", bursts);
}

void ParticleSystem::ShapeModule::Serialize(Archive& archive) {
    archive.Field("shapeType", shapeType);
    archive.Field("radius", radius);
    archive.Field("angle", angle);
    archive.Field("scale", scale);
}

void ParticleSystem::SerializeFields(Archive& archive) {
    archive.Field("main", main);
    archive.Field("emission", emission);
    archive.Field("shape", shape);
}

void ParticleSystem::Play() {
    // Only a system that is not emitting starts over. That includes a one-shot whose cycle has
    // ended while its particles still live: a new cycle begins and the old particles stay.
    if (!_emitting) {
        _time = 0;
        _emitDebt = 0;
    }
    _playing = true;
    _emitting = true;
}

void ParticleSystem::Stop() {
    // Playing ends at once even with particles left; IsAlive stays true until Simulate has removed
    // the last one.
    _playing = false;
    _emitting = false;
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Applies at every enable: a system still emitting keeps its time, a stopped one begins a new
    // cycle.
    if (main.playOnAwake) Play();
}

void ParticleSystem::ParticleUpdate() { Simulate(Time::deltaTime()); }

float ParticleSystem::Random01() {
    // Zero means not seeded yet, and xorshift could never leave zero, hence the replacement by 1
    // below. The seed is read at the first draw only; changing randomSeed later has no effect on
    // this generator.
    if (_random == 0) {
        ObjectId id = GetInstanceID();
        _random = main.randomSeed ? main.randomSeed : id.index * 2654435761u ^ id.generation * 40503u;
        if (_random == 0) _random = 1;
    }
    // xorshift32: a generator of its own, so drawing effects never shifts the game's Random.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return float(_random >> 8) / float(1u << 24);
}

void ParticleSystem::Emit(int count) {
    // Cut to the room left: with maxParticles 1000 and 990 alive, Emit(30) adds 10. If the
    // capacity was lowered below the number alive, the count is negative and the loop does not
    // run.
    count = std::min(count, main.maxParticles - int(_particles.size()));
    Transform* t = transform();
    bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    for (int i = 0; i < count; ++i) {
        Vector3 position{0.0f}, direction{0, 0, 1};
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Sphere: {
                // A uniform height and a uniform angle spread directions evenly over the sphere.
                // The max below keeps rounding from putting a negative number under the root.
                float z = Random01() * 2 - 1, angle = Random01() * glm::two_pi<float>();
                float ring = std::sqrt(std::max(0.0f, 1 - z * z));
                direction = {ring * std::cos(angle), ring * std::sin(angle), z};
                // The cube root fills the volume evenly: the inner half of the radius holds 1/8 of
                // the volume, and cbrt(1/8) = 0.5.
                position = direction * shape.radius * std::cbrt(Random01());
                break;
            }
            case ParticleSystemShapeType::Cone: {
                // A point of the base disc; its distance from the centre sets how far the
                // direction leans out, up to the cone's angle at the rim.
                float r = std::sqrt(Random01()), angle = Random01() * glm::two_pi<float>();
                Vector2 disc{r * std::cos(angle), r * std::sin(angle)};
                position = Vector3(disc * shape.radius, 0.0f);
                // Below 90 degrees the tangent stays finite. At 25 degrees spread is about 0.466:
                // a point on the rim leans out 25 degrees, one at half the radius about 13.
                float spread = std::tan(glm::radians(std::clamp(shape.angle, 0.0f, 89.0f)));
                direction = glm::normalize(Vector3(disc * spread, 1.0f));
                break;
            }
            case ParticleSystemShapeType::Box:
                // Centred on the origin: a scale of 2 spans -1 to 1. The direction stays the +z
                // set above.
                position = (Vector3(Random01(), Random01(), Random01()) - 0.5f) * shape.scale;
                break;
        }
        // A constant range uses up a random number too, so turning a start value into a range does
        // not shift the draws after it.
        auto pick = [this](const ParticleRange& r) { return r.min + (r.max - r.min) * Random01(); };
        Particle& p = _particles.emplace_back();
        float speed = pick(main.startSpeed);
        // In world space the object's transform counts only at birth, so particles stay behind
        // when it moves; local ones follow it.
        p.position = world ? t->TransformPoint(position) : position;
        p.velocity = (world ? t->TransformDirection(direction) : direction) * speed;
        // Keeps the lifetime above the starting age of 0, so a particle with a zero or negative
        // setting exists until a later Simulate removes it.
        p.lifetime = std::max(pick(main.startLifetime), 1e-4f);
        p.size = pick(main.startSize);
        p.color = main.startColor;
    }
}

void ParticleSystem::EmitBursts(float from, float to) {
    // Half-open, so neighbouring steps neither repeat nor skip a burst: one at 0.5 fires in the
    // step starting at 0.5, not in the one ending there.
    for (const ParticleBurst& burst : emission.bursts)
        if (burst.time >= from && burst.time < to) Emit(burst.count);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : _particles) p.age += dt;
    // Comes before Emit, so the places of dead particles are free for this step's new ones.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    Vector3 gravity{0, -GRAVITY * main.gravityModifier, 0};
    // Local velocities turn with the object, so world-down is converted each step to keep
    // particles falling downward when it is tilted.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = transform()->InverseTransformDirection(gravity);
    for (Particle& p : _particles) {
        // Velocity first, then position with the new velocity: with modifier 1 and dt 0.1, a
        // resting particle gains 0.981 m/s and drops 0.0981 m.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    if (_emitting) {
        float duration = std::max(main.duration, 1e-3f);
        float from = _time, to = _time + dt;
        // A one-shot earns particles only up to its end: duration 5, time 4.9 and dt 0.3 count as
        // 0.1 s.
        float emittingFor = main.looping ? dt : std::clamp(duration - from, 0.0f, dt);
        // Carries fractions over: rate 10 at dt 0.016 adds 0.16 a step, so the seventh step
        // reaches 1.12, emits one and keeps 0.12. Particles refused for lack of capacity are not
        // owed later.
        _emitDebt += std::max(emission.rateOverTime, 0.0f) * emittingFor;
        int due = int(_emitDebt);
        _emitDebt -= float(due);
        Emit(due);
        // Splits the step at cycle ends: duration 5, time 4.9 and dt 0.3 fire the bursts of 4.9 to
        // 5, then those of 0 to 0.2, and leave the time at 0.2.
        for (int cycle = 0;; ++cycle) {
            if (to < duration || cycle == MAX_CYCLES_PER_STEP) {
                EmitBursts(from, to);
                _time = std::min(to, duration);
                break;
            }
            EmitBursts(from, duration);
            if (!main.looping) {
                _emitting = false;
                _time = duration;
                break;
            }
            from = 0;
            to -= duration;
        }
    }
    // A one-shot counts as playing until its last particle is gone.
    if (_playing && !_emitting && _particles.empty()) _playing = false;
}

Vector3 ParticleSystem::ToWorld(Vector3 position) const {
    return main.simulationSpace == ParticleSystemSimulationSpace::World ? position : transform()->TransformPoint(position);
}

std::optional<gl::Bounds> ParticleSystem::WorldBounds() {
    if (_particles.empty()) return std::nullopt;
    gl::Bounds b;
    for (size_t i = 0; i < _particles.size(); ++i) {
        Vector3 p = ToWorld(_particles[i].position);
        Vector3 half(std::abs(_particles[i].size) * 0.5f);
        // The first particle sets the box, so the result does not depend on what a default Bounds
        // holds.
        if (i == 0) b = {p - half, p + half};
        b.min = glm::min(b.min, p - half);
        b.max = glm::max(b.max, p + half);
    }
    return b;
}

void ParticleSystem::CollectDraws(const CameraView& view, std::vector<DrawItem>& out) {
    if (_particles.empty()) return;
    // One mesh serves all cameras: RenderCamera issues its draws before the next camera's
    // CollectDraws refills it. Clearing the lists keeps their memory for the next fill.
    gl::Mesh* mesh = _gpu.get();
    if (!mesh) {
        mesh = &_gpu.Make();
        mesh->name = "particles on " + name();
    }
    mesh->positions.clear();
    mesh->uvs.clear();
    mesh->colors.clear();
    mesh->indices.clear();
    for (const Particle& p : _particles) {
        Vector3 center = ToWorld(p.position);
        Vector3 right = view.right * (p.size * 0.5f), up = view.up * (p.size * 0.5f);
        // Index of this quad's first vertex: the second particle has k = 4 and triangles 4, 5, 6
        // and 4, 6, 7.
        uint32_t k = uint32_t(mesh->positions.size());
        // Counter-clockwise as the camera sees it: the quad faces the camera.
        mesh->positions.insert(mesh->positions.end(),
                               {center - right - up, center + right - up, center + right + up, center - right + up});
        mesh->uvs.insert(mesh->uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        mesh->colors.insert(mesh->colors.end(), 4, glm::vec4(p.color.r, p.color.g, p.color.b, p.color.a));
        mesh->indices.insert(mesh->indices.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
    }
    if (!mesh->Upload()) return;
    // The vertices are already in world space, so the item's model matrix is not set.
    DrawItem& item = out.emplace_back();
    item.renderer = this;
    item.mesh = mesh;
    item.material = materialCount() > 0 ? DrawMaterial(0) : DefaultParticleMaterial();
}

}  // namespace engine
