/*
 * Draws face parts from signed distance shapes and caches the results as registered resources.
 * Draw picks a canvas size and a drawing function from the name's prefix; that function layers
 * filled shapes on a Sketch, where later fills cover earlier ones, and ToTexture turns the pixels
 * into a texture. Texture and Material wrap this with a cache of weak references, so a part is
 * redrawn only when its earlier object is gone. Coordinates are in pixels with y pointing up.
 */
#include "game/characters/FaceTexture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/core/Log.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/Resources.h"

using engine::Color;
using engine::Vector2;

namespace {

// Draw chooses the drawing function by prefix, and anything that is neither Eye nor Nose goes to
// DrawMouth. A name added here without a matching branch there passes Exists but yields a fully
// transparent texture.
constexpr std::array<std::string_view, 19> NAMES = {
    "EyeOpen",        "EyeOpen2",     "EyeClosed",    "EyeShocked", "EyeSmugCat", "EyeWorried", "EyeZapped",
    "EyeAlien",       "EyeSockets",   "NoseStandard", "NoseSkull",  "MouthSmile", "MouthFrown", "MouthGrin",
    "MouthOpenHappy", "MouthOpenSad", "MouthSmugCat", "MouthTeeth", "MouthFlat",
};

const Color INK{0.12f, 0.10f, 0.10f, 1};
const Color WHITE{1, 1, 1, 1};
const Color MOUTH{0.42f, 0.12f, 0.14f, 1};
const Color TONGUE{0.88f, 0.38f, 0.42f, 1};
const Color HOLLOW{0.17f, 0.14f, 0.13f, 1};     // a skull's openings
const Color SHADE{0.12f, 0.10f, 0.10f, 0.45f};  // drawn over any skin tone

// Signed distance in pixels from a pixel centre to a shape: negative inside.
using Shape = std::function<float(Vector2)>;

Shape Circle(Vector2 centre, float radius) {
    return [=](Vector2 p) { return glm::length(p - centre) - radius; };
}

// Close to a true distance near the outline, which is all the edge smoothing needs.
Shape Ellipse(Vector2 centre, Vector2 radii, float degrees = 0) {
    float c = std::cos(glm::radians(degrees)), s = std::sin(glm::radians(degrees));
    return [=](Vector2 p) {
        Vector2 d = p - centre;
        // Turns the point back by the ellipse's angle, so the rest can work along the ellipse's
        // own axes.
        Vector2 local(c * d.x + s * d.y, -s * d.x + c * d.y);
        Vector2 scaled = local / radii;
        float k = glm::length(scaled);
        // At the centre the gradient below would divide by zero; the smaller radius is the true
        // depth there.
        if (k < 1e-6f) return -std::min(radii.x, radii.y);
        Vector2 gradient = local / (radii * radii * k);
        // Dividing by the gradient's length turns the ratio k into pixels. With radii 9 and 12, a
        // point 18 to the right has k = 2 and gradient 18 / (81 * 2) = 0.111, giving a distance of
        // 9.
        return (k - 1.0f) / glm::length(gradient);
    };
}

Shape Segment(Vector2 a, Vector2 b, float halfWidth) {
    return [=](Vector2 p) {
        Vector2 ab = b - a;
        // Clamping to the ends gives the stroke round caps. The two ends must differ, as their
        // squared distance is the divisor.
        float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::length(p - (a + ab * t)) - halfWidth;
    };
}

// A stroke along the circle of `radius` from angle `from` to `to` (degrees, counter-clockwise
// from +x, y up), with round ends.
Shape Arc(Vector2 centre, float radius, float from, float to, float halfWidth) {
    float a0 = glm::radians(from), a1 = glm::radians(to);
    Vector2 end0 = centre + radius * Vector2(std::cos(a0), std::sin(a0));
    Vector2 end1 = centre + radius * Vector2(std::cos(a1), std::sin(a1));
    return [=](Vector2 p) {
        Vector2 d = p - centre;
        // atan2 gives -180 to 180 degrees, while the callers' ranges go beyond that. Straight down
        // is -90, which becomes 270 and so falls inside a range such as 235 to 305.
        float angle = std::atan2(d.y, d.x);
        // Put the angle in [a0, a0 + 2 pi) to test the range.
        while (angle < a0) angle += glm::two_pi<float>();
        while (angle >= a0 + glm::two_pi<float>()) angle -= glm::two_pi<float>();
        if (angle <= a1) return std::abs(glm::length(d) - radius) - halfWidth;
        // Outside the sweep the nearest part of the stroke is one of its ends, which makes the
        // round caps.
        return std::min(glm::length(p - end0), glm::length(p - end1)) - halfWidth;
    };
}

// Inside where y is below (keepBelow) or above the line y = level.
Shape HalfPlane(float level, bool keepBelow) {
    return [=](Vector2 p) { return keepBelow ? p.y - level : level - p.y; };
}

Shape Intersect(Shape a, Shape b) {
    // The larger distance is negative only where both are, that is, inside both shapes.
    return [=](Vector2 p) { return std::max(a(p), b(p)); };
}

// The shape grown outward by `pixels`: an outline drawn under the shape itself.
Shape Grow(Shape a, float pixels) {
    return [=](Vector2 p) { return a(p) - pixels; };
}

Shape Triangle(Vector2 a, Vector2 b, Vector2 c) {
    // Edges counter-clockwise: the inside is to the left of each.
    return [=](Vector2 p) {
        float d = -1e9f;
        const Vector2 corners[3] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            Vector2 e = corners[(i + 1) % 3] - corners[i];
            // The edge turned a quarter clockwise, which points outward only for counter-clockwise
            // corners; clockwise ones would turn the shape inside out.
            Vector2 outward = glm::normalize(Vector2(e.y, -e.x));
            d = std::max(d, glm::dot(p - corners[i], outward));
        }
        return d;
    };
}

