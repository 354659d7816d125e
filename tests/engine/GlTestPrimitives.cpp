// Geometry of the built-in shapes and the mesh data checks; no GL context needed.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/gl/Conventions.h"
#include "engine/render/gl/Primitives.h"

using namespace engine;
using namespace engine::gl;

namespace {
// Checks the built-in shapes by walking their vertex and index arrays, driven by one table of
// expected bounds and facing. Closed shapes must face away from the origin and have matching
// edges, while open ones are compared with a single direction. Corners are matched by rounded
// position, not by index, because flat shading gives each face its own vertices. The mesh tests
// then cover recalculated normals, refused uploads and sub-mesh ranges, using a hand-made
// tetrahedron and spoilt or split cubes.
struct PrimitiveCase {
    const char* name;
    PrimitiveType type;
    glm::vec3 min, max;
    bool closed;
    glm::vec3 facing;  // open shapes: the one direction every face points
};

// The quad faces -Z, towards a camera that looks down +Z. Closed shapes leave `facing` at zero
// because it is read only for open ones.
const PrimitiveCase PRIMITIVES[] = {
    {"Cube", PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, {}},
    {"Sphere", PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, {}},
    {"Capsule", PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, {}},
    {"Cylinder", PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, {}},
    {"Plane", PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}, false, {0, 1, 0}},
    {"Quad", PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false, {0, 0, -1}},
};

using Key = std::tuple<long, long, long>;
// Rounds to steps of 1/10000, so 0.5 becomes 5000. Small float differences between copies of a
// corner mostly vanish, and 0 and -0 give the same key.
Key Quantised(glm::vec3 p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }

void ExpectNear(glm::vec3 got, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(got.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, expected.z, 1e-5f) << what;
}
}  // namespace

TEST(GlPrimitives, BoundsMatchTheDocumentedSizes) {
    for (const PrimitiveCase& c : PRIMITIVES) {
        SCOPED_TRACE(c.name);
        Mesh mesh = CreatePrimitive(c.type);
        EXPECT_EQ(mesh.name, c.name);
        ExpectNear(mesh.bounds().min, c.min, "min");
        ExpectNear(mesh.bounds().max, c.max, "max");
    }
}

TEST(GlPrimitives, FacesAreFlatNondegenerateAndOutward) {
    for (const PrimitiveCase& c : PRIMITIVES) {
        SCOPED_TRACE(c.name);
        Mesh mesh = CreatePrimitive(c.type);
        // Fatal, because the loop below uses the position indices on the normals too.
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
        ASSERT_GT(mesh.TriangleCount(), 0);
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], i = mesh.indices[t + 2];
            glm::vec3 pa = mesh.positions[a], pb = mesh.positions[b], pc = mesh.positions[i];
            glm::vec3 scaled = FaceNormalScaled(pa, pb, pc);
            // Must come before the normalise, which would divide by zero for a triangle collapsed
            // to a line or point.
            ASSERT_GT(glm::length(scaled), 1e-6f) << "degenerate triangle " << t / 3;
            glm::vec3 n = glm::normalize(scaled);
            for (uint32_t v : {a, b, i}) {
                EXPECT_NEAR(glm::length(mesh.normals[v]), 1.0f, 1e-4f);
                // A dot product above 0.9999 allows an angle of about 0.8 degrees. Smoothed
                // normals would fail, as a vertex shared by tilted faces can match only one of
                // them.
                EXPECT_GT(glm::dot(mesh.normals[v], n), 0.9999f) << "vertex normal not the face's, triangle " << t / 3;
            }
            if (c.closed) {
                // Convex shapes around the origin: outward means away from the centre.
                EXPECT_GT(glm::dot(n, (pa + pb + pc) / 3.0f), 0.0f) << "inward face, triangle " << t / 3;
            } else {
                EXPECT_GT(glm::dot(n, c.facing), 0.9999f) << "triangle " << t / 3;
            }
        }
    }
}

TEST(GlPrimitives, ClosedShapesHaveEveryEdgeMatchedByOneReversedEdge) {
    // Watertight and consistently wound: each directed edge a->b meets exactly one b->a.
    for (const PrimitiveCase& c : PRIMITIVES) {
        if (!c.closed) continue;
        SCOPED_TRACE(c.name);
        Mesh mesh = CreatePrimitive(c.type);
        // Counts each directed edge by the positions of its ends, in the order the triangle visits
        // them.
        std::map<std::pair<Key, Key>, int> edges;
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            for (int k = 0; k < 3; ++k) {
                Key from = Quantised(mesh.positions[mesh.indices[t + size_t(k)]]);
                // The remainder closes the triangle: for k = 2 the edge runs from the third corner
                // back to the first.
                Key to = Quantised(mesh.positions[mesh.indices[t + size_t((k + 1) % 3)]]);
                ++edges[{from, to}];
            }
        }
        for (const auto& [edge, count] : edges) {
            // Two neighbours with the same winding cross their common edge in opposite directions.
            // If one is flipped, both run the same way and the count becomes 2; a hole leaves an
            // edge without its reverse.
            EXPECT_EQ(count, 1) << "directed edge used twice";
            auto reverse = edges.find({edge.second, edge.first});
            EXPECT_TRUE(reverse != edges.end() && reverse->second == 1) << "open or flipped edge";
        }
    }
}

