/*
 * Draws the art of the guns and scanners in code, so no model or image files are read for it. The
 * build functions assemble meshes from flat-coloured boxes and cylinders, and the draw functions
 * compute textures pixel by pixel from formulas. RegisterAll runs them and adds each result to the
 * engine's resources under a path made from its kind and variant number. Scene code can find an
 * asset by that path once RegisterAll has run. The variant picks the colours, proportions and
 * extra parts, so the same number gives the same art on every run.
 */
#include "game/tools/ToolArt.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <numbers>

#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/Resources.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// Scales the brightness only; alpha passes through unchanged.
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

struct Palette {
    Color body, accent, glow;
};

// One per model, in catalogue order.
const std::array<Palette, ToolArt::MODEL_COUNT> PALETTES{{
    {Color::FromHex("#5A6270"), Color::FromHex("#F28C28"), Color::FromHex("#FFD27F")},
    {Color::FromHex("#2F4858"), Color::FromHex("#33A1A1"), Color::FromHex("#8FFFF0")},
    {Color::FromHex("#4B3F72"), Color::FromHex("#E05A9C"), Color::FromHex("#FFB3E1")},
    {Color::FromHex("#3D5A3A"), Color::FromHex("#9BCB3C"), Color::FromHex("#E4FF9A")},
    {Color::FromHex("#6B2D2D"), Color::FromHex("#E8C547"), Color::FromHex("#FFF1A8")},
    {Color::FromHex("#25283D"), Color::FromHex("#4F8EF7"), Color::FromHex("#B8D4FF")},
    {Color::FromHex("#E8E4DA"), Color::FromHex("#D64545"), Color::FromHex("#FF9E9E")},
    {Color::FromHex("#1F1F24"), Color::FromHex("#B069F2"), Color::FromHex("#E2C2FF")},
}};

// Flat-coloured solids added to one mesh; every face counter-clockwise seen from outside.
class Solids {
public:
    explicit Solids(engine::Mesh& mesh) : _mesh(mesh) {}

    // `outward` only decides the winding, so callers may list the corners in either direction
    // round the edge. Swapping b and d reverses the order while a and c stay the shared diagonal
    // of the two triangles.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward, Color color) {
        // In this left-handed world a front face's (b - a) x (c - a) points inward.
        if (glm::dot(glm::cross(b - a, c - a), outward) > 0) std::swap(b, d);
        // Taken before the corners are pushed, so it is the index of the first new one: with 8
        // vertices present, the triangles are 8, 9, 10 and 8, 10, 11. Vertices, uv and colors must
        // grow together, one entry each per corner.
        auto base = uint32_t(_mesh.vertices.size());
        const Vector3 corners[] = {a, b, c, d};
        const Vector2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            _mesh.vertices.push_back(corners[i]);
            _mesh.uv.push_back(uvs[i]);
            _mesh.colors.push_back(color);
        }
        _mesh.triangles.insert(_mesh.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Color color) {
        if (glm::dot(glm::cross(b - a, c - a), outward) > 0) std::swap(b, c);
        auto base = uint32_t(_mesh.vertices.size());
        for (Vector3 p : {a, b, c}) {
            _mesh.vertices.push_back(p);
            _mesh.uv.push_back({0, 0});
            _mesh.colors.push_back(color);
        }
        _mesh.triangles.insert(_mesh.triangles.end(), {base, base + 1, base + 2});
    }

    // Each face gets its own four corners, 24 vertices per box, so no colour or uv is shared
    // across an edge. u and v are the two axes after the face's own in cyclic order; that gives
    // opposite sides the same winding, and Quad turns the one that is wrong.
    void Box(Vector3 center, Vector3 size, Color color) {
        Vector3 h = size * 0.5f;
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-1.0f, 1.0f}) {
                Vector3 n(0);
                n[axis] = side;
                Vector3 u(0), v(0);
                u[(axis + 1) % 3] = 1;
                v[(axis + 2) % 3] = 1;
                Vector3 c = center + n * h;
                Vector3 du = u * h, dv = v * h;
                Quad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, n, color);
            }
    }

    // Along +z from center.z - length / 2, closed at both ends.
    void Cylinder(Vector3 center, float radius, float length, int segments, Color side, Color caps) {
        float z0 = center.z - length * 0.5f, z1 = center.z + length * 0.5f;
        // The modulo makes the last segment end on exactly the first point, so rounding leaves no
        // seam.
        auto ring = [&](int i, float z) {
            float angle = 2 * std::numbers::pi_v<float> * float(i % segments) / float(segments);
            return Vector3(center.x + radius * std::cos(angle), center.y + radius * std::sin(angle), z);
        };
        for (int i = 0; i < segments; ++i) {
            Vector3 a = ring(i, z0), b = ring(i + 1, z0), c = ring(i + 1, z1), d = ring(i, z1);
            // The middle of the segment's edge, seen from the axis, gives the outward direction.
            // It needs a positive radius and at least three segments: with two, that middle lies
            // on the axis and has no direction to normalize.
            Vector3 out = glm::normalize((a + b) * 0.5f - Vector3(center.x, center.y, z0));
            Quad(a, b, c, d, out, side);
            Vector3 back(center.x, center.y, z0), front(center.x, center.y, z1);
            Triangle(back, b, a, {0, 0, -1}, caps);
            Triangle(front, d, c, {0, 0, 1}, caps);
        }
    }

