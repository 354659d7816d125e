/*
 * Loads image files into tightly packed RGBA8 pixels through stb_image, and encodes such pixels as
 * PNG in memory before writing them with stdio. Failures are logged with the path and returned as
 * an empty image or false.
 */
#include "engine/render/gl/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine::gl {

glm::u8vec4 Image::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    // Widened to size_t before multiplying, so a large image does not overflow int. Assumes
    // `pixels` really holds width * height * 4 bytes.
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::FlipRows() {
    size_t stride = size_t(width) * 4;
    // The middle row of an odd height stays put: with 5 rows, 0 swaps with 4 and 1 with 3.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels.data() + size_t(top) * stride;
        std::swap_ranges(a, a + stride, pixels.data() + size_t(bottom) * stride);
    }
}

Image LoadImageFile(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    // The last argument makes stb deliver 4 channels whatever the file has; `channels` receives
    // the file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        Log::Error("image '{}': cannot load: {}", path, stbi_failure_reason());
        return {};
    }
    Image image{width, height, std::vector<uint8_t>(data, data + size_t(width) * size_t(height) * 4)};
    stbi_image_free(data);
    return image;
}

bool WritePng(const Image& image, const std::string& path) {
    // The encoder reads width * height * 4 bytes unchecked, so a shorter vector would be read past
    // its end.
    if (image.IsEmpty() || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) {
        Log::Error("image '{}': nothing to write ({}x{}, {} bytes)", path, image.width, image.height,
                   image.pixels.size());
        return false;
    }
    // Encoded in memory and written here, because stb's own file writer ignores write errors
    // (a full disk would pass for success).
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        Log::Error("image '{}': cannot encode PNG", path);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Log::Error("image '{}': cannot write: {}", path, std::strerror(errno));
        return false;
    }
    int error = 0;
    // Flushing here brings out write errors that buffering would hide, while errno still describes
    // them.
    if (std::fwrite(png.data(), 1, png.size(), file) != png.size() || std::fflush(file) != 0) error = errno;
    // Closing can fail as well, but the earlier error is kept because it is nearer the cause.
    if (std::fclose(file) != 0 && !error) error = errno;
    if (error) {
        Log::Error("image '{}': cannot write: {}", path, std::strerror(error));
        return false;
    }
    return true;
}

}  // namespace engine::gl
