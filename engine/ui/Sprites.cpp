/*
 * Maps sprite names to PNG paths and reads image sizes, remembering each result for the life of
 * the process.
 */
#include "engine/ui/Sprites.h"

#include <stb_image.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/serial/Resources.h"

namespace engine {

std::string Sprites::FilePath(std::string_view sprite) { return Resources::FilePath(sprite, ".png"); }

std::optional<glm::ivec2> Sprites::Size(std::string_view sprite) {
    // By file, so a changed Resources root reads the new files.
    static std::map<std::string, std::optional<glm::ivec2>, std::less<>> sizes;
    std::string file = FilePath(sprite);
    // A failed read is stored as nullopt and found here too, so an image added later at the same
    // path is not picked up until a restart.
    if (auto it = sizes.find(file); it != sizes.end()) return it->second;
    int width = 0, height = 0, channels = 0;
    std::optional<glm::ivec2> size;
    if (stbi_info(file.c_str(), &width, &height, &channels)) size = glm::ivec2(width, height);
    else Log::Error("sprite '{}': cannot read {} ({})", sprite, file, stbi_failure_reason());
    sizes.emplace(std::move(file), size);
    return size;
}

}  // namespace engine
