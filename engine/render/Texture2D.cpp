/*
 * Keeps RGBA8 pixels on the CPU and makes a GL texture from them on demand. The image stores its
 * top row first while callers count y from the bottom, so GetPixel() and SetPixel() flip the row.
 * Edits change only the CPU copy; after Apply() clears _uploaded, the next GpuTexture() builds a
 * new GL texture from the whole image.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/gl/Texture.h"

namespace engine {
namespace {
// Clamps, then rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t ToByte(float channel) { return uint8_t(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture2D::Texture2D(int width, int height) {
    _image.width = std::max(width, 1);
    _image.height = std::max(height, 1);
    _image.pixels.assign(size_t(_image.width) * size_t(_image.height) * 4, 0);
}

Texture2D::Texture2D(gl::Image image) : _image(std::move(image)) {
    // The pixel accessors index the buffer from width and height alone, so its size must match
    // exactly: 2x2 needs 16 bytes.
    if (_image.IsEmpty() || _image.pixels.size() != size_t(_image.width) * size_t(_image.height) * 4) {
        Log::Error("Texture2D: an image of {}x{} with {} bytes is not RGBA8; using one transparent pixel",
                   _image.width, _image.height, _image.pixels.size());
        _image = gl::Image{1, 1, {0, 0, 0, 0}};
    }
}

Texture2D::~Texture2D() = default;

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _image.width || y >= _image.height) return {0, 0, 0, 0};
    glm::u8vec4 p = _image.Pixel(x, _image.height - 1 - y);
    return {p.x / 255.0f, p.y / 255.0f, p.z / 255.0f, p.w / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= _image.width || y >= _image.height) return;
    // In a 4x4 image pixel (1, 0) lies in stored row 3, so its bytes start at (3 * 4 + 1) * 4 =
    // 52.
    uint8_t* p = &_image.pixels[(size_t(_image.height - 1 - y) * size_t(_image.width) + size_t(x)) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

void Texture2D::SetPixels(std::span<const Color> colors) {
    if (colors.size() != size_t(_image.width) * size_t(_image.height)) {
        Log::Error("Texture2D '{}': {} colours for {}x{} pixels", resourcePath(), colors.size(), _image.width,
                   _image.height);
        return;
    }
    // The list runs bottom row first, matching SetPixel()'s y, which does the flip.
    for (int y = 0; y < _image.height; ++y)
        for (int x = 0; x < _image.width; ++x) SetPixel(x, y, colors[size_t(y) * size_t(_image.width) + size_t(x)]);
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> colors;
    colors.reserve(size_t(_image.width) * size_t(_image.height));
    for (int y = 0; y < _image.height; ++y)
        for (int x = 0; x < _image.width; ++x) colors.push_back(GetPixel(x, y));
    return colors;
}

const gl::Texture* Texture2D::GpuTexture() {
    if (!GpuContext::Check()) return nullptr;
    gl::Texture* texture = _gpu.get();
    // True for an empty slot as well as after Apply(). Either way the GL texture is new, so
    // ApplySampler() must set its sampling again.
    bool made = !texture || !_uploaded;
    if (made) {
        texture = &_gpu.Adopt(gl::Texture::FromImage(_image, resourcePath()));
        _uploaded = true;
    }
    if (!texture->IsValid()) return nullptr;
    ApplySampler(texture->id(), made);
    return texture;
}

Texture2D* Texture2D::whiteTexture() {
    static Texture2D* white = [] {
        auto* texture = new Texture2D(1, 1);  // never destroyed: shared by every material
        texture->SetPixel(0, 0, Color{1, 1, 1, 1});
        return texture;
    }();
    return white;
}

}  // namespace engine
