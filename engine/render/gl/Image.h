#pragma once
// RGBA8 pixels on the CPU, rows top-down as in an image file, with PNG input and output.
#include <cstdint>
#include <glm/vec4.hpp>
#include <glm/gtc/type_precision.hpp>
#include <string>
#include <vector>

namespace engine::gl {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, top row first

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // `y` counts from the top row. Out of range: transparent black.
    glm::u8vec4 Pixel(int x, int y) const;
    void FlipRows();
};

// PNG, JPEG, BMP, TGA... as RGBA8; an empty image, logged with the path, on failure.
Image LoadImageFile(const std::string& path);
bool WritePng(const Image& image, const std::string& path);

}  // namespace engine::gl
