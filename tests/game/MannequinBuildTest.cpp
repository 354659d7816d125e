// The mannequin as built: bone tree, mesh data, material slots, variants and seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "MannequinFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/Conventions.h"
#include "game/characters/FaceTexture.h"

using namespace engine;
using namespace mannequintest;

namespace {

// Walks the tree depth first and leaves out the starting object itself. A multimap keeps
// duplicates, so a bone that was built twice shows up as a count of 2 instead of being hidden.
void CollectNamed(const GameObject& object, std::multimap<std::string, const GameObject*>& out) {
    for (const auto& child : object.children()) {
        out.emplace(child->name, child.get());
        CollectNamed(*child, out);
    }
}

// Mesh-space bounds of the vertices following `bone`.
std::pair<Vector3, Vector3> BoneExtent(const Mesh& mesh, int bone) {
    // Starts inverted so that the first matching vertex sets both corners. For a bone without
    // vertices the result stays inverted, low at 1e9 and high at -1e9, and its size comes out
    // negative.
    Vector3 lo(1e9f), hi(-1e9f);
    for (size_t v = 0; v < mesh.vertices.size(); ++v)
        if (mesh.boneIndices[v] == bone) {
            lo = glm::min(lo, mesh.vertices[v]);
            hi = glm::max(hi, mesh.vertices[v]);
        }
    return {lo, hi};
}

// True as soon as one vertex passes the test, which gets both colour and position. A negative bone
// number searches the whole mesh.
bool AnyColor(const Mesh& mesh, int bone, const std::function<bool(Color, Vector3)>& test) {
    for (size_t v = 0; v < mesh.vertices.size(); ++v)
        if ((bone < 0 || mesh.boneIndices[v] == bone) && test(mesh.colors[v], mesh.vertices[v])) return true;
    return false;
}

// Finds the sub-mesh whose index range holds the triangle's first index; triangle 10, for example,
// starts at index 30. The ranges are half open, so neighbours do not both claim a triangle, and -1
// means that none does.
int SlotOf(const Mesh& mesh, size_t triangle) {
    for (int s = 0; s < int(mesh.subMeshes.size()); ++s) {
        const gl::SubMesh& sub = mesh.subMeshes[size_t(s)];
        if (triangle * 3 >= sub.indexStart && triangle * 3 < sub.indexStart + sub.indexCount) return s;
    }
    return -1;
}

const MannequinVariant ALL_VARIANTS[] = {MannequinVariant::Human, MannequinVariant::Alien,     MannequinVariant::Skeleton,
                                         MannequinVariant::King,  MannequinVariant::AlienKing, MannequinVariant::Ship,
                                         MannequinVariant::Animal, MannequinVariant::Parasite};

}  // namespace

TEST_F(MannequinTest, EveryBoneExistsOnceUnderItsParent) {
    MannequinParts parts = Make();
    // The object the mannequin was built on is the parent of its root bone. It is also the
    // expected parent of any bone whose parent index is negative.
    GameObject* owner = parts.root->parent()->gameObject();
    std::multimap<std::string, const GameObject*> named;
    CollectNamed(*owner, named);
    for (int b = 0; b < Mannequin::BONE_COUNT; ++b) {
        std::string name(Mannequin::BONE_NAMES[size_t(b)]);
        ASSERT_EQ(named.count(name), 1u) << name;
        const GameObject* bone = named.find(name)->second;
        int parent = Mannequin::BONE_PARENTS[size_t(b)];
        const GameObject* expected =
            parent < 0 ? owner : named.find(std::string(Mannequin::BONE_NAMES[size_t(parent)]))->second;
        EXPECT_EQ(bone->parent(), expected) << name;
        // The hierarchy, the returned parts and the renderer must agree on the order of the bones.
        // Vertices refer to bones by number, so one swapped entry would bend the wrong limb.
        EXPECT_EQ(parts.bones[size_t(b)], bone->transform()) << name;
        EXPECT_EQ(parts.body->bones[size_t(b)].Get(), bone->transform()) << "renderer bone " << b;
        // The quaternion takes w first, so this is the identity. Clips and bind poses can then
        // treat the rest pose as free of rotation.
        EXPECT_EQ(bone->transform()->localRotation(), Quaternion(1, 0, 0, 0)) << name << " rests unrotated";
    }
    EXPECT_EQ(parts.body->rootBone.Get(), parts.bones[Mannequin::HIPS]);
    // Standing on the floor, facing +z, ".L" on the model's left (-x), the head on top.
    EXPECT_FLOAT_EQ(parts.root->position().y, 0);
    EXPECT_LT(parts.bones[Mannequin::HAND_L]->position().x, 0);
    EXPECT_GT(parts.bones[Mannequin::FOOT_R]->position().x, 0);
    EXPECT_NEAR(parts.bones[Mannequin::HEAD_END]->position().y, 1.75f, 1e-4f);
}

