#include "engine/render/gl/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::gl {

glm::u8vec4 Image::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::FlipRows() {
    size_t stride = size_t(width) * 4;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels.data() + size_t(top) * stride;
        std::swap_ranges(a, a + stride, pixels.data() + size_t(bottom) * stride);
    }
}

Image LoadImageFile(const std::string& path) {
    int width = 0, height = 0, channels = 0;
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
    if (image.IsEmpty() || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) {
        Log::Error("image '{}': nothing to write ({}x{}, {} bytes)", path, image.width, image.height,
                   image.pixels.size());
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        Log::Error("image '{}': cannot write PNG", path);
        return false;
    }
    return true;
}

}  // namespace engine::gl
