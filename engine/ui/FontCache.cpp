#include "engine/ui/FontCache.h"

#include <map>
#include <memory>
#include <string>

#include "engine/render/gl/FontAtlas.h"
#include "engine/serial/Resources.h"

namespace engine {

const gl::FontAtlas* FontCache::Get(std::string_view font) {
    // Failed loads stay in the map as null, so each is reported once.
    static std::map<std::string, std::unique_ptr<gl::FontAtlas>, std::less<>> atlases;
    static const std::string defaultFile = gl::FontAtlas::FindFont();  // searched (and reported) once
    std::string file = font.empty() ? defaultFile : Resources::FilePath(font, ".ttf");
    if (auto it = atlases.find(file); it != atlases.end()) return it->second.get();
    auto atlas = std::make_unique<gl::FontAtlas>();
    if (file.empty() || !atlas->Load(file, BAKE_SIZE)) atlas.reset();
    return atlases.emplace(std::move(file), std::move(atlas)).first->second.get();
}

}  // namespace engine