TEST_F(MannequinTest, MeshDataIsConsistentForEveryVariant) {
    for (MannequinVariant variant : ALL_VARIANTS)
        for (uint32_t seed : {0u, 11u}) {
            SCOPED_TRACE(testing::Message() << "variant " << int(variant) << " seed " << seed);
            // Both seeds go through the same checks, because a seed alters the proportions and
            // colours but must not break the layout of the data.
            Mesh* mesh = Mannequin::MeshFor(Look(variant, seed));
            ASSERT_NE(mesh, nullptr);
            size_t n = mesh->vertices.size();
            ASSERT_GT(n, 0u);
            EXPECT_EQ(mesh->boneIndices.size(), n);
            EXPECT_EQ(mesh->colors.size(), n);
            EXPECT_EQ(mesh->uv.size(), n);
            EXPECT_EQ(mesh->bindposes.size(), size_t(Mannequin::BONE_COUNT));
            // An index past the last bone would read a matrix that does not exist during skinning;
            // likewise, triangle indices must stay below the vertex count.
            EXPECT_TRUE(std::ranges::all_of(mesh->boneIndices, [](uint16_t b) { return b < Mannequin::BONE_COUNT; }));
            EXPECT_TRUE(std::ranges::all_of(mesh->triangles, [n](uint32_t i) { return i < n; }));
            EXPECT_EQ(mesh->triangles.size() % 3, 0u);
            // One sub-mesh per slot, back to back over every triangle, none empty.
            ASSERT_EQ(mesh->subMeshCount(), Mannequin::SLOT_COUNT);
            // Running end of the ranges seen so far. A gap, an overlap or a wrong order makes the
            // next start differ from it, and the final value must cover the whole index list.
            uint32_t next = 0;
            for (const gl::SubMesh& sub : mesh->subMeshes) {
                EXPECT_EQ(sub.indexStart, next);
                EXPECT_GT(sub.indexCount, 0u);
                next += sub.indexCount;
            }
            EXPECT_EQ(next, mesh->triangles.size());
            // The shader has a fixed number of bone slots, and a skeleton larger than that could
            // not be skinned in one draw.
            EXPECT_LE(Mannequin::BONE_COUNT, ShaderLibrary::MAX_BONES);
        }
}