class Sketch {
public:
    Sketch(int width, int height)
        : _width(width), _height(height), _pixels(size_t(width) * size_t(height), Color{0, 0, 0, 0}) {}

    // Straight-alpha "over" with the pixel's coverage of the shape (a one-pixel soft edge).
    void Fill(const Shape& shape, Color color) {
        for (int y = 0; y < _height; ++y)
            for (int x = 0; x < _width; ++x) {
                // Sampled at the pixel's centre. A distance of -0.5 or less covers it fully, 0
                // covers half and 0.5 or more leaves it untouched.
                float coverage = std::clamp(0.5f - shape(Vector2(float(x) + 0.5f, float(y) + 0.5f)), 0.0f, 1.0f);
                if (coverage > 0) Blend(_pixels[size_t(y) * size_t(_width) + size_t(x)], color, coverage);
            }
    }

    std::unique_ptr<engine::Texture2D> ToTexture() {
        // Fully transparent texels take the part's outline colour, so bilinear filtering fades the
        // edge into that colour rather than into black.
        for (Color& c : _pixels)
            if (c.a == 0) c = {_edge.r, _edge.g, _edge.b, 0};
        auto texture = std::make_unique<engine::Texture2D>(_width, _height);
        texture->SetPixels(_pixels);
        // Keeps filtering at one border from picking up texels of the opposite border.
        texture->SetWrapMode(engine::TextureWrapMode::Clamp);
        texture->Apply();
        return texture;
    }

    // The colour given to transparent texels (that of the part's outline).
    void SetEdgeColor(Color color) { _edge = color; }

private:
    static void Blend(Color& dst, Color src, float coverage) {
        float a = src.a * coverage;
        // Colours are divided by the resulting alpha so they stay unmultiplied: ink at half
        // coverage on an empty pixel gives alpha 0.5 and the full ink colour, not a darkened one.
        float outA = a + dst.a * (1 - a);
        if (outA <= 0) return;
        auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
        dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
    }

    int _width, _height;
    std::vector<Color> _pixels;  // bottom row first
    Color _edge = INK;
};

// The two eye centres, as the viewer sees them.
constexpr Vector2 EYES[2] = {{38, 32}, {90, 32}};
// The middles of the 128 x 64 and 64 x 64 canvases; they and the eye centres must follow any
// change of those sizes.
constexpr Vector2 MOUTH_CENTRE{64, 32};
constexpr Vector2 NOSE_CENTRE{32, 32};