private:
    engine::Mesh& _mesh;
};

// Last step of every build: the vectors were written directly, so the mesh has to be told that its
// data changed.
std::unique_ptr<engine::Mesh> Finish(std::unique_ptr<engine::Mesh> mesh) {
    mesh->MarkModified();
    return mesh;
}

// Signed distance (negative inside) of mask shape `variant` at p, in a unit square centred
// at 0 whose edge is at +-0.5.
float MaskDistance(int variant, Vector2 p) {
    // Shrinks the box by r, measures to that, then takes r off again, which rounds the corners.
    // With half 0.44 and r 0.1, the point (0.44, 0) gives d = (0.1, -0.34) and so 0.1 + 0 - 0.1 =
    // 0, on the edge.
    auto roundedBox = [](Vector2 q, Vector2 half, float r) {
        Vector2 d = glm::abs(q) - half + Vector2(r);
        return glm::length(glm::max(d, Vector2(0))) + std::min(std::max(d.x, d.y), 0.0f) - r;
    };
    // `radius` reaches to the corners, one of which lies on +x; six sides at 0.47 have their flats
    // about 0.407 from the centre.
    auto polygon = [](Vector2 q, int sides, float radius) {
        float angle = std::atan2(q.y, q.x);
        float sector = 2 * std::numbers::pi_v<float> / float(sides);
        // Folds the angle into one sector, measured from the middle of its side. fmod keeps the
        // sign of its input, so ten whole sectors are added first to lift atan2's negative angles
        // above zero; that is enough for up to 20 sides.
        float local = std::fmod(angle + 10 * sector, sector) - sector * 0.5f;
        return glm::length(q) * std::cos(local) - radius * std::cos(sector * 0.5f);
    };
    switch (variant % ToolArt::MODEL_COUNT) {
        case 0: return roundedBox(p, {0.44f, 0.44f}, 0.1f);
        case 1: return glm::length(p) - 0.45f;
        case 2: return polygon(p, 6, 0.47f);
        case 3: return polygon(p, 8, 0.47f);
        // Zero exactly on the ellipse but only roughly a distance elsewhere: along x it grows at
        // 0.38 / 0.46 of the true rate, so the edge is a little softer there.
        case 4: return glm::length(p / Vector2(0.46f, 0.38f)) * 0.38f - 0.38f;
        case 5: return roundedBox(p, {0.44f, 0.4f}, 0.28f);
        // A square standing on its corner; 0.7071 turns the sum into a distance from the side, and
        // the corners reach 0.33 / 0.7071, about 0.467.
        case 6: return (std::abs(p.x) + std::abs(p.y)) * 0.7071f - 0.33f;
        default: {
            // A screen of an old television: a superellipse.
            Vector2 q = glm::abs(p) / 0.45f;
            return (std::pow(std::pow(q.x, 4.0f) + std::pow(q.y, 4.0f), 0.25f) - 1) * 0.45f;
        }
    }
}