// Triangles wound inside out would be culled from the front: every closed part must enclose a
// positive volume with the engine's winding, and each face part must be one quad facing +z.
TEST_F(MannequinTest, PartsAreClosedOutwardAndFacePartsFaceForward) {
    for (MannequinVariant variant : ALL_VARIANTS) {
        SCOPED_TRACE(int(variant));
        const Mesh& mesh = *Mannequin::MeshFor(Look(variant));
        // Weld corners by position, then group triangles that share a corner.
        std::map<std::tuple<long, long, long>, int> weld;
        std::vector<int> welded;
        for (const Vector3& p : mesh.vertices) {
            // Positions are rounded to a grid of 0.00001, so corners that were split for separate
            // normals or colours fall on the same key. A coordinate of 0.123456, for instance,
            // becomes 12346.
            auto key = std::make_tuple(std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f));
            // An existing key is left as it is and its number returned; a new one gets the next
            // number, starting from 0.
            welded.push_back(weld.emplace(key, int(weld.size())).first->second);
        }
        std::vector<int> group(weld.size());
        for (size_t i = 0; i < group.size(); ++i) group[i] = int(i);
        // Follows the links to the representative of a group and points each corner it passes
        // straight at it, which keeps later searches short.
        std::function<int(int)> find = [&](int i) {
            return group[size_t(i)] == i ? i : group[size_t(i)] = find(group[size_t(i)]);
        };
        size_t triangles = mesh.triangles.size() / 3;
        // Joins the second and third corner of each triangle to the first. Once all are done,
        // corners connected through shared triangles have one representative, and each such group
        // is treated as one part.
        for (size_t t = 0; t < triangles; ++t)
            for (int k = 1; k < 3; ++k)
                group[size_t(find(welded[mesh.triangles[t * 3 + size_t(k)]]))] = find(welded[mesh.triangles[t * 3]]);

        // Both maps are keyed by a part's representative corner. Volume adds up the tetrahedra
        // between the origin and each triangle, a sixth of the triple product each. For a closed
        // surface the position of the origin cancels out, so parts need not be centred.
        std::map<int, double> volume;
        std::map<int, std::map<std::pair<int, int>, int>> edges;
        int faceTriangles[Mannequin::SLOT_COUNT] = {};
        for (size_t t = 0; t < triangles; ++t) {
            const Vector3& a = mesh.vertices[mesh.triangles[t * 3]];
            const Vector3& b = mesh.vertices[mesh.triangles[t * 3 + 1]];
            const Vector3& c = mesh.vertices[mesh.triangles[t * 3 + 2]];
            int slot = SlotOf(mesh, t);
            // The slots from the mouth upward hold flat face parts. They enclose nothing, so only
            // their direction is checked and they are kept out of the volume and edge sums.
            if (slot >= Mannequin::SLOT_MOUTH) {
                ++faceTriangles[slot];
                EXPECT_TRUE(ApproxEqual(gl::FaceNormal(a, b, c), Vector3(0, 0, 1), 1e-4f)) << "face slot " << slot;
                continue;
            }
            int g = find(welded[mesh.triangles[t * 3]]);
            // Outward is cross(c - a, b - a) here, so the usual a . (b x c) sum comes out negative.
            volume[g] -= double(glm::dot(a, glm::cross(b, c))) / 6.0;
            // Edges are stored with the smaller corner first, so the two triangles on either side
            // count towards the same entry even though they run along it in opposite directions.
            for (int k = 0; k < 3; ++k) {
                int u = welded[mesh.triangles[t * 3 + size_t(k)]],
                    w = welded[mesh.triangles[t * 3 + size_t((k + 1) % 3)]];
                ++edges[g][{std::min(u, w), std::max(u, w)}];
            }
        }
        // Two triangles make the one quad that each face slot may hold.
        for (int slot = Mannequin::SLOT_MOUTH; slot < Mannequin::SLOT_COUNT; ++slot) EXPECT_EQ(faceTriangles[slot], 2);
        for (const auto& [g, v] : volume) {
            // In a closed surface an edge belongs to two triangles, or to four where two sheets
            // touch along it. An odd count means a hole, and the volume would then mean nothing.
            bool closed = std::ranges::all_of(edges[g], [](const auto& e) { return e.second % 2 == 0; });
            EXPECT_TRUE(closed) << "part " << g;
            EXPECT_GT(v, 0.0) << "part " << g;
        }
    }
}

TEST_F(MannequinTest, SkinningAtRestReproducesTheModelWhereverItStands) {
    MannequinParts parts = Make(Look(MannequinVariant::Human, 5), 12);
    Transform* owner = parts.root->parent();
    // Moved and turned after building, so the bones have to carry the mesh along. At rest each
    // bind pose cancels its bone's own offset, which leaves the owner's transform alone: that is
    // what every vertex is compared with.
    owner->SetPosition({3, 0, -2});
    owner->SetEulerAngles({0, 180, 0});
    for (SkinnedMeshRenderer* renderer : {parts.body, parts.inside}) {
        std::vector<Vector3> world = Skinned(*renderer);
        const Mesh& mesh = *renderer->sharedMesh();
        for (size_t v = 0; v < world.size(); ++v)
            ASSERT_TRUE(ApproxEqual(world[v], owner->TransformPoint(mesh.vertices[v]), 1e-4f)) << "vertex " << v;
    }
}

