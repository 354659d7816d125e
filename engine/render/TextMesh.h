#pragma once
// 3D text, Unity's TextMesh: glyph quads from the engine's font (DejaVu Sans) in the object's
// x/y plane, readable by a camera looking along the object's forward (+z), tinted by `color`
// and alpha-blended. It draws with its own font material; the renderer's material list is not
// used.
//
// Size: a line of fontSize 10 (the size 0 stands for) with characterSize 1 is about one world
// unit from ascent to descent; the text scales with characterSize x fontSize / 10.
//
// Scene fields: "enabled", "text", "characterSize", "fontSize", "anchor" (Unity's numbers:
// 0 upper left ... 4 middle centre ... 8 lower right), "alignment" (0 left, 1 centre,
// 2 right), "color".
#include <string>

#include "engine/core/MathTypes.h"
#include "engine/render/GpuSlot.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/Mesh.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class TextMesh final : public Renderer {
public:
    std::string text;
    float characterSize = 1;
    int fontSize = 0;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color{1, 1, 1, 1};

    TextMesh();
    ~TextMesh() override;

    // The glyph quads in the object's space, laid out now (no GL needed); empty without a font.
    const gl::Mesh& Geometry();

    SERIALIZE_FIELDS(TextMesh, Renderer);

protected:
    std::optional<gl::Bounds> WorldBounds() override;
    void CollectDraws(const CameraView& view, std::vector<DrawItem>& out) override;

private:
    struct Key {
        std::string text;
        float characterSize = 0;
        int fontSize = 0;
        TextAnchor anchor{};
        TextAlignment alignment{};
        Color color;
        bool operator==(const Key&) const = default;
    };

    gl::Mesh _layout;  // CPU only
    Key _laidOut;
    bool _hasLayout = false;
    uint64_t _layoutVersion = 0;
    uint64_t _uploadedVersion = 0;
    Material _material{"Transparent"};
    GpuSlot<gl::Mesh> _gpu{GpuKind::Mesh};
};

}  // namespace engine
