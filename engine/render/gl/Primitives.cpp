#include "engine/render/gl/Primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/render/gl/Conventions.h"

namespace engine::gl {
namespace {
struct ProfilePoint {
    float radius;
    float y;
    float v;
};

// Corners counter-clockwise seen from outside; the normal comes from the winding.
void AddQuad(Mesh& mesh, const glm::vec3 (&corners)[4], const glm::vec2 (&uv)[4]) {
    uint32_t base = uint32_t(mesh.positions.size());
    glm::vec3 normal = FaceNormal(corners[0], corners[1], corners[2]);
    for (int i = 0; i < 4; ++i) {
        mesh.positions.push_back(corners[i]);
        mesh.normals.push_back(normal);
        mesh.uvs.push_back(uv[i]);
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void AddTriangle(Mesh& mesh, const glm::vec3 (&corners)[3], const glm::vec2 (&uv)[3]) {
    uint32_t base = uint32_t(mesh.positions.size());
    glm::vec3 normal = FaceNormal(corners[0], corners[1], corners[2]);
    for (int i = 0; i < 3; ++i) {
        mesh.positions.push_back(corners[i]);
        mesh.normals.push_back(normal);
        mesh.uvs.push_back(uv[i]);
        mesh.indices.push_back(base + uint32_t(i));
    }
}

// Square face of the unit cube facing `outward`, with `up` as seen from outside.
void AddCubeFace(Mesh& mesh, glm::vec3 outward, glm::vec3 up) {
    glm::vec3 center = outward * 0.5f;
    // Left-handed: right = up x forward, and the viewer looks along -outward.
    glm::vec3 right = glm::cross(up, -outward) * 0.5f;
    up *= 0.5f;
    AddQuad(mesh, {center - right - up, center + right - up, center + right + up, center - right + up},
            {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
}

// Revolves a profile, listed bottom to top, around Y. A point of radius 0 closes the surface
// with a fan. Angle grows from +X toward +Z: rightward seen from outside, so each band's
// quads are counter-clockwise from outside with the profile going up.
Mesh Lathe(const char* name, const std::vector<ProfilePoint>& profile, int segments) {
    Mesh mesh;
    mesh.name = name;
    auto point = [&](int i, size_t j) {
        float angle = glm::two_pi<float>() * float(i % segments) / float(segments);
        const ProfilePoint& p = profile[j];
        return glm::vec3(p.radius * std::cos(angle), p.y, p.radius * std::sin(angle));
    };
    for (size_t j = 0; j + 1 < profile.size(); ++j) {
        float v0 = profile[j].v, v1 = profile[j + 1].v;
        for (int i = 0; i < segments; ++i) {
            float u0 = float(i) / float(segments), u1 = float(i + 1) / float(segments);
            glm::vec3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
            if (profile[j].radius == 0.0f) {
                AddTriangle(mesh, {a, c, d}, {{(u0 + u1) * 0.5f, v0}, {u1, v1}, {u0, v1}});
            } else if (profile[j + 1].radius == 0.0f) {
                AddTriangle(mesh, {a, b, c}, {{u0, v0}, {u1, v0}, {(u0 + u1) * 0.5f, v1}});
            } else {
                AddQuad(mesh, {a, b, c, d}, {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
            }
        }
    }
    mesh.RecalculateBounds();
    return mesh;
}

// Quarter circle of `rings` steps from the equator (t = 0) to a pole (t = 1) of a sphere of
// radius 0.5 centred at `centerY`; `direction` -1 goes down, +1 up.
void AddHemisphere(std::vector<ProfilePoint>& profile, float centerY, int direction, int rings, float v0, float v1,
                   bool includeEquator) {
    for (int k = includeEquator ? 0 : 1; k <= rings; ++k) {
        float t = float(k) / float(rings);
        float angle = t * glm::half_pi<float>();
        float radius = k == rings ? 0.0f : 0.5f * std::cos(angle);  // exactly 0 at the pole
        profile.push_back({radius, centerY + float(direction) * 0.5f * std::sin(angle), v0 + (v1 - v0) * t});
    }
}
}  // namespace

Mesh CreateCube() {
    Mesh mesh;
    mesh.name = "Cube";
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    AddCubeFace(mesh, x, y);
    AddCubeFace(mesh, -x, y);
    AddCubeFace(mesh, z, y);
    AddCubeFace(mesh, -z, y);
    AddCubeFace(mesh, y, z);
    AddCubeFace(mesh, -y, z);
    mesh.RecalculateBounds();
    return mesh;
}

Mesh CreateSphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int j = 0; j <= rings; ++j) {
        float t = float(j) / float(rings);
        float angle = t * glm::pi<float>();
        float radius = j == 0 || j == rings ? 0.0f : 0.5f * std::sin(angle);
        profile.push_back({radius, -0.5f * std::cos(angle), t});
    }
    return Lathe("Sphere", profile, segments);
}

Mesh CreateCapsule(int segments, int hemisphereRings) {
    segments = std::max(segments, 3);
    hemisphereRings = std::max(hemisphereRings, 1);
    // v runs over the full 2 m height: each cap takes a quarter, the body the middle half.
    std::vector<ProfilePoint> bottom;
    AddHemisphere(bottom, -0.5f, -1, hemisphereRings, 0.25f, 0.0f, true);
    std::vector<ProfilePoint> profile(bottom.rbegin(), bottom.rend());
    AddHemisphere(profile, 0.5f, 1, hemisphereRings, 0.75f, 1.0f, true);
    return Lathe("Capsule", profile, segments);
}

Mesh CreateCylinder(int segments) {
    segments = std::max(segments, 3);
    return Lathe("Cylinder", {{0.0f, -1.0f, 0.0f}, {0.5f, -1.0f, 0.2f}, {0.5f, 1.0f, 0.8f}, {0.0f, 1.0f, 1.0f}},
                 segments);
}

Mesh CreatePlane() {
    Mesh mesh;
    mesh.name = "Plane";
    // Seen from above with +Z up the screen: +X is to the right.
    AddQuad(mesh, {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh.RecalculateBounds();
    return mesh;
}

Mesh CreateQuad() {
    Mesh mesh;
    mesh.name = "Quad";
    AddQuad(mesh, {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}},
            {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh.RecalculateBounds();
    return mesh;
}

Mesh CreatePrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube: return CreateCube();
        case PrimitiveType::Sphere: return CreateSphere();
        case PrimitiveType::Capsule: return CreateCapsule();
        case PrimitiveType::Cylinder: return CreateCylinder();
        case PrimitiveType::Plane: return CreatePlane();
        case PrimitiveType::Quad: return CreateQuad();
    }
    return CreateCube();
}

}  // namespace engine::gl