TEST_F(MannequinTest, SlotsHoldBodySkinAndTheVariantsFace) {
    struct Case {
        MannequinVariant variant;
        std::string_view eyes, mouth;
    };
    for (const Case& c : {Case{MannequinVariant::Human, "EyeOpen", "MouthSmile"},
                          Case{MannequinVariant::Alien, "EyeAlien", "MouthGrin"},
                          Case{MannequinVariant::Skeleton, "EyeSockets", "MouthTeeth"},
                          Case{MannequinVariant::King, "EyeSmugCat", "MouthSmugCat"}}) {
        MannequinParts parts = Make(Look(c.variant));
        std::vector<Material*> materials = parts.body->sharedMaterials();
        ASSERT_EQ(materials.size(), size_t(Mannequin::SLOT_COUNT));
        // Checked before the materials are dereferenced below.
        ASSERT_TRUE(std::ranges::all_of(materials, [](Material* m) { return m != nullptr; }));
        EXPECT_EQ(materials[Mannequin::SLOT_BODY]->resourcePath(), "Materials/MannequinBody");
        EXPECT_EQ(materials[Mannequin::SLOT_SKIN]->resourcePath(), "Materials/MannequinSkin");
        // Compares pointers: the body must use the shared material of that name, not a copy of it.
        EXPECT_EQ(materials[Mannequin::SLOT_EYES], FaceTexture::Material(c.eyes));
        EXPECT_EQ(materials[Mannequin::SLOT_MOUTH], FaceTexture::Material(c.mouth));
        EXPECT_EQ(materials[Mannequin::SLOT_EYES]->shaderName(), "Transparent");
    }
}

// A three-material body keeps every triangle: the skin joins the clothes, the face moves up a slot.
TEST_F(MannequinTest, ThreeMaterialBodyMergesTheSkinIntoTheClothes) {
    MannequinLook look = Look(MannequinVariant::Human, 4);
    // Stays a valid reference while the three-material mesh is made, because the two looks differ
    // and each has its own mesh.
    const Mesh& four = *Mannequin::MeshFor(look);
    look.materials = 3;
    MannequinParts parts = Make(look);
    const Mesh& three = *parts.body->sharedMesh();
    ASSERT_EQ(three.subMeshCount(), 3);
    EXPECT_EQ(three.triangles.size(), four.triangles.size());
    // The first range must hold the former body and skin triangles together. With the total
    // unchanged, nothing was lost or drawn twice.
    EXPECT_EQ(three.subMeshes[0].indexCount, four.subMeshes[0].indexCount + four.subMeshes[1].indexCount);
    std::vector<Material*> materials = parts.body->sharedMaterials();
    ASSERT_EQ(materials.size(), 3u);
    // Face slots are looked up through FaceSlot because their numbers shift with the material
    // count; using the four-material constants directly would miss here.
    EXPECT_EQ(materials[size_t(Mannequin::FaceSlot(3, Mannequin::SLOT_MOUTH))], FaceTexture::Material("MouthSmile"));
    EXPECT_EQ(materials[size_t(Mannequin::FaceSlot(3, Mannequin::SLOT_EYES))], FaceTexture::Material("EyeOpen"));

    LogCapture log;
    // An unsupported count falls back to the four-slot layout and is logged, so a bad value still
    // gives a usable mesh.
    look.materials = 7;
    EXPECT_EQ(Mannequin::MeshFor(look)->subMeshCount(), 4);
    EXPECT_TRUE(log.Contains("7 materials"));
}

