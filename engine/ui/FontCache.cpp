#include "engine/ui/FontCache.h"

#include <map>
#include <memory>
#include <string>

#include "engine/render/gl/FontAtlas.h"
#include "engine/serial/Resources.h"

namespace engine {

const gl::FontAtlas* FontCache::Get(std::string_view font) {
    // By the name asked for, so a lookup builds no path; failed loads stay in the map as null,
    // so each is reported once.
    static std::map<std::string, std::unique_ptr<gl::FontAtlas>, std::less<>> atlases;
    if (auto it = atlases.find(font); it != atlases.end()) return it->second.get();
    std::string file = font.empty() ? gl::FontAtlas::FindFont() : Resources::FilePath(font, ".ttf");
    auto atlas = std::make_unique<gl::FontAtlas>();
    if (file.empty() || !atlas->Load(file, BAKE_SIZE)) atlas.reset();
    return atlases.emplace(std::string(font), std::move(atlas)).first->second.get();
}

}  // namespace engine
