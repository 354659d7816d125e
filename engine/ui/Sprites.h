#pragma once
// Sprites are image files under Resources named by path without the extension:
// "UI/Sprites/Play" is Resources/UI/Sprites/Play.png. Their size is read from the file header,
// without a GL context (SetNativeSize in headless runs).
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Sprites {
public:
    static std::string FilePath(std::string_view sprite);
    // Pixel size; nullopt, logged once per file, for a missing or unreadable image.
    static std::optional<glm::ivec2> Size(std::string_view sprite);
};

}  // namespace engine