TEST_F(MannequinTest, FacePartsAreDrawnShapesOnClearBackgrounds) {
    for (std::string_view name : FaceTexture::Names()) {
        SCOPED_TRACE(std::string(name));
        std::unique_ptr<Texture2D> texture = FaceTexture::Draw(name);
        ASSERT_NE(texture, nullptr);
        bool nose = name.starts_with("Nose");
        EXPECT_EQ(texture->width(), nose ? FaceTexture::NOSE_SIZE : FaceTexture::WIDTH);
        EXPECT_EQ(texture->height(), nose ? FaceTexture::NOSE_SIZE : FaceTexture::HEIGHT);
        std::vector<Color> pixels = texture->GetPixels();
        // Counts pixels that are clearly opaque. The two limits ask for more than 0.5 % and less
        // than 50 % of the texture, which catches both an empty drawing and a filled background.
        size_t ink = size_t(std::ranges::count_if(pixels, [](Color c) { return c.a > 0.3f; }));
        EXPECT_GT(ink, pixels.size() / 200) << "something is drawn";
        EXPECT_LT(ink, pixels.size() / 2) << "the background stays clear";
        // The corners are where the skin shows through.
        EXPECT_EQ(texture->GetPixel(0, 0).a, 0);
        EXPECT_EQ(texture->GetPixel(texture->width() - 1, texture->height() - 1).a, 0);
    }
    // Eyes come in mirrored pairs: the left and right halves hold the same amount of ink.
    std::unique_ptr<Texture2D> eyes = FaceTexture::Draw("EyeOpen2");
    int left = 0, right = 0;
    // The conditional yields the counter itself, and the comparison adds 1 or 0 to it, so each
    // pixel is counted on the side it lies on.
    for (int y = 0; y < eyes->height(); ++y)
        for (int x = 0; x < eyes->width(); ++x) (x < eyes->width() / 2 ? left : right) += eyes->GetPixel(x, y).a > 0.5f;
    // Allows a difference of 5 % by integer division: 1000 pixels on the left permit 50 either
    // way.
    EXPECT_NEAR(left, right, left / 20);

    LogCapture log;
    // An unknown name yields null from both calls instead of a substitute, and the two calls
    // together must log at least two errors.
    EXPECT_EQ(FaceTexture::Draw("EyeLaser"), nullptr);
    EXPECT_EQ(FaceTexture::Material("EyeLaser"), nullptr);
    EXPECT_GE(log.Count(LogLevel::Error), 2);
}

TEST_F(MannequinTest, FacePartsAreRegisteredForFilesToName) {
    // Makes the names resolvable before anything has used them, so a file may refer to a face
    // texture or material by path. The loop checks that both routes, by path and by name, lead to
    // the same object.
    FaceTexture::RegisterAll();
    for (std::string_view name : FaceTexture::Names()) {
        Texture* found = Texture::FindByPath(FaceTexture::TexturePath(name));
        EXPECT_EQ(found, FaceTexture::Texture(name)) << name;
        Material* material = Resources::Load<Material>(FaceTexture::MaterialPath(name));
        ASSERT_NE(material, nullptr) << name;
        EXPECT_EQ(material->mainTexture(), found) << name;
    }
    // Dropped with the rest of Resources, and made again on the next use.
    Resources::UnloadAll();
    // The material has to be looked up again here, because pointers obtained before the unload
    // must not be used any more. Its texture must have been rebuilt along with it.
    Material* again = FaceTexture::Material("EyeOpen");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->mainTexture(), nullptr);
}

TEST_F(MannequinTest, VariantsDifferAsDesigned) {
    const Mesh& human = *Mannequin::MeshFor(Look(MannequinVariant::Human));
    const Mesh& alien = *Mannequin::MeshFor(Look(MannequinVariant::Alien));
    const Mesh& skeleton = *Mannequin::MeshFor(Look(MannequinVariant::Skeleton));
    const Mesh& king = *Mannequin::MeshFor(Look(MannequinVariant::King));
    auto size = [](const Mesh& m, int bone) {
        auto [lo, hi] = BoneExtent(m, bone);
        return hi - lo;
    };
    // Green has to lead both other channels by 30 %: (0.4, 0.6, 0.4) passes because 0.6 exceeds
    // 0.52, while a grey or a yellow does not.
    auto green = [](Color c, Vector3) { return c.g > c.r * 1.3f && c.g > c.b * 1.3f; };

    // The alien: a bigger head, green skin.
    EXPECT_GT(size(alien, Mannequin::HEAD).x, size(human, Mannequin::HEAD).x * 1.2f) << "wider, ears included";
    EXPECT_GT(size(alien, Mannequin::HEAD).y, size(human, Mannequin::HEAD).y * 1.15f);
    EXPECT_TRUE(AnyColor(alien, Mannequin::HAND_L, green));
    // Searches all bones, clothes included, so the colours picked for this human must not be green
    // either; otherwise the alien check above would prove little.
    EXPECT_FALSE(AnyColor(human, -1, green));

    // The skeleton: thin limbs, all bone-white.
    for (int bone : {Mannequin::UPPER_ARM_R, Mannequin::LOWER_LEG_L, Mannequin::SPINE})
        EXPECT_LT(size(skeleton, bone).x, size(human, bone).x * 0.7f) << Mannequin::BONE_NAMES[size_t(bone)];
    EXPECT_FALSE(AnyColor(skeleton, -1, [](Color c, Vector3) { return c.r < 0.85f || c.b < 0.75f; }));

    // The king: gold above the top of the head, which a human does not have.
    float headTop = BoneExtent(human, Mannequin::HEAD).second.y;
    auto crown = [headTop](Color c, Vector3 p) {
        return p.y > headTop + 0.02f && c.r > 0.9f && c.g > 0.7f && c.b < 0.3f;
    };
    EXPECT_TRUE(AnyColor(king, Mannequin::HEAD, crown));
    EXPECT_FALSE(AnyColor(human, Mannequin::HEAD, crown));
}