// Registered assets by path, kept weakly so a dropped one is made again.
template <class T>
void Keep(const std::string& path, std::unique_ptr<T> (*make)(int), int variant) {
    // One map per asset type, allocated and never deleted, so its Refs are not torn down during
    // static destruction at exit.
    static std::map<std::string, engine::Ref<T>>* kept = new std::map<std::string, engine::Ref<T>>;
    engine::Ref<T>& slot = (*kept)[path];
    // `make` runs only past this point, so calling again for a living asset costs a lookup and
    // leaves the registered object in place.
    if (slot) return;
    slot = static_cast<T*>(engine::Resources::Add(path, make(variant)));
}

}  // namespace

// For example, the gun of variant 3 is "Meshes/Tools/Gun3".
std::string ToolArt::MeshPath(Kind kind, int variant) {
    return fmt::format("Meshes/Tools/{}{}", kind == Kind::Gun ? "Gun" : "Scanner", variant);
}

std::string ToolArt::GunDisplayMeshPath(int variant) { return fmt::format("Meshes/Tools/GunDisplay{}", variant); }

std::string ToolArt::MaskPath(int variant) { return fmt::format("Textures/Tools/ScannerMask{}", variant); }

// May be called repeatedly: only assets that are gone are built again.
void ToolArt::RegisterAll() {
    for (int i = 0; i < MODEL_COUNT; ++i) {
        Keep<engine::Mesh>(MeshPath(Kind::Gun, i), &BuildGun, i);
        Keep<engine::Mesh>(GunDisplayMeshPath(i), &BuildGunDisplay, i);
        Keep<engine::Mesh>(MeshPath(Kind::Scanner, i), &BuildScanner, i);
        Keep<engine::Texture2D>(MaskPath(i), &DrawMask, i);
    }
    // The lambdas fit functions without a variant to the signature Keep expects; the 0 is ignored.
    Keep<engine::Texture2D>("Textures/Tools/Beam", [](int) { return DrawBeam(); }, 0);
    Keep<engine::Texture2D>("Textures/Tools/BeamNoise", [](int) { return DrawBeamNoise(); }, 0);
}

std::unique_ptr<engine::Mesh> ToolArt::BuildGun(int variant) {
    auto mesh = std::make_unique<engine::Mesh>();
    mesh->name = MeshPath(Kind::Gun, variant);
    const Palette& look = PALETTES[size_t(variant) % PALETTES.size()];
    Solids s(*mesh);
    // The muzzle is at the origin's +z end; the model's own origin is where the beam starts.
    float length = 0.18f + 0.012f * float(variant % 4);
    // Length repeats every four variants and height every three, so the first twelve bodies all
    // differ in size. Variant 5 gets length 0.192, height 0.072, three barrels and three fins.
    float height = 0.06f + 0.006f * float(variant % 3);
    s.Box({0, 0, -length * 0.5f - 0.06f}, {0.055f, height, length}, look.body);
    s.Box({0, -height * 0.5f - 0.045f, -length - 0.02f}, {0.04f, 0.09f, 0.045f}, Shade(look.body, 0.8f));
    s.Box({0, height * 0.5f + 0.008f, -length * 0.6f - 0.06f}, {0.02f, 0.016f, length * 0.5f}, look.accent);
    int barrels = variant % 2 == 1 ? 3 : 1;
    for (int b = 0; b < barrels; ++b) {
        float x = barrels == 1 ? 0 : (float(b) - 1) * 0.02f;
        // The barrels run from z = -0.07 to 0 while the body ends at -0.06, so they sink 0.01 into
        // it and leave no gap.
        s.Cylinder({x, 0, -0.035f}, barrels == 1 ? 0.016f : 0.009f, 0.07f, 8, Shade(look.accent, 0.9f), look.accent);
    }
    s.Cylinder({0, 0, -0.004f}, 0.026f, 0.012f, 10, look.glow, look.glow);
    // The fins are wider than the body, 0.075 against 0.055, so each shows 0.01 on both sides.
    int fins = 1 + variant % 3;
    for (int f = 0; f < fins; ++f)
        s.Box({0, 0, -0.08f - 0.03f * float(f)}, {0.075f, 0.012f, 0.012f}, look.accent);
    // The tube's underside lies below the top of the accent strip, so it rests in the strip
    // instead of floating above it.
    if (variant >= 4) s.Cylinder({0, height * 0.5f + 0.02f, -length * 0.5f - 0.08f}, 0.015f, length * 0.6f, 8, Shade(look.glow, 0.8f), look.body);
    return Finish(std::move(mesh));
}

