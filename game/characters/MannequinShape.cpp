/*
 * Computes the geometry of a mannequin. Resolve turns a look into final numbers and colours;
 * BonePositions, MeshKey and BuildMesh then work from those alone, so equal shapes give equal
 * joints, keys and meshes. BuildMesh picks one of the Add functions, which put boxes, cones and
 * face quads into a Builder, and Finish packs these into sub-meshes and adds the bind poses. Each
 * vertex follows a single bone, so neighbouring parts overlap a little to stay closed when joints
 * bend. Lengths are written for a scale of 1 and multiplied by the shape's factors.
 */
#include "game/characters/MannequinShape.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/serial/Resources.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

using M = Mannequin;
using Bones = std::array<Vector3, M::BONE_COUNT>;

// The height at which scale is 1. A human head then starts at 1.48 and is 0.27 high, so its top
// lies at 1.75; a look of 3.5 m doubles every length.
constexpr float REFERENCE_HEIGHT = 1.75f;

// A seeded look picks from these lists by remainder of the list's length. Adding, removing or
// moving an entry therefore changes how existing seeds look.
const char* const SKIN_TONES[] = {"#F3D2B8", "#E8B98F", "#D39A6E", "#B07446", "#8A5533", "#5E3A24"};
const char* const SHIRTS[] = {"#3A7BD5", "#E24E42", "#2EAD6B", "#F2B33D", "#8E5BD6",
                              "#EF7FA7", "#2BB3B3", "#F0F0F0", "#4A5266", "#FF8C42"};
const char* const TROUSERS[] = {"#2F3B59", "#4A4A4A", "#6B4F3A", "#1F5E4A", "#23262E", "#8A7F70"};
const char* const HAIR[] = {"#2B1D14", "#5A3A22", "#A0522D", "#D9B36C", "#1A1A1A", "#B8B8B8"};
const char* const SHOES[] = {"#2A2A2A", "#5B3A29", "#EDEDED"};
const char* const ALIEN_SKINS[] = {"#7BCB4A", "#5FBF6A", "#9AD64B", "#4FB58A"};
const char* const ALIEN_SUITS[] = {"#3B7A4A", "#5A3C8C", "#2F6B6B", "#6B8A2F"};
const char* const SUITS[] = {"#2B2F3A", "#3C3C44", "#1F3050", "#4A3B2E", "#5A5F6B"};
const char* const TIES[] = {"#D7263D", "#2F5FD0", "#E0B02F", "#2E8B57"};
const char* const DRESSES[] = {"#E24E42", "#8E5BD6", "#EF7FA7", "#2BB3B3", "#F2B33D", "#2F3B59"};
const char* const FURS[] = {"#A0703C", "#D9B36C", "#4A3426", "#EDE6D3", "#2B2B2B"};
const Color BONE = Color::FromHex("#EDE6D3");
const Color GOLD = Color::FromHex("#F2C230");
const Color JEWEL = Color::FromHex("#D7263D");

// The bones of one side of the body, and the side of x it lies on (-1: the model's left).
struct Side {
    int shoulder, upperArm, lowerArm, hand, finger, upperLeg, lowerLeg, foot;
    float sign;
};
// Left first, then right. The loops over it build both halves of a body with the same code and
// take the direction along x from sign.
constexpr Side SIDES[2] = {
    {M::SHOULDER_L, M::UPPER_ARM_L, M::LOWER_ARM_L, M::HAND_L, M::FINGER_L, M::UPPER_LEG_L, M::LOWER_LEG_L, M::FOOT_L,
     -1},
    {M::SHOULDER_R, M::UPPER_ARM_R, M::LOWER_ARM_R, M::HAND_R, M::FINGER_R, M::UPPER_LEG_R, M::LOWER_LEG_R, M::FOOT_R,
     1}};