TEST_F(MannequinTest, SeedsGiveVarietyThatRepeatsAndOptionsWin) {
    EXPECT_EQ(Mannequin::MeshFor(Look(MannequinVariant::Human, 3)),
              Mannequin::MeshFor(Look(MannequinVariant::Human, 3)))
        << "the same look shares one mesh";
    std::set<Mesh*> crowd;
    // Distinct looks give distinct mesh pointers, so the size of the set is the number of
    // different people. Seven out of eight leaves room for one coincidence.
    for (uint32_t seed = 1; seed <= 8; ++seed) crowd.insert(Mannequin::MeshFor(Look(MannequinVariant::Human, seed)));
    EXPECT_GE(crowd.size(), 7u);

    // Seeded heights stay close to the one asked for.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        auto [lo, hi] = BoneExtent(*Mannequin::MeshFor(Look(MannequinVariant::Human, seed)), Mannequin::HEAD);
        EXPECT_NEAR(hi.y, 1.8f, 0.2f) << seed;
    }

    MannequinLook look = Look(MannequinVariant::Human, 9);
    look.shirt = Color::FromHex("#FF00FF");
    const Mesh& dressed = *Mannequin::MeshFor(look);
    // The comparison is exact, so the chosen shirt colour has to reach the vertices without
    // tinting or shading mixed in.
    EXPECT_TRUE(AnyColor(dressed, Mannequin::SPINE_2, [](Color c, Vector3) { return c == Color::FromHex("#FF00FF"); }));
    // Setting the shirt leaves what the seed picked for the rest (the hands' skin here).
    const Mesh& plain = *Mannequin::MeshFor(Look(MannequinVariant::Human, 9));
    // Takes the first vertex of the right hand as the skin colour. A mesh without such a vertex
    // would give the default colour.
    auto skinOf = [](const Mesh& m) {
        for (size_t v = 0; v < m.vertices.size(); ++v)
            if (m.boneIndices[v] == Mannequin::HAND_R) return m.colors[v];
        return Color{};
    };
    EXPECT_EQ(skinOf(dressed), skinOf(plain));
}

TEST_F(MannequinTest, OutOfRangeProportionsAreLoggedAndKeptSane) {
    LogCapture log;
    MannequinLook look;
    // Two separate values are out of range, and each should raise its own warning, hence the count
    // of 2. The head must then still end between 0.2 and 4, so the mesh is neither inverted nor
    // gigantic.
    look.height = -2;
    look.build = 40;
    Mesh* mesh = Mannequin::MeshFor(look);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    auto [lo, hi] = BoneExtent(*mesh, Mannequin::HEAD);
    EXPECT_GT(hi.y, 0.2f);
    EXPECT_LT(hi.y, 4.0f);
}

TEST_F(MannequinTest, InsideSkeletonFollowsTheSameBonesOnItsLayer) {
    MannequinParts parts = Make(Look(MannequinVariant::Human, 2), 12);
    ASSERT_NE(parts.inside, nullptr);
    EXPECT_EQ(parts.inside->gameObject()->layer(), 12);
    EXPECT_EQ(parts.body->gameObject()->layer(), 0);
    // Both renderers point at the same transforms, so one animator moves body and skeleton
    // together and they cannot drift apart.
    for (int b = 0; b < Mannequin::BONE_COUNT; ++b)
        EXPECT_EQ(parts.inside->bones[size_t(b)].Get(), parts.body->bones[size_t(b)].Get());
    EXPECT_EQ(parts.inside->sharedMesh(), Mannequin::InsideMeshFor(Look(MannequinVariant::Human, 2)));
    // The skeleton stays inside the body: its bounds within the body's, bone by bone.
    const Mesh& body = *parts.body->sharedMesh();
    const Mesh& bones = *parts.inside->sharedMesh();
    for (int b : {Mannequin::SPINE_2, Mannequin::UPPER_LEG_L, Mannequin::LOWER_ARM_R, Mannequin::HEAD}) {
        auto [blo, bhi] = BoneExtent(body, b);
        auto [slo, shi] = BoneExtent(bones, b);
        // Compared axis by axis with a slack of 0.01. Bones that stuck out further would show
        // through the skin wherever both layers are drawn.
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(slo, blo - 0.01f)) && glm::all(glm::lessThanEqual(shi, bhi + 0.01f)))
            << Mannequin::BONE_NAMES[size_t(b)];
    }

    LogCapture log;
    // An unusable layer number leaves the skeleton out and logs the number, so callers must expect
    // the inside renderer to be null.
    MannequinParts none = Make({}, 40);
    EXPECT_EQ(none.inside, nullptr);
    EXPECT_TRUE(log.Contains("inside layer 40"));
}