std::unique_ptr<engine::Mesh> ToolArt::BuildGunDisplay(int variant) {
    std::unique_ptr<engine::Mesh> mesh = BuildGun(variant);
    mesh->name = GunDisplayMeshPath(variant);
    // Centred on the origin, then a quarter turn about y (z onto x, x onto -z), which keeps
    // the winding, and a uniform scale.
    Vector3 low(INFINITY), high(-INFINITY);
    // Starting from the infinities lets the first vertex set both bounds. The middle of the bounds
    // is used, not the mean of the vertices, which the many cylinder vertices would pull toward
    // the muzzle.
    for (const Vector3& v : mesh->vertices) low = glm::min(low, v), high = glm::max(high, v);
    Vector3 centre = (low + high) * 0.5f;
    for (Vector3& v : mesh->vertices) {
        Vector3 p = v - centre;
        // The muzzle, at the +z end before, now points along +x.
        v = Vector3(p.z, p.y, -p.x) * DISPLAY_SCALE;
    }
    return Finish(std::move(mesh));
}

std::unique_ptr<engine::Mesh> ToolArt::BuildScanner(int variant) {
    auto mesh = std::make_unique<engine::Mesh>();
    mesh->name = MeshPath(Kind::Scanner, variant);
    const Palette& look = PALETTES[size_t(variant) % PALETTES.size()];
    Solids s(*mesh);
    // The screen is the unit square at z = 0 scaled by the model (the "Screen" children);
    // the frame rims it and the back plate and the handle sit behind, at +z.
    float rim = 0.04f + 0.01f * float(variant % 3);
    // The inner edge of the frame stays at 0.5, against the screen, whatever the rim; a wider rim
    // only grows outward.
    float half = 0.5f + rim;
    s.Box({0, half - rim * 0.5f, 0.01f}, {half * 2, rim, 0.04f}, look.body);
    s.Box({0, -half + rim * 0.5f, 0.01f}, {half * 2, rim, 0.04f}, look.body);
    // The side bars are shortened by both rims, to a height of 1, so they meet the top and bottom
    // bars without overlapping at the corners.
    s.Box({half - rim * 0.5f, 0, 0.01f}, {rim, half * 2 - rim * 2, 0.04f}, look.body);
    s.Box({-half + rim * 0.5f, 0, 0.01f}, {rim, half * 2 - rim * 2, 0.04f}, look.body);
    s.Box({0, 0, 0.045f}, {half * 2, half * 2, 0.03f}, Shade(look.body, 0.75f));
    s.Box({0, -half - 0.22f, 0.06f}, {0.16f, 0.44f, 0.1f}, Shade(look.accent, 0.85f));
    // One to three knobs, set 0.005 into the frame's front and standing 0.015 out of it on the
    // viewer's side, -z.
    int knobs = 1 + variant % 3;
    for (int k = 0; k < knobs; ++k)
        s.Box({-half + 0.12f + 0.1f * float(k), -half + rim * 0.5f, -0.015f}, {0.06f, rim * 0.6f, 0.02f}, look.glow);
    if (variant % 2 == 0) s.Box({half - 0.1f, half + 0.12f, 0.03f}, {0.03f, 0.24f, 0.03f}, look.accent);
    return Finish(std::move(mesh));
}