void DrawEyes(Sketch& canvas, std::string_view name) {
    for (int side = 0; side < 2; ++side) {
        Vector2 c = EYES[side];
        float mirror = side == 0 ? 1.0f : -1.0f;  // +1: the eye on the viewer's left
        if (name == "EyeOpen") {
            canvas.Fill(Ellipse(c, {9, 12}), INK);
            // The highlight is not mirrored, so both eyes seem lit from the same side.
            canvas.Fill(Circle(c + Vector2(3, 5), 3), WHITE);
        } else if (name == "EyeOpen2") {
            canvas.Fill(Ellipse(c, {15, 16}), INK);
            // Radii 2.5 smaller than the ink below leave a ring of that width as the outline.
            canvas.Fill(Ellipse(c, {12.5f, 13.5f}), WHITE);
            canvas.Fill(Circle(c + Vector2(0, -1), 7), INK);
            canvas.Fill(Circle(c + Vector2(2.5f, 2), 2.5f), WHITE);
        } else if (name == "EyeClosed") {
            // The circle's centre lies above the eye, so only its lower part is drawn: the lid
            // sags to 2 below the eye's centre and its ends rise about 1 above it.
            canvas.Fill(Arc(c + Vector2(0, 16), 18, 235, 305, 2), INK);
        } else if (name == "EyeShocked") {
            canvas.Fill(Ellipse(c, {16, 18}), INK);
            canvas.Fill(Ellipse(c, {13.5f, 15.5f}), WHITE);
            canvas.Fill(Circle(c, 4), INK);
        } else if (name == "EyeSmugCat") {
            canvas.Fill(Intersect(Ellipse(c + Vector2(0, -2), {12, 9}), HalfPlane(c.y + 1, true)), INK);
            // The lid covers heights 0 to 4 above the centre and so hides the flat cut of the eye
            // at 1.
            canvas.Fill(Segment(c + Vector2(-14, 2), c + Vector2(14, 2), 2), INK);
        } else if (name == "EyeWorried") {
            canvas.Fill(Ellipse(c + Vector2(0, -3), {8, 10}), INK);
            canvas.Fill(Circle(c + Vector2(2.5f, 0), 2.5f), WHITE);
            // Brows with their inner ends (toward the nose) raised.
            Vector2 outer = c + Vector2(-11 * mirror, 14), inner = c + Vector2(9 * mirror, 21);
            canvas.Fill(Segment(outer, inner, 2.2f), INK);
        } else if (name == "EyeZapped") {
            canvas.Fill(Segment(c + Vector2(-9, -9), c + Vector2(9, 9), 2.5f), INK);
            canvas.Fill(Segment(c + Vector2(-9, 9), c + Vector2(9, -9), 2.5f), INK);
        } else if (name == "EyeAlien") {
            // Large almond eyes slanting up toward the temples.
            canvas.Fill(Ellipse(c, {17, 10}, -28 * mirror), INK);
            canvas.Fill(Ellipse(c + Vector2(-4 * mirror, 3), {4, 2.5f}, -28 * mirror), Color{1, 1, 1, 0.85f});
        } else if (name == "EyeSockets") {
            canvas.SetEdgeColor(HOLLOW);
            canvas.Fill(Ellipse(c + Vector2(0, -1), {17, 17}), HOLLOW);
        }
    }
}

void DrawNose(Sketch& canvas, std::string_view name) {
    Vector2 c = NOSE_CENTRE;
    if (name == "NoseStandard") {
        canvas.SetEdgeColor(SHADE);
        // One stroke in a single fill: overlapping fills of this translucent colour would add up,
        // 0.45 over 0.45 giving about 0.7.
        canvas.Fill(Arc(c + Vector2(0, 6), 10, 215, 325, 2.5f), SHADE);
    } else if (name == "NoseSkull") {
        canvas.SetEdgeColor(HOLLOW);
        canvas.Fill(Triangle(c + Vector2(0, -12), c + Vector2(10, 8), c + Vector2(-10, 8)), HOLLOW);
    }
}