TEST_F(MannequinTest, OutfitsAndCreaturesTakeTheirShapes) {
    // Takes the colour of the first vertex on the bone, which stands for the whole limb in the
    // comparisons below.
    auto colourOf = [](const Mesh& m, int bone) {
        for (size_t v = 0; v < m.vertices.size(); ++v)
            if (m.boneIndices[v] == bone) return m.colors[v];
        return Color{};
    };
    MannequinLook dress = Look(MannequinVariant::Human, 6);
    dress.female = true;
    dress.outfit = MannequinOutfit::Dress;
    const Mesh& woman = *Mannequin::MeshFor(dress);
    // The hand is known skin, so a lower leg of the same colour is uncovered. The suit is checked
    // the same way round, with the forearm matching the torso.
    EXPECT_EQ(colourOf(woman, Mannequin::LOWER_LEG_L), colourOf(woman, Mannequin::HAND_R)) << "bare legs";
    // The left side is the full width of the skirt, the right side only the half to the right of
    // the centre. For centred hips 2.2 halves are 1.1 widths, so the skirt must be more than 10 %
    // wider.
    EXPECT_GT(BoneExtent(woman, Mannequin::HIPS).second.x - BoneExtent(woman, Mannequin::HIPS).first.x,
              BoneExtent(*Mannequin::MeshFor(Look(MannequinVariant::Human, 6)), Mannequin::HIPS).second.x * 2.2f)
        << "the skirt flares past the hips";

    MannequinLook suit = Look(MannequinVariant::Human, 6);
    suit.outfit = MannequinOutfit::Suit;
    const Mesh& man = *Mannequin::MeshFor(suit);
    EXPECT_EQ(colourOf(man, Mannequin::LOWER_ARM_R), colourOf(man, Mannequin::SPINE)) << "long sleeves";

    // The dog stands on all fours with its head ahead of its hips; the saucer is wide and flat.
    const Mesh& dog = *Mannequin::MeshFor(Look(MannequinVariant::Animal));
    // Compares the back of the head with the front of the hips, so the two are separated by at
    // least 0.3 along the facing direction, not merely offset.
    EXPECT_GT(BoneExtent(dog, Mannequin::HEAD).first.z, BoneExtent(dog, Mannequin::HIPS).second.z + 0.3f);
    EXPECT_LT(BoneExtent(dog, Mannequin::HEAD).second.y, 1.0f);
    EXPECT_NEAR(BoneExtent(dog, Mannequin::FOOT_L).first.y, 0, 1e-4);
    auto [shipLo, shipHi] = BoneExtent(*Mannequin::MeshFor(Look(MannequinVariant::Ship)), Mannequin::HIPS);
    // All of the saucer's measured shape hangs on the hips bone; its width must be more than twice
    // its height.
    EXPECT_GT(shipHi.x - shipLo.x, 2 * (shipHi.y - shipLo.y));

    MannequinLook armed = Look(MannequinVariant::Alien);
    armed.gun = true;
    MannequinParts alien = Make(armed);
    ASSERT_NE(alien.gun, nullptr);
    EXPECT_EQ(alien.gun->name, "Gun");
    EXPECT_FALSE(alien.gun->activeSelf());
    // Hanging from a finger bone, the gun follows the hand through any clip. It starts inactive,
    // so it has to be switched on before it can be seen.
    EXPECT_EQ(alien.gun->transform()->parent(), alien.bones[Mannequin::FINGER_R]);
}