// A factor above 1 brightens instead, as with the dog's belly at 1.15. The channels are not
// clamped, and alpha is kept.
Color Darker(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// The variety of a seeded look: splitmix64, the same on every platform and standard library.
class Variety {
public:
    explicit Variety(uint32_t seed) : _state(uint64_t(seed) * 0x9E3779B97F4A7C15ull) {}

    // Shifting by 40 keeps the top 24 bits, as many as a float holds exactly. Dividing by 2^24
    // gives a fraction from 0 to just below 1: with half of the range, Range(0.94, 1.06) gives
    // 1.00.
    float Range(float low, float high) { return low + (high - low) * float(Next() >> 40) / float(1 << 24); }
    template <size_t N>
    Color Pick(const char* const (&palette)[N]) {
        // Takes one number from the sequence whatever the length of the palette.
        return Color::FromHex(palette[Next() % N]);
    }
    // Gives 0 to count - 1. The count must be above zero, since it is a divisor.
    int Index(int count) { return int(Next() % uint64_t(count)); }

private:
    // The state advances by a fixed odd step, and the shifts and multiplications mix a copy of it.
    // Unsigned overflow wraps and is part of the method. Each call moves the sequence on, so the
    // order of calls decides which trait gets which number.
    uint64_t Next() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t _state;
};

// A proportion from content: out of range is logged and brought back into it (not a number
// at all: the usual value).
float Sane(float value, float low, float high, float usual, const char* what) {
    // Not-a-number fails both comparisons and so reaches the warning as well. Infinity counts as
    // not finite and gets the usual value too, while a plain number is clamped: a height of 10
    // becomes 4, and a NaN height becomes 1.75.
    if (value >= low && value <= high) return value;
    float kept = std::isfinite(value) ? std::clamp(value, low, high) : usual;
    engine::Log::Warning("Mannequin: {} {} is outside {}..{}; using {}", what, value, low, high, kept);
    return kept;
}

// The head box in model space: half width, height, half depth, how far its centre sits forward
// of the neck, and the height of its underside.
struct HeadBox {
    float halfWidth, height, halfDepth, forward, bottom;
};

// The underside depends on scale alone, so a larger head grows upward and outward from the neck
// and never sinks into it. At scale 1 a human head is 0.27 high; an alien's is 0.27 * 1.3 = 0.351,
// which puts its top at 1.831. Build has no influence.
HeadBox HeadOf(const MannequinShape& s) {
    float k = s.scale * s.head;
    bool alien = s.variant == MannequinVariant::Alien || s.variant == MannequinVariant::AlienKing;
    return {0.125f * k * (alien ? 1.5f : 1.0f), 0.27f * k * (alien ? 1.3f : 1.0f), 0.135f * k * (alien ? 1.4f : 1.0f),
            0.012f * k, 1.48f * s.scale};
}

// Collects parts as closed boxes (hexahedra), each following one bone, and the face quads.
class Builder {
public:
    // A part between two horizontal rectangles: centres and half extents along x and z.
    void Prism(int bone, int slot, Color color, Vector3 bottom, Vector2 bottomHalf, Vector3 top, Vector2 topHalf) {
        // Both rings run the same way round: (-x, -z), (+x, -z), (+x, +z), (-x, +z). The six faces
        // below rely on this order for their winding. The top centre may lie to one side of the
        // bottom one, which makes a leaning part such as the dog's tail.
        Vector3 b[4] = {
            bottom + Vector3(-bottomHalf.x, 0, -bottomHalf.y), bottom + Vector3(bottomHalf.x, 0, -bottomHalf.y),
            bottom + Vector3(bottomHalf.x, 0, bottomHalf.y), bottom + Vector3(-bottomHalf.x, 0, bottomHalf.y)};
        Vector3 t[4] = {top + Vector3(-topHalf.x, 0, -topHalf.y), top + Vector3(topHalf.x, 0, -topHalf.y),
                        top + Vector3(topHalf.x, 0, topHalf.y), top + Vector3(-topHalf.x, 0, topHalf.y)};
        // Counter-clockwise seen from outside (engine/render/gl/Conventions.h).
        Quad(bone, slot, color, {b[0], b[1], t[1], t[0]});  // -z
        Quad(bone, slot, color, {b[2], b[3], t[3], t[2]});  // +z
        Quad(bone, slot, color, {b[1], b[2], t[2], t[1]});  // +x
        Quad(bone, slot, color, {b[3], b[0], t[0], t[3]});  // -x
        Quad(bone, slot, color, {t[0], t[1], t[2], t[3]});  // +y
        Quad(bone, slot, color, {b[1], b[0], b[3], b[2]});  // -y
    }
    // A straight box from `y0` to `y1` around a vertical axis through `axis` (its y unused).
    void Column(int bone, int slot, Color color, Vector3 axis, float y0, float y1, Vector2 half) {
        Prism(bone, slot, color, {axis.x, y0, axis.z}, half, {axis.x, y1, axis.z}, half);
    }
    // Each coordinate of min must not exceed that of max. A swapped pair would make a half extent
    // negative and turn the faces inside out, which is why callers that mirror a part choose the
    // two ends by the side's sign.
    void Box(int bone, int slot, Color color, Vector3 min, Vector3 max) {
        Vector3 c = (min + max) * 0.5f;
        Vector2 half((max.x - min.x) * 0.5f, (max.z - min.z) * 0.5f);
        Prism(bone, slot, color, {c.x, min.y, c.z}, half, {c.x, max.y, c.z}, half);
    }
    // A part between two horizontal regular polygons of `sides` corners around a vertical axis,
    // closed at both ends (a radius of 0 makes a point).
    void Cone(int bone, int slot, Color color, Vector3 axis, float y0, float r0, float y1, float r1, int sides) {
        std::vector<Vector3> b, t;
        for (int i = 0; i < sides; ++i) {
            // The half step turns the ring so that a flat side, not a corner, faces +x. With 8 or
            // 12 sides a flat side faces +z too, parallel to the face quad placed in front of it.
            float a = glm::two_pi<float>() * (float(i) + 0.5f) / float(sides);
            Vector3 dir(std::cos(a), 0, std::sin(a));
            b.push_back(Vector3(axis.x, y0, axis.z) + dir * r0);
            t.push_back(Vector3(axis.x, y1, axis.z) + dir * r1);
        }
        Vector3 bottom(axis.x, y0, axis.z), top(axis.x, y1, axis.z);
        for (int i = 0; i < sides; ++i) {
            // The last corner joins up with the first.
            int j = (i + 1) % sides;
            // Two real rings are joined by quads. When the lower radius is 0 the side narrows to
            // the bottom point, and when the upper one is 0 it narrows to the top point; a quad
            // there would contain an empty triangle.
            if (r0 > 0 && r1 > 0)
                Quad(bone, slot, color, {b[size_t(i)], b[size_t(j)], t[size_t(j)], t[size_t(i)]});
            else if (r1 > 0)
                Tri(bone, slot, color, bottom, t[size_t(j)], t[size_t(i)]);
            else
                Tri(bone, slot, color, b[size_t(i)], b[size_t(j)], top);
            // A cap is a fan around the centre of its ring. An end that is a point has no area to
            // close and gets none.
            if (r1 > 0) Tri(bone, slot, color, top, t[size_t(i)], t[size_t(j)]);
            if (r0 > 0) Tri(bone, slot, color, bottom, b[size_t(j)], b[size_t(i)]);
        }
    }
    // Adds three vertices of its own and shares none with its neighbours, so each face can keep
    // its own flat colour. The corners must be counter-clockwise seen from outside. The texture
    // coordinates are all zero.
    void Tri(int bone, int slot, Color color, Vector3 a, Vector3 b, Vector3 c) {
        uint32_t base = uint32_t(_mesh->vertices.size());
        for (const Vector3& p : {a, b, c}) {
            _mesh->vertices.push_back(p);
            _mesh->uv.push_back({0, 0});
            _mesh->colors.push_back(color);
            _mesh->boneIndices.push_back(uint16_t(bone));
        }
        _slots[size_t(slot)].insert(_slots[size_t(slot)].end(), {base, base + 1, base + 2});
    }

    // A quad facing +z (the model's front), its texture upright for a viewer in front.
    void FrontQuad(int bone, int slot, Vector3 centre, Vector2 half) {
        // Seen from +z the viewer's right is -x.
        Quad(bone, slot, {1, 1, 1, 1},
             {centre + Vector3(half.x, -half.y, 0), centre + Vector3(-half.x, -half.y, 0),
              centre + Vector3(-half.x, half.y, 0), centre + Vector3(half.x, half.y, 0)});
    }

    // With three materials the skin triangles join the clothes' sub-mesh.
    std::unique_ptr<engine::Mesh> Finish(std::string name, const Bones& bones, int materials) {
        // The finished mesh is moved out to the caller at the end, so a Builder can be finished
        // once and takes no parts after that.
        _mesh->name = std::move(name);
        // A bind pose takes a vertex from model space into its bone's space. The bones rest
        // unrotated, so moving back by the joint's position is the whole inverse. The order is
        // that of Bone, which the vertices' bone numbers refer to.
        for (const Vector3& p : bones) _mesh->bindposes.push_back(glm::translate(engine::Matrix4x4(1.0f), -p));
        if (materials == 3) {
            std::vector<uint32_t>& skin = _slots[M::SLOT_SKIN];
            _slots[M::SLOT_BODY].insert(_slots[M::SLOT_BODY].end(), skin.begin(), skin.end());
        }
        for (int s = 0; s < M::SLOT_COUNT; ++s) {
            // The skin's indices were appended to the body's above and must not be written twice.
            // The remaining order is body, mouth, eyes, as FaceSlot expects for three materials.
            if (materials == 3 && s == M::SLOT_SKIN) continue;
            const std::vector<uint32_t>& slot = _slots[size_t(s)];
            // The start is the number of indices written so far, so the entry has to be made
            // before the slot's own indices are appended. A slot without triangles still gets an
            // entry, which keeps sub-mesh numbers in line with material slots.
            _mesh->subMeshes.push_back({uint32_t(_mesh->triangles.size()), uint32_t(slot.size())});
            _mesh->triangles.insert(_mesh->triangles.end(), slot.begin(), slot.end());
        }
        _mesh->MarkModified();
        return std::move(_mesh);
    }

    // One sub-mesh of every part, no bones: a prop held in a hand.
    std::unique_ptr<engine::Mesh> FinishRigid(std::string name) {
        _mesh->name = std::move(name);
        // The parts were added with a bone number like any others. A rigid mesh has no bones to
        // refer to, so the numbers are dropped, and the slots are joined into one index list
        // without sub-mesh entries.
        _mesh->boneIndices.clear();
        for (const std::vector<uint32_t>& slot : _slots)
            _mesh->triangles.insert(_mesh->triangles.end(), slot.begin(), slot.end());
        _mesh->MarkModified();
        return std::move(_mesh);
    }

private:
    // The corners come counter-clockwise from the lower left, matching the texture coordinates
    // below. The two triangles are 0-1-2 and 0-2-3. Corners are not shared with other quads,
    // because each needs its own texture coordinates and colour.
    void Quad(int bone, int slot, Color color, std::array<Vector3, 4> corners) {
        static constexpr Vector2 UV[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        uint32_t base = uint32_t(_mesh->vertices.size());
        for (int i = 0; i < 4; ++i) {
            _mesh->vertices.push_back(corners[size_t(i)]);
            _mesh->uv.push_back(UV[i]);
            _mesh->colors.push_back(color);
            _mesh->boneIndices.push_back(uint16_t(bone));
        }
        _slots[size_t(slot)].insert(_slots[size_t(slot)].end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    std::unique_ptr<engine::Mesh> _mesh = std::make_unique<engine::Mesh>();
    std::array<std::vector<uint32_t>, M::SLOT_COUNT> _slots;
};

// Eyes and mouth on the front of the head box, and a nose between them when it has a colour.
void AddFace(Builder& m, const HeadBox& h, float frontZ, std::optional<Color> nose) {
    // Takes the width, height and underside from the box but the depth from frontZ, so callers
    // whose head is not a box can leave the depth fields at zero. On a human at scale 1 the eyes
    // are centred at 1.48 + 0.58 * 0.27 = 1.637 and the mouth at 1.545. Both quads are twice as
    // wide as high.
    float w = h.halfWidth;
    m.FrontQuad(M::HEAD, M::SLOT_EYES, {0, h.bottom + 0.58f * h.height, frontZ}, {0.85f * w, 0.425f * w});
    m.FrontQuad(M::HEAD, M::SLOT_MOUTH, {0, h.bottom + 0.24f * h.height, frontZ}, {0.55f * w, 0.275f * w});
    if (!nose) return;
    float y = h.bottom + 0.42f * h.height, half = 0.11f * w;
    // The nose is real geometry in the skin slot, not a texture. It begins 0.01 behind the face
    // plane so that no gap shows between it and the head.
    m.Box(M::HEAD, M::SLOT_SKIN, *nose, {-half, y - 1.4f * half, frontZ - 0.01f}, {half, y + half, frontZ + 0.03f * h.height});
}

void AddHair(Builder& m, const MannequinShape& s, const HeadBox& h) {
    if (s.hairStyle == 0) return;
    // The gap keeps the hair's surfaces outside the head's; if they shared a plane the two would
    // flicker.
    float k = s.scale * s.head, gap = 0.012f * k;
    float top = h.bottom + h.height, hw = h.halfWidth + gap, front = h.forward + h.halfDepth + gap,
          back = h.forward - h.halfDepth - gap;
    // Style 2 stands 0.07 above the head; the other styles stand 0.025 above it.
    float crown = top + (s.hairStyle == 2 ? 0.07f : 0.025f) * k;
    // A cap over the top, and a plate over the back of the head that long hair takes down to the neck.
    m.Box(M::HEAD, M::SLOT_BODY, s.hair, {-hw, top - 0.055f * k, back}, {hw, crown, front});
    // Long hair ends just under the head, and the shorter styles stop 35% of the way up it. The
    // plate's top reaches 0.005 into the cap, which leaves no slit between them.
    float nape = s.hairStyle == 3 ? h.bottom - 0.02f * k : h.bottom + 0.35f * h.height;
    m.Box(M::HEAD, M::SLOT_BODY, s.hair, {-hw, nape, back}, {hw, top - 0.05f * k, back + 0.07f * k});
    // Long hair gets two side pieces as well. They run from the back to the middle of the head's
    // depth, so the face stays free. The ends along x swap with the side so that min stays below
    // max.
    if (s.hairStyle == 3)
        for (float side : {-1.0f, 1.0f})
            m.Box(M::HEAD, M::SLOT_BODY, s.hair,
                  {side > 0 ? h.halfWidth - 0.01f * k : -hw, h.bottom + 0.3f * h.height, back},
                  {side > 0 ? hw : -h.halfWidth + 0.01f * k, top - 0.05f * k, h.forward});
}

void AddCrown(Builder& m, const MannequinShape& s, const HeadBox& h) {
    float k = s.scale * s.head;
    float top = h.bottom + h.height, y0 = top - 0.01f * k, y1 = top + 0.055f * k;
    // The band's inner face is 0.004 outside the head and its outer face 0.02. Hair stands out by
    // 0.012, between the two, so the crown shows around it. The band starts slightly below the top
    // of the head, which leaves no gap under it.
    float outerX = h.halfWidth + 0.02f * k, innerX = h.halfWidth + 0.004f * k;
    float outerFront = h.forward + h.halfDepth + 0.02f * k, innerFront = h.forward + h.halfDepth + 0.004f * k;
    float outerBack = h.forward - h.halfDepth - 0.02f * k, innerBack = h.forward - h.halfDepth - 0.004f * k;
    // A ring of four bands, then points rising from it.
    m.Box(M::HEAD, M::SLOT_BODY, GOLD, {-outerX, y0, innerFront}, {outerX, y1, outerFront});
    m.Box(M::HEAD, M::SLOT_BODY, GOLD, {-outerX, y0, outerBack}, {outerX, y1, innerBack});
    // The side bands fit between the front and back ones, so the corners are not built twice.
    m.Box(M::HEAD, M::SLOT_BODY, GOLD, {-outerX, y0, innerBack}, {-innerX, y1, innerFront});
    m.Box(M::HEAD, M::SLOT_BODY, GOLD, {innerX, y0, innerBack}, {outerX, y1, innerFront});
    float tip = 0.006f * k, base = 0.022f * k, rise = 0.06f * k;
    float midFront = (innerFront + outerFront) * 0.5f, midBack = (innerBack + outerBack) * 0.5f,
          midX = (innerX + outerX) * 0.5f;
    // Three points in front and three behind, each centred on the thickness of its band and rising
    // 0.06 from the band's upper edge to a narrow tip.
    for (Vector3 at : {Vector3(0, y1, midFront), Vector3(-midX, y1, midFront), Vector3(midX, y1, midFront),
                       Vector3(-midX, y1, midBack), Vector3(midX, y1, midBack), Vector3(0, y1, midBack)})
        m.Prism(M::HEAD, M::SLOT_BODY, GOLD, at, {base, 0.008f * k}, at + Vector3(0, rise, 0), {tip, tip});
    m.Box(M::HEAD, M::SLOT_BODY, JEWEL, {-0.016f * k, y0 + 0.015f * k, outerFront - 0.004f * k},
          {0.016f * k, y1 - 0.012f * k, outerFront + 0.008f * k});
}

void AddAntennae(Builder& m, const MannequinShape& s, const HeadBox& h) {
    float k = s.scale * s.head;
    float top = h.bottom + h.height;
    for (float side : {-1.0f, 1.0f}) {
        // The foot starts 0.01 inside the head so that the joint is hidden. From there the stalk
        // leans outward and slightly back, and the cube on its tip is centred on the stalk's end.
        Vector3 root(side * 0.4f * h.halfWidth, top - 0.01f * k, h.forward);
        Vector3 tipAt = root + Vector3(side * 0.06f * k, 0.16f * k, -0.02f * k);
        m.Prism(M::HEAD, M::SLOT_SKIN, s.skin, root, {0.012f * k, 0.012f * k}, tipAt, {0.008f * k, 0.008f * k});
        m.Box(M::HEAD, M::SLOT_SKIN, s.belt, tipAt - Vector3(0.025f * k), tipAt + Vector3(0.025f * k));
    }
}

// Clothed people: humans, kings and aliens.
void AddDressed(Builder& m, const MannequinShape& s, const Bones& p) {
    // Heights along the body use S, while widths and depths of torso and limbs mostly use g, which
    // includes build. A heavier person thus gets wider without moving the heights of the joints.
    // Hands, feet and neck take some or all of their size from S, so they change little or not at
    // all with build.
    float S = s.scale, b = s.build, g = S * b;
    bool alien = s.variant == MannequinVariant::Alien || s.variant == MannequinVariant::AlienKing;
    float limbs = alien ? 0.82f : 1.0f;  // aliens are spindly
    bool dress = s.outfit == MannequinOutfit::Dress;
    float chest = s.female ? 0.9f : 1.0f;  // women are narrower at the shoulders
    // Pelvis and belt, then the torso in three segments widening to the chest.
    m.Column(M::HIPS, M::SLOT_BODY, s.trousers, p[M::HIPS], 0.80f * S, 1.00f * S, {0.165f * g, 0.10f * g});
    // The belt is 0.006 wider than the pelvis on each side and so lies visibly outside it.
    m.Column(M::HIPS, M::SLOT_BODY, s.belt, p[M::HIPS], 0.965f * S, 1.01f * S, {0.171f * g, 0.106f * g});
    // This segment ends at 1.13 and the next begins at 1.12. The torso segments follow different
    // bones, and the overlap hides the seam when the spine bends.
    m.Prism(M::SPINE, M::SLOT_BODY, s.shirt, {0, 1.00f * S, 0}, {0.155f * g, 0.10f * g}, {0, 1.13f * S, 0},
            {0.16f * g, 0.105f * g});
    m.Prism(M::SPINE_1, M::SLOT_BODY, s.shirt, {0, 1.12f * S, 0}, {0.16f * g, 0.105f * g}, {0, 1.25f * S, 0},
            {0.175f * g * chest, 0.11f * g});
    m.Prism(M::SPINE_2, M::SLOT_BODY, s.shirt, {0, 1.24f * S, 0}, {0.175f * g * chest, 0.11f * g}, {0, 1.42f * S, 0},
            {0.165f * g * chest, 0.10f * g});
    // The shirt front's outer face lies 0.004 ahead of the reference depth and the tie's 0.007, so
    // the tie is drawn on top. The tie takes the belt colour, which Resolve sets for a suit.
    if (s.outfit == MannequinOutfit::Suit) {
        // A white shirt front with a tie, just proud of the jacket.
        float front = 0.105f * g;
        m.Prism(M::SPINE_2, M::SLOT_BODY, Color::FromHex("#F4F4F4"), {0, 1.26f * S, front - 0.004f * S},
                {0.012f * g, 0.008f * S}, {0, 1.42f * S, front - 0.004f * S}, {0.05f * g, 0.008f * S});
        m.Prism(M::SPINE_2, M::SLOT_BODY, s.belt, {0, 1.25f * S, front + 0.002f * S}, {0.018f * g, 0.005f * S},
                {0, 1.40f * S, front + 0.002f * S}, {0.01f * g, 0.005f * S});
    }
    // The skirt follows the hips alone, so it doesn't part when the legs swing. It is painted with
    // the trousers colour, where Resolve puts the colour of a seeded dress.
    if (dress) {
        // A skirt flaring from the hips to the knees, over bare legs.
        m.Prism(M::HIPS, M::SLOT_BODY, s.trousers, {0, 0.52f * S, 0}, {0.24f * g, 0.17f * g}, {0, 0.96f * S, 0},
                {0.17f * g, 0.108f * g});
    }
    m.Column(M::NECK, M::SLOT_SKIN, s.skin, p[M::NECK], 1.40f * S, 1.50f * S, {0.045f * S, 0.045f * S});

    HeadBox h = HeadOf(s);
    Vector3 headCentre(0, h.bottom, h.forward);
    m.Column(M::HEAD, M::SLOT_SKIN, s.skin, headCentre, h.bottom, h.bottom + h.height, {h.halfWidth, h.halfDepth});
    AddFace(m, h, h.forward + h.halfDepth + 0.003f * S, Darker(s.skin, 0.88f));
    if (alien) {
        AddAntennae(m, s, h);
    } else {
        // Ears and hair are for heads without antennae. The ears grow outward from the side of the
        // head, and the two ends along x change places with the side to keep min below max.
        float k = S * s.head, earY = h.bottom + 0.45f * h.height;
        for (float side : {-1.0f, 1.0f})
            m.Box(M::HEAD, M::SLOT_SKIN, s.skin,
                  {side * h.halfWidth + (side > 0 ? 0.0f : -0.02f * k), earY - 0.035f * k, -0.02f * k},
                  {side * h.halfWidth + (side > 0 ? 0.02f * k : 0.0f), earY + 0.035f * k, 0.02f * k});
        AddHair(m, s, h);
    }
    if (s.variant == MannequinVariant::King || s.variant == MannequinVariant::AlienKing) AddCrown(m, s, h);

    for (const Side& side : SIDES) {
        Vector3 arm = p[side.upperArm];
        float a = g * limbs;
        // The shoulder block reaches from inside the chest to slightly past the arm's axis. On the
        // left both ends are negated and swapped, so the box keeps its smaller x first.
        float armOuter = std::abs(arm.x) + 0.05f * g;
        float shoulderInner = 0.10f * g * chest;
        // The shoulder joins chest and arm; the shirt reaches the elbow, or the wrist with long sleeves.
        m.Box(side.shoulder, M::SLOT_BODY, s.shirt, {side.sign > 0 ? shoulderInner : -armOuter, 1.33f * S, -0.095f * g},
              {side.sign > 0 ? armOuter : -shoulderInner, 1.43f * S, 0.095f * g});
        m.Prism(side.upperArm, M::SLOT_BODY, s.shirt, {arm.x, 1.09f * S, 0}, {0.045f * a, 0.05f * a},
                {arm.x, 1.40f * S, 0}, {0.05f * a, 0.055f * a});
        // A short sleeve changes the slot as well as the colour, so the bare forearm gets the skin
        // material on a four-material body.
        int forearmSlot = s.longSleeves ? M::SLOT_BODY : M::SLOT_SKIN;
        Color forearm = s.longSleeves ? s.shirt : s.skin;
        m.Prism(side.lowerArm, forearmSlot, forearm, {arm.x, 0.87f * S, 0}, {0.036f * a, 0.04f * a},
                {arm.x, 1.11f * S, 0}, {0.043f * a, 0.047f * a});
        m.Column(side.hand, M::SLOT_SKIN, s.skin, {arm.x, 0, 0.005f * S}, 0.78f * S, 0.875f * S,
                 {0.028f * S, 0.048f * S});
        m.Column(side.finger, M::SLOT_SKIN, s.skin, {arm.x, 0, 0.008f * S}, 0.72f * S, 0.785f * S,
                 {0.024f * S, 0.042f * S});

        Vector3 leg = p[side.upperLeg];
        float l = g * (alien ? 0.9f : 1.0f);
        // Under a dress the legs are bare and move to the skin slot in the same way as bare
        // forearms.
        int legSlot = dress ? M::SLOT_SKIN : M::SLOT_BODY;
        Color legColor = dress ? s.skin : s.trousers;
        m.Prism(side.upperLeg, legSlot, legColor, {leg.x, 0.47f * S, 0}, {0.062f * l, 0.068f * l},
                {leg.x, 0.90f * S, 0}, {0.08f * l, 0.085f * l});
        m.Prism(side.lowerLeg, legSlot, legColor, {leg.x, 0.08f * S, 0}, {0.05f * l, 0.055f * l},
                {leg.x, 0.49f * S, 0}, {0.062f * l, 0.068f * l});
        // The sole lies on y = 0. The foot reaches 0.19 forward but 0.07 back, which puts the
        // ankle near the heel.
        m.Box(side.foot, M::SLOT_BODY, s.shoes, {leg.x - 0.058f * g, 0, -0.07f * S},
              {leg.x + 0.058f * g, 0.10f * S, 0.19f * S});
    }
}

// The skeleton on the same bones: thin bone-white parts, a skull with holes drawn on its front.
void AddSkeleton(Builder& m, const MannequinShape& s, const Bones& p) {
    // Reads joints and head size from the given shape, whose variant may be that of a body around
    // it. Inside an alien, HeadOf therefore gives the alien's larger head, and the skull grows
    // with it.
    float S = s.scale, g = S * s.build;
    // Skull and jaw, a little inside where the head is.
    HeadBox h = HeadOf(s);
    // Kept within the head box. At scale 1 a human head spans 1.48 to 1.75, and the skull starts
    // at 1.507 and ends at about 1.739. The smaller width and depth keep it off the other faces.
    HeadBox skull{h.halfWidth * 0.9f, h.height * 0.86f, h.halfDepth * 0.9f, h.forward, h.bottom + 0.1f * h.height};
    m.Column(M::HEAD, M::SLOT_SKIN, BONE, {0, 0, skull.forward}, skull.bottom, skull.bottom + skull.height,
             {skull.halfWidth, skull.halfDepth});
    // The jaw's front stays 5% of the skull's half depth behind the skull's, so the face quads in
    // front of the skull are not covered.
    m.Column(M::HEAD, M::SLOT_SKIN, BONE, {0, 0, skull.forward + 0.15f * skull.halfDepth}, h.bottom + 0.02f * S,
             skull.bottom + 0.01f * S, {0.72f * skull.halfWidth, 0.8f * skull.halfDepth});
    AddFace(m, skull, skull.forward + skull.halfDepth + 0.003f * S, std::nullopt);

    // The spine at the back, vertebra columns per segment, and rib rings on the chest.
    m.Column(M::NECK, M::SLOT_BODY, BONE, {0, 0, -0.01f * S}, 1.40f * S, 1.52f * S, {0.022f * S, 0.022f * S});
    m.Column(M::SPINE, M::SLOT_BODY, BONE, {0, 0, -0.05f * g}, 1.00f * S, 1.13f * S, {0.026f * S, 0.026f * S});
    m.Column(M::SPINE_1, M::SLOT_BODY, BONE, {0, 0, -0.05f * g}, 1.12f * S, 1.25f * S, {0.026f * S, 0.026f * S});
    m.Column(M::SPINE_2, M::SLOT_BODY, BONE, {0, 0, -0.05f * g}, 1.24f * S, 1.41f * S, {0.026f * S, 0.026f * S});
    // Heights and half widths of the ribs: a barrel, narrow at the top.
    const Vector2 RIBS[] = {{1.15f, 0.13f}, {1.21f, 0.14f}, {1.27f, 0.145f}, {1.33f, 0.14f}, {1.385f, 0.12f}};
    for (Vector2 rib : RIBS) {
        float y = rib.x;
        // The upper chest bone starts at 1.24, so the ribs at 1.15 and 1.21 follow Spine.001 and
        // the three higher ones follow Spine.002.
        int bone = y < 1.24f ? M::SPINE_1 : M::SPINE_2;
        float halfW = rib.y * g, halfD = 0.085f * g, t = 0.016f * S, band = 0.012f * S;
        float y0 = y * S - band, y1 = y * S + band;
        // A rib is three bars, one in front and one on each side. The back is left open, where the
        // spine columns stand.
        m.Box(bone, M::SLOT_BODY, BONE, {-halfW, y0, halfD - t}, {halfW, y1, halfD});
        m.Box(bone, M::SLOT_BODY, BONE, {-halfW, y0, -halfD}, {-halfW + t, y1, halfD - t});
        m.Box(bone, M::SLOT_BODY, BONE, {halfW - t, y0, -halfD}, {halfW, y1, halfD - t});
    }
    // The breastbone, in two pieces so each follows its own segment.
    Vector3 sternum(0, 0, 0.085f * g - 0.006f * S);
    m.Column(M::SPINE_1, M::SLOT_BODY, BONE, sternum, 1.15f * S, 1.25f * S, {0.018f * S, 0.012f * S});
    m.Column(M::SPINE_2, M::SLOT_BODY, BONE, sternum, 1.24f * S, 1.40f * S, {0.018f * S, 0.012f * S});
    // Pelvis: a wide girdle.
    m.Column(M::HIPS, M::SLOT_BODY, BONE, {0, 0, -0.01f * g}, 0.84f * S, 0.97f * S, {0.14f * g, 0.065f * g});

    for (const Side& side : SIDES) {
        Vector3 arm = p[side.upperArm];
        // The collarbone ends at the arm's axis and starts off-centre, which leaves the breastbone
        // free. Thicknesses of arm and leg bones use S alone, so build moves the limbs apart but
        // doesn't thicken their bones.
        float inner = 0.03f * S, outer = std::abs(arm.x);
        // Collarbone, then each long bone with a knob at its upper joint.
        m.Box(side.shoulder, M::SLOT_BODY, BONE, {side.sign > 0 ? inner : -outer, 1.40f * S, 0.02f * S},
              {side.sign > 0 ? outer : -inner, 1.425f * S, 0.045f * S});
        m.Column(side.upperArm, M::SLOT_BODY, BONE, arm, 1.11f * S, 1.37f * S, {0.02f * S, 0.02f * S});
        m.Column(side.upperArm, M::SLOT_BODY, BONE, arm, 1.35f * S, 1.41f * S, {0.032f * S, 0.032f * S});
        m.Column(side.lowerArm, M::SLOT_BODY, BONE, arm, 0.87f * S, 1.08f * S, {0.017f * S, 0.017f * S});
        m.Column(side.lowerArm, M::SLOT_BODY, BONE, arm, 1.07f * S, 1.12f * S, {0.027f * S, 0.027f * S});
        m.Column(side.hand, M::SLOT_BODY, BONE, {arm.x, 0, 0.005f * S}, 0.79f * S, 0.865f * S,
                 {0.016f * S, 0.034f * S});
        m.Column(side.finger, M::SLOT_BODY, BONE, {arm.x, 0, 0.005f * S}, 0.73f * S, 0.785f * S,
                 {0.012f * S, 0.03f * S});

        Vector3 leg = p[side.upperLeg];
        m.Column(side.upperLeg, M::SLOT_BODY, BONE, leg, 0.50f * S, 0.83f * S, {0.026f * S, 0.026f * S});
        m.Column(side.upperLeg, M::SLOT_BODY, BONE, leg, 0.82f * S, 0.89f * S, {0.038f * S, 0.038f * S});
        m.Column(side.lowerLeg, M::SLOT_BODY, BONE, leg, 0.08f * S, 0.46f * S, {0.022f * S, 0.022f * S});
        m.Column(side.lowerLeg, M::SLOT_BODY, BONE, leg, 0.45f * S, 0.51f * S, {0.036f * S, 0.036f * S});
        m.Box(side.foot, M::SLOT_BODY, BONE, {leg.x - 0.035f * S, 0, -0.05f * S},
              {leg.x + 0.035f * S, 0.05f * S, 0.16f * S});
    }
}

// A flying saucer: a wide hull, a dome with the pilot's face, lights round the rim.
void AddShip(Builder& m, const MannequinShape& s) {
    float S = s.scale;
    constexpr int SIDES = 12;
    // Two cones meet at the rim, at a height of 0.8 and a radius of 1.1, to make the hull. It
    // follows the hips, while the dome follows Spine.002 and the face follows the head. The
    // positions are fixed here and not taken from the joints.
    m.Cone(M::HIPS, M::SLOT_BODY, Darker(s.shirt, 0.8f), {0, 0, 0}, 0.55f * S, 0.35f * S, 0.8f * S, 1.1f * S, SIDES);
    m.Cone(M::HIPS, M::SLOT_BODY, s.shirt, {0, 0, 0}, 0.8f * S, 1.1f * S, 0.93f * S, 0.72f * S, SIDES);
    m.Cone(M::SPINE_2, M::SLOT_SKIN, s.skin, {0, 0, 0}, 0.92f * S, 0.5f * S, 1.28f * S, 0.28f * S, SIDES);
    for (int i = 0; i < 8; ++i) {
        float a = glm::two_pi<float>() * float(i) / 8;
        // The lights' centres lie at a radius of 1.0, inside the rim. The hull is thinner than the
        // cubes there, so they stand out above and below it.
        Vector3 at(std::cos(a) * 1.0f * S, 0.8f * S, std::sin(a) * 1.0f * S);
        m.Box(M::HIPS, M::SLOT_BODY, s.belt, at - Vector3(0.05f * S), at + Vector3(0.05f * S));
    }
    // Three landing legs under the hull.
    for (int i = 0; i < 3; ++i) {
        // The quarter step puts the legs at 30, 150 and 270 degrees. At their radius of 0.45 the
        // hull's underside is at about 0.58, so legs 0.6 high end inside it.
        float a = glm::two_pi<float>() * (float(i) + 0.25f) / 3;
        Vector3 at(std::cos(a) * 0.45f * S, 0, std::sin(a) * 0.45f * S);
        m.Column(M::HIPS, M::SLOT_BODY, Darker(s.shirt, 0.6f), at, 0.0f, 0.6f * S, {0.03f * S, 0.03f * S});
    }
    // The dome's depth is given by frontZ instead, so the box's depth fields are zero. At the
    // mouth's lower edge the dome's flat side is about 0.464 from the axis, and the quads at 0.47
    // just clear it.
    HeadBox face{0.22f * S, 0.3f * S, 0.0f, 0.0f, 0.94f * S};
    AddFace(m, face, 0.47f * S, Darker(s.skin, 0.85f));
}

// A dog on all fours: the arms are its front legs, the spine runs forward from the hips.
void AddAnimal(Builder& m, const MannequinShape& s, const Bones& p) {
    float S = s.scale, g = S * s.build;
    Color fur = s.skin, belly = Darker(s.skin, 1.15f), dark = Darker(s.skin, 0.6f);
    // The three trunk boxes overlap by 0.02 along z, and each follows its own bone, so the back
    // stays closed as it bends. Their widths use g, and their heights and lengths use S.
    m.Box(M::HIPS, M::SLOT_BODY, fur, {-0.13f * g, 0.38f * S, -0.42f * S}, {0.13f * g, 0.6f * S, -0.18f * S});
    m.Box(M::SPINE_1, M::SLOT_BODY, fur, {-0.14f * g, 0.37f * S, -0.2f * S}, {0.14f * g, 0.61f * S, 0.08f * S});
    m.Box(M::SPINE_2, M::SLOT_BODY, belly, {-0.15f * g, 0.36f * S, 0.06f * S}, {0.15f * g, 0.63f * S, 0.3f * S});
    m.Box(M::NECK, M::SLOT_BODY, s.belt, {-0.09f * g, 0.55f * S, 0.26f * S}, {0.09f * g, 0.66f * S, 0.36f * S});
    // The head, its snout and ears; the face on the head's front above the snout.
    float headFront = 0.5f * S;
    // The head is sized by S alone, so the shape's head factor doesn't change a dog.
    m.Box(M::HEAD, M::SLOT_SKIN, fur, {-0.11f * S, 0.6f * S, 0.3f * S}, {0.11f * S, 0.84f * S, headFront});
    m.Box(M::HEAD, M::SLOT_SKIN, belly, {-0.06f * S, 0.6f * S, headFront}, {0.06f * S, 0.68f * S, 0.6f * S});
    m.Box(M::HEAD, M::SLOT_SKIN, dark, {-0.025f * S, 0.655f * S, 0.6f * S}, {0.025f * S, 0.69f * S, 0.62f * S});
    for (float side : {-1.0f, 1.0f})
        m.Prism(M::HEAD, M::SLOT_SKIN, dark, {side * 0.08f * S, 0.84f * S, 0.36f * S}, {0.035f * S, 0.02f * S},
                {side * 0.1f * S, 0.94f * S, 0.35f * S}, {0.01f * S, 0.01f * S});
    // The eyes lie on the front of the head and the mouth on the end of the snout, 0.1 further
    // forward. AddFace puts both on one plane, so it isn't used here.
    m.FrontQuad(M::HEAD, M::SLOT_EYES, {0, 0.775f * S, headFront + 0.003f * S}, {0.1f * S, 0.05f * S});
    m.FrontQuad(M::HEAD, M::SLOT_MOUTH, {0, 0.64f * S, 0.6f * S + 0.003f * S}, {0.05f * S, 0.025f * S});
    // A tail rising from the rump.
    m.Prism(M::HIPS, M::SLOT_BODY, fur, {0, 0.52f * S, -0.42f * S}, {0.025f * S, 0.025f * S}, {0, 0.75f * S, -0.55f * S},
            {0.012f * S, 0.012f * S});
    for (const Side& side : SIDES) {
        // Front and hind legs are built by the same code, with arm, forearm and hand standing in
        // for thigh, shin and foot.
        for (auto [upper, lower, paw] : {std::array<int, 3>{side.upperArm, side.lowerArm, side.hand},
                                         std::array<int, 3>{side.upperLeg, side.lowerLeg, side.foot}}) {
            Vector3 top = p[size_t(upper)], knee = p[size_t(lower)], ankle = p[size_t(paw)];
            // Each part reaches slightly past its upper joint to hide the seam. At scale 1 the
            // upper part spans 0.25 to 0.50 and the lower one 0.05 to 0.26, and the paw goes from
            // the ground to 0.06.
            m.Column(upper, M::SLOT_BODY, fur, top, knee.y, top.y + 0.05f * S, {0.045f * g, 0.05f * g});
            m.Column(lower, M::SLOT_BODY, fur, knee, ankle.y, knee.y + 0.01f * S, {0.035f * g, 0.04f * g});
            m.Box(paw, M::SLOT_BODY, dark, {ankle.x - 0.045f * g, 0, ankle.z - 0.04f * S},
                  {ankle.x + 0.045f * g, ankle.y + 0.01f * S, ankle.z + 0.07f * S});
        }
    }
    // The finger bones have nothing to carry on a dog; a claw each keeps every bone in use.
    for (int finger : {M::FINGER_L, M::FINGER_R}) {
        Vector3 at = p[size_t(finger)];
        m.Box(finger, M::SLOT_BODY, dark, at + Vector3(-0.02f * S, 0, 0.07f * S), at + Vector3(0.02f * S, 0.02f * S, 0.09f * S));
    }
}

// The parasite: a purple blob with a big-eyed face and four tentacles hanging from its rim.
// Built a head tall at scale 1; it is scaled down onto a host's head.
void AddParasite(Builder& m, const MannequinShape& s) {
    float S = s.scale;
    // The lower cone widens from 0.42 to 0.5, and the upper one closes to a point because its top
    // radius is 0. The body starts at y = 0, so the origin lies at its underside.
    m.Cone(M::HIPS, M::SLOT_BODY, s.shirt, {0, 0, 0}, 0.0f, 0.42f * S, 0.35f * S, 0.5f * S, 8);
    m.Cone(M::SPINE_2, M::SLOT_SKIN, s.skin, {0, 0, 0}, 0.35f * S, 0.5f * S, 0.85f * S, 0.0f, 8);
    HeadBox face{0.3f * S, 0.5f * S, 0.0f, 0.0f, 0.12f * S};
    // An eight-sided body of radius 0.5 has its flat front about 0.46 from the axis at its widest,
    // so quads at 0.5 stay in front of it.
    AddFace(m, face, 0.5f * S, Darker(s.skin, 0.8f));
    const int TENTACLES[] = {M::UPPER_LEG_L, M::UPPER_LEG_R, M::UPPER_ARM_L, M::UPPER_ARM_R};
    for (int i = 0; i < 4; ++i) {
        float a = glm::two_pi<float>() * (float(i) + 0.5f) / 4;
        Vector3 at(std::cos(a) * 0.4f * S, 0, std::sin(a) * 0.4f * S);
        // The tentacles hang to 0.6 below the origin and thin out towards the tip. Their tops
        // reach 0.05 up into the body. Each follows a different limb bone, so clips that move arms
        // and legs also move them.
        m.Prism(TENTACLES[i], M::SLOT_BODY, s.shirt, at + Vector3(0, -0.6f * S, 0), {0.03f * S, 0.03f * S},
                at + Vector3(0, 0.05f * S, 0), {0.08f * S, 0.08f * S});
    }
}

// FNV-1a: each byte is mixed in before the multiplication, so the order of the bytes matters. The
// running hash is passed in and returned, which lets MeshKey chain several values into one.
uint64_t Fnv(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
    return hash;
}

// The names must differ from one another. The hash in MeshKey covers the body's shape but not the
// geometry asked for, so this prefix is what keeps a body and the skeleton inside it under
// separate keys.
const char* VariantName(MannequinVariant variant) {
    switch (variant) {
        case MannequinVariant::Alien: return "Alien";
        case MannequinVariant::Skeleton: return "Skeleton";
        case MannequinVariant::King: return "King";
        case MannequinVariant::AlienKing: return "AlienKing";
        case MannequinVariant::Ship: return "Ship";
        case MannequinVariant::Animal: return "Animal";
        case MannequinVariant::Parasite: return "Parasite";
        case MannequinVariant::Human: break;
    }
    return "Human";
}

}  // namespace

// Later steps override earlier ones: variant defaults, then the outfit, then the seed, then
// colours given in the look. A skeleton comes last and overrides even those. Moving a step changes
// which source wins. Out-of-range input is logged and replaced, so a shape comes back in every
// case.
MannequinShape MannequinShape::Resolve(const MannequinLook& look) {
    MannequinShape s;
    s.variant = look.variant;
    switch (look.variant) {
        case MannequinVariant::Alien:
        case MannequinVariant::Human:
        case MannequinVariant::Skeleton:
        case MannequinVariant::King:
        case MannequinVariant::AlienKing:
        case MannequinVariant::Ship:
        case MannequinVariant::Animal:
        case MannequinVariant::Parasite: break;
        // Reached by a number cast to the enum that matches none of its values. The rest of the
        // function reads s.variant, so it sees a human from here on.
        default:
            engine::Log::Warning("Mannequin: variant {} is unknown; building a human", int(look.variant));
            s.variant = MannequinVariant::Human;
    }
    // The limits apply to the height in metres before it becomes a factor: 1.75 gives 1, and 0.3
    // gives about 0.17.
    s.scale = Sane(look.height, 0.3f, 4.0f, REFERENCE_HEIGHT, "height") / REFERENCE_HEIGHT;
    s.build = Sane(look.build, 0.5f, 2.0f, 1, "build");
    s.head = Sane(look.headSize, 0.5f, 2.0f, 1, "head size");

    // An alien king counts as both alien and king but not as a person. He therefore has green skin
    // and royal colours, while the female and outfit options have no effect on him, as on any
    // variant that is not a human or a king.
    bool alien = s.variant == MannequinVariant::Alien || s.variant == MannequinVariant::AlienKing;
    bool king = s.variant == MannequinVariant::King || s.variant == MannequinVariant::AlienKing;
    bool person = s.variant == MannequinVariant::Human || s.variant == MannequinVariant::King;
    s.female = look.female && person;
    s.outfit = person ? look.outfit : MannequinOutfit::Casual;
    s.materials = look.materials;
    if (s.materials != 3 && s.materials != 4) {
        engine::Log::Warning("Mannequin: {} materials asked for; a body has 3 or 4, using 4", look.materials);
        s.materials = 4;
    }
    s.skin = Color::FromHex(alien ? "#7BCB4A" : "#E8B98F");
    // King is tested so that it wins over alien, which gives both kings the same robe. The
    // trousers below follow the same pattern.
    s.shirt = Color::FromHex(alien && !king ? "#3B7A4A" : king ? "#B3202A" : "#3A7BD5");
    s.trousers = Color::FromHex(alien && !king ? "#2E5E3A" : king ? "#3D2B6B" : "#2F3B59");
    s.shoes = alien ? Darker(s.trousers, 0.7f) : Color::FromHex("#2A2A2A");
    s.hair = Color::FromHex("#5A3A22");
    s.belt = alien && !king ? Color::FromHex("#C8F060") : king ? GOLD : Color::FromHex("#4A3426");
    // Aliens are bald (0), women start with long hair (3) and the rest with the low cap (1). A
    // seed may change this for people.
    s.hairStyle = alien ? 0 : s.female ? 3 : 1;
    switch (s.variant) {
        case MannequinVariant::Ship:
            s.shirt = Color::FromHex("#B8C0CC");  // hull
            s.skin = Color::FromHex("#7FD8F0");   // dome
            s.belt = GOLD;                        // rim lights
            break;
        case MannequinVariant::Animal:
            s.skin = Color::FromHex("#A0703C");  // fur
            s.belt = JEWEL;                      // collar
            break;
        case MannequinVariant::Parasite:
            s.skin = Color::FromHex("#B06CD0");
            s.shirt = Color::FromHex("#6C3483");
            break;
        default: break;
    }
    // Comes after the variant's colours, so a suit replaces even a king's robe. Belt and tie share
    // one colour field.
    if (s.outfit == MannequinOutfit::Suit) {
        s.shirt = Color::FromHex("#2B2F3A");
        s.trousers = s.shirt;
        s.belt = JEWEL;  // the tie
        s.longSleeves = true;
    }

    if (look.seed != 0) {
        // Every pick is drawn whatever is set, so one option set by hand changes nothing else.
        Variety v(look.seed);
        // Applied after the limits above, so the results may pass them slightly: a height of 1.75
        // m can grow to about 1.855 m. The draws below follow in a fixed order, and a new one
        // placed among them would change every later trait of existing seeds.
        s.scale *= v.Range(0.94f, 1.06f);
        s.build *= v.Range(0.88f, 1.18f);
        s.head *= v.Range(0.95f, 1.06f);
        // Either branch takes exactly one number, so aliens and people stay in step for the picks
        // that follow.
        Color skin = alien ? v.Pick(ALIEN_SKINS) : v.Pick(SKIN_TONES);
        Color shirt = alien ? v.Pick(ALIEN_SUITS) : v.Pick(SHIRTS);
        Color trousers = v.Pick(TROUSERS);
        Color hair = v.Pick(HAIR);
        Color shoes = v.Pick(SHOES);
        int hairStyle = v.Index(4);
        // One chance in three.
        bool longSleeves = v.Index(3) == 0;
        // The variables in one declaration are initialised from left to right, so the order of
        // these draws is fixed.
        Color suit = v.Pick(SUITS), tie = v.Pick(TIES), dress = v.Pick(DRESSES), fur = v.Pick(FURS);
        if (person || alien) {
            s.skin = skin;
            if (!king) s.shirt = shirt;  // a king keeps his robe
            // An alien's trousers are a darker shade of the suit just drawn. The trousers pick
            // goes unused but has still been drawn.
            if (!king) s.trousers = alien ? Darker(shirt, 0.7f) : trousers;
        }
        if (person) {
            s.hair = hair;
            s.shoes = shoes;
            // Women keep their hair below the ears: long, tall or short, never bald.
            s.hairStyle = s.female ? std::array{3, 2, 3, 1}[size_t(hairStyle)] : hairStyle;
            s.longSleeves = longSleeves;
            // The sleeves were just overwritten by the drawn value, so a suit has to make them
            // long again. A king keeps the suit colours set earlier.
            if (s.outfit == MannequinOutfit::Suit && !king) {
                s.shirt = s.trousers = suit;
                s.belt = tie;
                s.longSleeves = true;
            }
            if (s.outfit == MannequinOutfit::Dress) s.trousers = dress;
        } else if (alien) {
            // The trousers have changed since the shoes were first derived from them, so the shade
            // is worked out again. A king's trousers stay as they were and give the same result.
            s.shoes = Darker(s.trousers, 0.7f);
        } else if (s.variant == MannequinVariant::Animal) {
            s.skin = fur;
        } else if (s.variant == MannequinVariant::Ship) {
            // This extra number is drawn after all the shared ones, so it doesn't disturb them.
            s.shirt = Darker(Color::FromHex("#B8C0CC"), v.Range(0.8f, 1.1f));
        }
    }
    // Only the named colour changes. Shades derived from it earlier, such as an alien's shoes,
    // keep the value they had.
    if (look.skinTone) s.skin = *look.skinTone;
    if (look.shirt) s.shirt = *look.shirt;
    if (look.trousers) s.trousers = *look.trousers;
    if (s.variant == MannequinVariant::Skeleton) s.skin = s.shirt = s.trousers = s.shoes = s.hair = s.belt = BONE;
    return s;
}

// Gives joints in model space, not relative to their parents. Build places the bone objects from
// them and BuildMesh makes the bind poses from them, so both must get the same numbers or the body
// would be pulled out of shape at rest. They depend on scale, build, head and variant, all of
// which are part of MeshKey.
std::array<Vector3, Mannequin::BONE_COUNT> MannequinShape::BonePositions() const {
    float S = scale, g = scale * build;
    if (variant == MannequinVariant::Animal) {
        // On all fours: hips at the back, the spine forward to the chest, legs hanging below.
        Bones p{};
        p[M::HIPS] = {0, 0.5f * S, -0.3f * S};
        p[M::SPINE] = {0, 0.5f * S, -0.18f * S};
        p[M::SPINE_1] = {0, 0.5f * S, -0.05f * S};
        p[M::SPINE_2] = {0, 0.5f * S, 0.08f * S};
        p[M::NECK] = {0, 0.56f * S, 0.28f * S};
        p[M::HEAD] = {0, 0.62f * S, 0.34f * S};
        p[M::HEAD_END] = {0, 0.86f * S, 0.42f * S};
        for (const Side& side : SIDES) {
            // Front and hind legs share the same distance from the middle, which grows with build.
            // The heights and the places along z don't depend on it.
            float x = side.sign * 0.09f * g;
            p[size_t(side.shoulder)] = {x, 0.5f * S, 0.22f * S};
            p[size_t(side.upperArm)] = {x, 0.45f * S, 0.22f * S};
            p[size_t(side.lowerArm)] = {x, 0.25f * S, 0.22f * S};
            p[size_t(side.hand)] = {x, 0.05f * S, 0.22f * S};
            p[size_t(side.finger)] = {x, 0.0f, 0.24f * S};
            p[size_t(side.upperLeg)] = {x, 0.45f * S, -0.32f * S};
            p[size_t(side.lowerLeg)] = {x, 0.25f * S, -0.32f * S};
            p[size_t(side.foot)] = {x, 0.05f * S, -0.32f * S};
        }
        return p;
    }
    // The head's size moves the HEAD_END joint; the HEAD joint stays at the fixed underside.
    HeadBox h = HeadOf(*this);
    // Spaced so that the limbs clear the body. At scale and build 1 the arm's axis is at 0.238 and
    // its inner face at 0.188, outside the chest's 0.175. The leg's axis is at 0.085 with a half
    // width of 0.08, so the thighs don't touch.
    float armX = 0.18f * g + 0.05f * g + 0.008f * S, legX = 0.085f * g;
    Bones p{};
    p[M::ROOT] = {0, 0, 0};
    p[M::HIPS] = {0, 0.92f * S, 0};
    p[M::SPINE] = {0, 1.00f * S, 0};
    p[M::SPINE_1] = {0, 1.12f * S, 0};
    p[M::SPINE_2] = {0, 1.24f * S, 0};
    p[M::NECK] = {0, 1.42f * S, 0};
    // The joint lies above the neck at z = 0 although the head box sits slightly forward, so a nod
    // turns the head about the neck.
    p[M::HEAD] = {0, h.bottom, 0};
    p[M::HEAD_END] = {0, h.bottom + h.height, 0};
    for (const Side& side : SIDES) {
        p[size_t(side.shoulder)] = {side.sign * 0.07f * g, 1.38f * S, 0};
        p[size_t(side.upperArm)] = {side.sign * armX, 1.38f * S, 0};
        p[size_t(side.lowerArm)] = {side.sign * armX, 1.10f * S, 0};
        p[size_t(side.hand)] = {side.sign * armX, 0.86f * S, 0};
        p[size_t(side.finger)] = {side.sign * armX, 0.78f * S, 0};
        p[size_t(side.upperLeg)] = {side.sign * legX, 0.86f * S, 0};
        p[size_t(side.lowerLeg)] = {side.sign * legX, 0.48f * S, 0};
        p[size_t(side.foot)] = {side.sign * legX, 0.08f * S, 0};
    }
    return p;
}

// Two shapes with the same key share a mesh. A new field that changes geometry or colour must
// therefore be hashed here, or looks that differ in it would get whichever mesh was built first.
std::string MannequinShape::MeshKey(MannequinVariant geometry) const {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (float f : {scale, build, head}) hash = Fnv(hash, &f, sizeof f);
    // The colours are stored in the vertices and not in the material, so each combination needs a
    // mesh of its own.
    for (const Color& c : {skin, shirt, trousers, shoes, hair, belt}) hash = Fnv(hash, &c, sizeof c);
    // The body's variant is hashed next to the geometry's name because an inner skeleton depends
    // on it: it sets the head's size and the joints.
    int flags[] = {int(variant), hairStyle, longSleeves ? 1 : 0, female ? 1 : 0, int(outfit), materials};
    hash = Fnv(hash, flags, sizeof flags);
    // The hash is padded to 16 hexadecimal digits, so keys of one geometry have the same length.
    return fmt::format("{}-{:016x}", VariantName(geometry), hash);
}

std::unique_ptr<engine::Mesh> MannequinShape::BuildMesh(MannequinVariant geometry) const {
    // The joints come from the shape's own variant even when another geometry is asked for. That
    // is what makes an inner skeleton fit the body's bones.
    Bones bones = BonePositions();
    Builder builder;
    switch (geometry) {
        case MannequinVariant::Skeleton: AddSkeleton(builder, *this, bones); break;
        case MannequinVariant::Ship: AddShip(builder, *this); break;
        case MannequinVariant::Animal: AddAnimal(builder, *this, bones); break;
        case MannequinVariant::Parasite: AddParasite(builder, *this); break;
        // Humans, kings and both kinds of alien share this one; AddDressed tells them apart by the
        // shape's variant.
        default: AddDressed(builder, *this, bones);
    }
    return builder.Finish(MeshKey(geometry), bones, materials);
}

// One mesh serves every gun. The path is used when the mesh is built; while that mesh lives, later
// calls get it whatever path they pass.
engine::Mesh* MannequinShape::GunMesh(const std::string& path) {
    static engine::Ref<engine::Mesh> cached;
    if (engine::Mesh* live = cached.Get()) return live;
    // The barrel runs along -y, out of a fist whose fingers hang down.
    Builder m;
    const Color METAL = Color::FromHex("#3A3F4A"), GLOW = Color::FromHex("#7CFF4F");
    // The bone number 0 is just a filler, since FinishRigid discards bone numbers. The sizes are
    // fixed and don't follow a body's scale.
    m.Box(0, M::SLOT_BODY, METAL, {-0.02f, -0.03f, -0.03f}, {0.02f, 0.03f, 0.06f});  // grip in the fist
    m.Box(0, M::SLOT_BODY, METAL, {-0.025f, -0.2f, 0.02f}, {0.025f, -0.02f, 0.07f});  // barrel
    m.Box(0, M::SLOT_BODY, GLOW, {-0.018f, -0.23f, 0.028f}, {0.018f, -0.2f, 0.062f});  // emitter
    // Resources takes ownership and the static reference merely points at the mesh, so the mesh is
    // built again on the next call after it has been dropped.
    cached = static_cast<engine::Mesh*>(engine::Resources::Add(path, m.FinishRigid("Gun")));
    return cached.Get();
}
