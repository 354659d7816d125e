#pragma once
// A texture from pixels on the CPU: a PNG under Resources (Texture::FindByPath) or made by
// code, such as the game's procedural faces. As in Unity, pixel (0, 0) is the bottom left and
// edits reach the GPU after Apply(). Register one for materials and scene files with
// Resources::Add("Textures/Face3", std::move(texture)).
#include <memory>
#include <span>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/GpuSlot.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Image.h"
#include "engine/render/gl/Texture.h"

namespace engine {

class Texture2D final : public Texture {
public:
    // Transparent black pixels; sizes below 1 become 1.
    Texture2D(int width, int height);
    explicit Texture2D(gl::Image image);
    ~Texture2D() override;

    int width() const override { return _image.width; }
    int height() const override { return _image.height; }

    // x from the left, y from the bottom. Out of range: GetPixel gives transparent black and
    // SetPixel does nothing.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // width * height colours, bottom row first; a list of another length is logged and ignored.
    void SetPixels(std::span<const Color> colors);
    std::vector<Color> GetPixels() const;
    // Sends the pixel edits to the GPU (on the next draw).
    void Apply() {
        _uploaded = false;
        ++_revision;
    }
    // Changes with every Apply: copies of the pixels (an atlas) compare it.
    uint64_t revision() const { return _revision; }

    const gl::Image& image() const { return _image; }
    const gl::Texture* GpuTexture() override;

    // 1x1 opaque white: what an unset texture property samples.
    static Texture2D* whiteTexture();

private:
    gl::Image _image;
    GpuSlot<gl::Texture> _gpu{GpuKind::Texture};
    bool _uploaded = false;
    uint64_t _revision = 0;
};

}  // namespace engine
