#pragma once
// A 2D texture. Pixels come top row first (see Conventions.h): v = 1 samples the top row.
#include <cstdint>
#include <string>

#include "engine/render/gl/Image.h"

namespace engine::gl {

// Rgba32F holds data for shaders (texelFetch), not pictures: nearest filter, never mipmapped.
enum class TextureFormat { Rgba8, R8, Rgba32F };
enum class TextureFilter { Nearest, Linear, Mipmapped };  // Mipmapped: trilinear, mipmaps built on SetFilter
enum class TextureWrap { Clamp, Repeat, MirroredRepeat };

class Texture {
public:
    Texture() = default;
    ~Texture();
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // `pixels` holds width * height texels of the format, top row first; null leaves the
    // storage undefined (render targets). Linear filter, clamped. Invalid (logged) on a bad size.
    static Texture Create(int width, int height, TextureFormat format, const uint8_t* pixels, std::string name = {});
    static Texture FromImage(const Image& image, std::string name = {});
    static Texture FromFile(const std::string& path);

    bool IsValid() const { return _id != 0; }
    int width() const { return _width; }
    int height() const { return _height; }
    TextureFormat format() const { return _format; }
    unsigned id() const { return _id; }
    const std::string& name() const { return _name; }

    // Replaces the texels of a rectangle from (x, y), counted from the first row GL stores (the
    // bottom one of a picture), with `texels` in the texture's format, rows bottom first.
    void Write(int x, int y, int width, int height, const void* texels);

    void SetFilter(TextureFilter filter);
    void SetWrap(TextureWrap wrap);
    void Bind(int unit) const;

private:
    void Release();

    std::string _name;
    unsigned _id = 0;
    int _width = 0;
    int _height = 0;
    TextureFormat _format = TextureFormat::Rgba8;
};

}  // namespace engine::gl
