/*
 * Owns one GL texture and converts between the top-down rows of images and GL's bottom-up rows.
 * FromFile loads an image and passes it to FromImage, which checks its byte count and calls
 * Create, where the size check, row flip and upload happen. Write skips the flip, as its callers
 * supply rows in GL's order. Edits bind through state::BindForEdit, and an id of 0 marks an
 * invalid texture that the setters and Write ignore.
 */
#include "engine/render/gl/Texture.h"

#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlState.h"

namespace engine::gl {
namespace {
// Sizes the rows Create copies, so it must agree with LayoutOf: Rgba32F is four 4-byte floats, 16
// bytes.
int BytesPerTexel(TextureFormat format) {
    switch (format) {
        case TextureFormat::R8: return 1;
        case TextureFormat::Rgba8: return 4;
        case TextureFormat::Rgba32F: return 16;
    }
    return 4;
}

struct Layout {
    GLint internalFormat;
    GLenum format, type;
};

// The internal format says how GL stores texels; format and type describe the memory handed to it.
Layout LayoutOf(TextureFormat format) {
    switch (format) {
        case TextureFormat::R8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
        case TextureFormat::Rgba8: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
        case TextureFormat::Rgba32F: return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}
}  // namespace

Texture::~Texture() { Release(); }

Texture::Texture(Texture&& other) noexcept
    : _name(std::move(other._name)),
      _id(std::exchange(other._id, 0)),
      _width(std::exchange(other._width, 0)),
      _height(std::exchange(other._height, 0)),
      _format(other._format) {}

Texture& Texture::operator=(Texture&& other) noexcept {
    if (this != &other) {
        Release();
        _name = std::move(other._name);
        _id = std::exchange(other._id, 0);
        _width = std::exchange(other._width, 0);
        _height = std::exchange(other._height, 0);
        _format = other._format;
    }
    return *this;
}

void Texture::Release() {
    if (_id) {
        glDeleteTextures(1, &_id);
        // GL can reuse a deleted id, so the state code must not go on treating it as this texture.
        state::TextureDeleted(_id);
    }
    _id = 0;
    _width = _height = 0;
}

Texture Texture::Create(int width, int height, TextureFormat format, const uint8_t* pixels, std::string name) {
    Texture texture;
    texture._name = std::move(name);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        Log::Error("texture '{}': size {}x{} outside 1..{}", texture._name, width, height, maxSize);
        // The returned texture keeps its name but has id 0, so IsValid() is false.
        return texture;
    }
    // GL's first row is the bottom one: flip the top-down input once here.
    std::vector<uint8_t> flipped;
    // Row r lands at row height - 1 - r. For a 2x3 R8 picture the stride is 2, so the top row goes
    // to byte 4 and the bottom row to byte 0.
    if (pixels) {
        size_t stride = size_t(width) * size_t(BytesPerTexel(format));
        flipped.resize(stride * size_t(height));
        for (int row = 0; row < height; ++row)
            std::memcpy(&flipped[size_t(height - 1 - row) * stride], pixels + size_t(row) * stride, stride);
    }
    glGenTextures(1, &texture._id);
    texture._width = width;
    texture._height = height;
    texture._format = format;
    state::BindForEdit(texture._id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // R8 rows of odd widths are not 4-byte aligned
    Layout layout = LayoutOf(format);
    glTexImage2D(GL_TEXTURE_2D, 0, layout.internalFormat, width, height, 0, layout.format, layout.type,
                 pixels ? flipped.data() : nullptr);
    // Back to GL's default of 4, so other uploads do not inherit the tight packing.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Float textures cannot be filtered on GLES 3.0 (a filtered one would be incomplete).
    texture.SetFilter(format == TextureFormat::Rgba32F ? TextureFilter::Nearest : TextureFilter::Linear);
    texture.SetWrap(TextureWrap::Clamp);
    return texture;
}

Texture Texture::FromImage(const Image& image, std::string name) {
    // Create gets a bare pointer and reads width * height * 4 bytes from it, so the count is
    // checked here; a 2x2 image must hold exactly 16.
    if (image.IsEmpty() || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) {
        Log::Error("texture '{}': image of {}x{} holds {} bytes", name, image.width, image.height, image.pixels.size());
        return {};
    }
    return Create(image.width, image.height, TextureFormat::Rgba8, image.pixels.data(), std::move(name));
}

Texture Texture::FromFile(const std::string& path) {
    Image image = LoadImageFile(path);
    if (image.IsEmpty()) return {};
    // The path doubles as the texture's name in log messages.
    return FromImage(image, path);
}

void Texture::Write(int x, int y, int width, int height, const void* texels) {
    // A rectangle that does not fit is dropped whole, not clipped: on a texture 4 wide, x = 3 with
    // width 2 reaches 5 and writes nothing.
    if (!_id || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > _width || y + height > _height) return;
    state::BindForEdit(_id);
    Layout layout = LayoutOf(_format);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, layout.format, layout.type, texels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// GL's initial minifying filter expects mipmaps, and a texture without them would be incomplete,
// so Create has to call this even for plain textures.
void Texture::SetFilter(TextureFilter filter) {
    if (!_id) return;
    state::BindForEdit(_id);
    GLint magnify = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    GLint minify = magnify;
    if (filter == TextureFilter::Mipmapped) {
        // Built from the texels present now. Write changes level 0 only, so call
        // SetFilter(Mipmapped) again after it to refresh the smaller levels.
        glGenerateMipmap(GL_TEXTURE_2D);
        // Only minification can use mipmaps; magnification stays linear.
        minify = GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
}

void Texture::SetWrap(TextureWrap wrap) {
    if (!_id) return;
    GLint mode = wrap == TextureWrap::Repeat           ? GL_REPEAT
                 : wrap == TextureWrap::MirroredRepeat ? GL_MIRRORED_REPEAT
                                                       : GL_CLAMP_TO_EDGE;
    state::BindForEdit(_id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

// An invalid texture passes id 0, GL's name for no texture.
void Texture::Bind(int unit) const {
    state::BindTexture(unit, _id);
}

}  // namespace engine::gl