std::unique_ptr<engine::Texture2D> ToolArt::DrawMask(int variant) {
    auto mask = std::make_unique<engine::Texture2D>(MASK_SIZE, MASK_SIZE);
    for (int y = 0; y < MASK_SIZE; ++y)
        for (int x = 0; x < MASK_SIZE; ++x) {
            Vector2 p((float(x) + 0.5f) / MASK_SIZE - 0.5f, (float(y) + 0.5f) / MASK_SIZE - 0.5f);
            // The distance in pixels. Alpha is 1 from half a pixel inside the edge, 0.5 on it and
            // 0 from half a pixel outside, which smooths the outline. The colour stays white even
            // where transparent, so filtering brings in no dark fringe.
            float edge = MaskDistance(variant, p) * MASK_SIZE;
            mask->SetPixel(x, y, {1, 1, 1, std::clamp(0.5f - edge, 0.0f, 1.0f)});
        }
    mask->SetWrapMode(engine::TextureWrapMode::Clamp);
    mask->Apply();
    return mask;
}

std::unique_ptr<engine::Texture2D> ToolArt::DrawBeam() {
    constexpr int W = 64, H = 32;
    auto beam = std::make_unique<engine::Texture2D>(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float v = (float(y) + 0.5f) / H - 0.5f;
            float u = (float(x) + 0.5f) / W;
            // A wide glow plus a narrow bright core. Near the middle the sum is about 1.5, so the
            // clamp flattens it to full brightness for much of the pulse; at the top and bottom
            // edges it is almost 0.
            float core = std::exp(-v * v / 0.02f) + 0.6f * std::exp(-v * v / 0.002f);
            // Swings between 0.5 and 1 over one whole sine period, so the left and right edges
            // match when the texture repeats along u.
            float pulse = 0.75f + 0.25f * std::sin(u * 2 * std::numbers::pi_v<float>);
            float i = std::clamp(core * pulse, 0.0f, 1.0f);
            beam->SetPixel(x, y, {i, i, i, i});
        }
    beam->Apply();
    return beam;
}

std::unique_ptr<engine::Texture2D> ToolArt::DrawBeamNoise() {
    constexpr int N = 64, CELLS = 8;
    // Value noise on a tiling 8 x 8 lattice, from a fixed hash so every run draws the same.
    auto lattice = [](int x, int y) {
        // Wrapping the cell numbers makes the noise tile: at x = 60, fx is 7.5, and the right
        // neighbour, cell 8, reads cell 0. Unsigned overflow in the products is well defined and
        // part of the mixing.
        uint32_t h = uint32_t(x % CELLS) * 374761393u + uint32_t(y % CELLS) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return float(h & 0xFFFF) / 65535.0f;
    };
    auto noise = std::make_unique<engine::Texture2D>(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float fx = float(x) * CELLS / N, fy = float(y) * CELLS / N;
            int ix = int(fx), iy = int(fy);
            float tx = fx - float(ix), ty = fy - float(iy);
            // Smoothstep: the blend flattens out at the lattice lines, so no creases show between
            // cells.
            tx = tx * tx * (3 - 2 * tx);
            ty = ty * ty * (3 - 2 * ty);
            float top = lattice(ix, iy) * (1 - tx) + lattice(ix + 1, iy) * tx;
            float bottom = lattice(ix, iy + 1) * (1 - tx) + lattice(ix + 1, iy + 1) * tx;
            // Keeps the result within 0.55 to 1, so the noise never goes fully dark. Cell (0, 0)
            // hashes to 0, so the first pixel is exactly the floor, 0.55.
            float value = 0.55f + 0.45f * (top * (1 - ty) + bottom * ty);
            noise->SetPixel(x, y, {value, value, value, 1});
        }
    noise->Apply();
    return noise;
}