void DrawMouth(Sketch& canvas, std::string_view name) {
    Vector2 c = MOUTH_CENTRE;
    if (name == "MouthSmile") {
        canvas.Fill(Arc(c + Vector2(0, 14), 26, 218, 322, 2.5f), INK);
    } else if (name == "MouthFrown") {
        // The mirror case of the smile: the centre is below, so the arc peaks at y = 36 and its
        // ends drop to about 29.
        canvas.Fill(Arc(c + Vector2(0, -20), 24, 45, 135, 2.5f), INK);
    } else if (name == "MouthFlat") {
        canvas.Fill(Segment(c + Vector2(-16, 0), c + Vector2(16, 0), 2.5f), INK);
    } else if (name == "MouthGrin") {
        Shape d = Intersect(Ellipse(c + Vector2(0, 12), {34, 26}), HalfPlane(c.y + 12, true));
        // The grown copy goes first; the mouth drawn over it leaves a two-pixel outline.
        canvas.Fill(Grow(d, 2), INK);
        canvas.Fill(d, MOUTH);
        canvas.Fill(Intersect(d, HalfPlane(c.y + 3, false)), WHITE);
        // At this height the mouth reaches about 31.9 to each side, so the line, 31 with its round
        // caps, stays within it.
        canvas.Fill(Segment(c + Vector2(-30, 3), c + Vector2(30, 3), 1), INK);
    } else if (name == "MouthOpenHappy") {
        Shape d = Intersect(Ellipse(c + Vector2(0, 12), {20, 22}), HalfPlane(c.y + 12, true));
        canvas.Fill(Grow(d, 2), INK);
        canvas.Fill(d, MOUTH);
        // The circle's centre is below the mouth, whose outline clips it; only a mound from y = 22
        // to 29 remains.
        canvas.Fill(Intersect(d, Circle(c + Vector2(0, -14), 11)), TONGUE);
    } else if (name == "MouthOpenSad") {
        // Keeps the upper half of the ellipse, a dome with a flat bottom, where the happy mouth
        // keeps the lower half.
        Shape d = Intersect(Ellipse(c + Vector2(0, -10), {16, 20}), HalfPlane(c.y - 10, false));
        canvas.Fill(Grow(d, 2), INK);
        canvas.Fill(d, MOUTH);
    } else if (name == "MouthSmugCat") {
        // A cat's "w", drawn a little off centre.
        canvas.Fill(Arc(c + Vector2(-7, 6), 10, 200, 340, 2.2f), INK);
        // The arcs end about 9.4 from their centres, so they overlap near x = 2, the middle of the
        // "w".
        canvas.Fill(Arc(c + Vector2(11, 6), 10, 200, 340, 2.2f), INK);
    } else if (name == "MouthTeeth") {
        canvas.SetEdgeColor(HOLLOW);
        canvas.Fill(Segment(c + Vector2(-34, 0), c + Vector2(34, 0), 1.5f), HOLLOW);
        for (int i = -3; i <= 3; ++i)
            canvas.Fill(Segment(c + Vector2(float(i) * 10, -9), c + Vector2(float(i) * 10, 9), 1.2f), HOLLOW);
    }
}

// Weak references: an entry can outlive its objects, so each is checked for life before use, and
// one may be gone while the other remains.
struct Registered {
    engine::Ref<engine::Texture2D> texture;
    engine::Ref<engine::Material> material;
};

std::map<std::string, Registered, std::less<>>& Cache() {
    // The transparent comparator lets a string_view be looked up without building a string.
    static std::map<std::string, Registered, std::less<>> cache;
    return cache;
}

bool IsNose(std::string_view name) { return name.starts_with("Nose"); }

}  // namespace

std::span<const std::string_view> FaceTexture::Names() { return NAMES; }

bool FaceTexture::Exists(std::string_view name) { return std::ranges::find(NAMES, name) != NAMES.end(); }

std::string FaceTexture::TexturePath(std::string_view name) { return "Textures/Face/" + std::string(name); }
std::string FaceTexture::MaterialPath(std::string_view name) { return "Materials/Face/" + std::string(name); }

std::unique_ptr<engine::Texture2D> FaceTexture::Draw(std::string_view name) {
    if (!Exists(name)) {
        engine::Log::Error("FaceTexture: there is no face part named '{}'", name);
        return nullptr;
    }
    bool nose = IsNose(name);
    Sketch canvas(nose ? NOSE_SIZE : WIDTH, nose ? NOSE_SIZE : HEIGHT);
    if (name.starts_with("Eye"))
        DrawEyes(canvas, name);
    else if (nose)
        DrawNose(canvas, name);
    else
        DrawMouth(canvas, name);
    return canvas.ToTexture();
}

engine::Texture2D* FaceTexture::Texture(std::string_view name) {
    auto it = Cache().find(name);
    if (it != Cache().end())
        if (engine::Texture2D* live = it->second.texture.Get()) return live;
    std::unique_ptr<engine::Texture2D> drawn = Draw(name);
    // An unknown name leaves before anything is registered or cached, so each further request logs
    // again.
    if (!drawn) return nullptr;
    auto* texture = static_cast<engine::Texture2D*>(engine::Resources::Add(TexturePath(name), std::move(drawn)));
    // Sets only this field, so a material already cached under the name is kept.
    Cache()[std::string(name)].texture = texture;
    return texture;
}

engine::Material* FaceTexture::Material(std::string_view name) {
    auto it = Cache().find(name);
    if (it != Cache().end())
        if (engine::Material* live = it->second.material.Get()) return live;
    // Goes through the cache, so a material made anew shares a texture that is still alive.
    engine::Texture2D* texture = Texture(name);
    if (!texture) return nullptr;
    auto made = std::make_unique<engine::Material>("Transparent");
    made->SetMainTexture(texture);
    auto* material = static_cast<engine::Material*>(engine::Resources::Add(MaterialPath(name), std::move(made)));
    Cache()[std::string(name)].material = material;
    return material;
}

void FaceTexture::RegisterAll() {
    // Making a material also makes its texture, so one call covers both; parts that are still
    // alive are simply found again.
    for (std::string_view name : NAMES) Material(name);
}