TEST(GlPrimitives, SegmentCountsShapeTheLowPolyLook) {
    EXPECT_EQ(CreateCube().TriangleCount(), 12);
    EXPECT_EQ(CreateQuad().TriangleCount(), 2);
    // Each cap is a fan of 16 triangles and the side has 16 quads of two, so 16 + 16 + 32 = 64.
    EXPECT_EQ(CreateCylinder(16).TriangleCount(), 16 * 4);         // two fans and the side quads
    // Of 12 rings, the 10 middle ones have two triangles per segment and the 2 at the poles have
    // one: 16 * (20 + 2) = 352.
    EXPECT_EQ(CreateSphere(16, 12).TriangleCount(), 16 * 2 * 11);  // poles are single triangles
    EXPECT_EQ(CreateSphere(2, 1).TriangleCount(), 3 * 2);  // clamped to 3 segments, 2 rings
}

TEST(GlMesh, RecalculateNormalsPointOutOfASharedVertexTetrahedron) {
    Mesh mesh;
    mesh.positions = {{0, 1, 0}, {-1, -1, -1}, {1, -1, -1}, {0, -1, 1}};
    // Counter-clockwise from outside: the base seen from below, each side from outside.
    mesh.indices = {1, 3, 2, 0, 1, 2, 0, 2, 3, 0, 3, 1};
    // Each of the four vertices is shared by three faces, so its normal has to blend theirs and
    // still come out at unit length.
    mesh.RecalculateNormals();
    // A point inside the solid, a quarter of the way up; seen from there, every vertex normal must
    // lean outward.
    glm::vec3 centre(0, -0.5f, -1.0f / 3.0f);
    for (size_t v = 0; v < mesh.positions.size(); ++v) {
        EXPECT_NEAR(glm::length(mesh.normals[v]), 1.0f, 1e-5f);
        EXPECT_GT(glm::dot(mesh.normals[v], mesh.positions[v] - centre), 0.0f) << "vertex " << v;
    }
}

TEST(GlMesh, InconsistentDataIsRefusedWithTheMeshName) {
    // `spoil` is a plain function pointer, so the lambdas in the table can't capture anything.
    struct Case {
        const char* what;
        void (*spoil)(Mesh&);
        const char* message;
    };
    // Each row damages a fresh cube of 36 indices. Popping one leaves 35, which 3 doesn't divide,
    // and the sub-mesh {6, 36} would end at index 42.
    const Case cases[] = {
        {"index past the end", [](Mesh& m) { m.indices[2] = 99; }, "index 99"},
        {"partial triangle", [](Mesh& m) { m.indices.pop_back(); }, "whole number of triangles"},
        {"too few normals", [](Mesh& m) { m.normals.pop_back(); }, "normals"},
        {"too many colours", [](Mesh& m) { m.colors.assign(m.positions.size() + 1, glm::vec4(1)); }, "colours"},
        {"sub-mesh past the end", [](Mesh& m) { m.subMeshes = {{0, 6}, {6, 36}}; }, "sub-mesh 1"},
        {"no vertices", [](Mesh& m) { m.positions.clear(); }, "no vertices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh mesh = CreateCube();
        mesh.name = "spoilt";
        c.spoil(mesh);
        LogCapture log;
        // No GL context is opened here, so the data has to be refused before any GL call is made.
        EXPECT_FALSE(mesh.Upload());
        EXPECT_FALSE(mesh.IsUploaded());
        EXPECT_TRUE(log.Contains("mesh 'spoilt'"));
        EXPECT_TRUE(log.Contains(c.message));
    }
}

TEST(GlMesh, SubMeshesDefaultToOneRangeOverAllIndices) {
    Mesh mesh = CreateCube();
    EXPECT_EQ(mesh.SubMeshCount(), 1);
    // With no sub-meshes set, one range covers all 12 * 3 = 36 indices.
    EXPECT_EQ(mesh.GetSubMesh(0).indexCount, 36u);
    mesh.subMeshes = {{0, 12}, {12, 24}};
    EXPECT_EQ(mesh.SubMeshCount(), 2);
    EXPECT_EQ(mesh.GetSubMesh(1).indexStart, 12u);
    // An index past the last sub-mesh yields an empty range instead of reading beyond the list.
    EXPECT_EQ(mesh.GetSubMesh(2).indexCount, 0u);
}
