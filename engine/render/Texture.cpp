/*
 * Holds a texture's filter and wrap settings and sends them to GL late: the setters only mark a
 * change, and ApplySampler issues the calls once a change is marked or the texture is new. Path
 * lookup tries a PNG file first and falls back to an asset, keeping each PNG it loads in a map
 * shared by all lookups.
 */
#include "engine/render/Texture.h"

#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlState.h"
#include "engine/render/gl/Image.h"
#include "engine/serial/Resources.h"

namespace engine {
namespace {
// PNG textures already handed to Resources, so the file is read once per Resources lifetime.
std::map<std::string, Ref<Texture2D>, std::less<>>& PngTextures() {
    // Never deleted, so no Ref in the map is released during static destruction at exit.
    static auto* loaded = new std::map<std::string, Ref<Texture2D>, std::less<>>;
    return *loaded;
}
}  // namespace

void Texture::SetFilterMode(FilterMode mode) {
    // Or-ed in, so a change still waiting for ApplySampler survives a later call that sets the
    // same mode.
    _samplerChanged |= mode != _filterMode;
    _filterMode = mode;
}

void Texture::SetWrapMode(TextureWrapMode mode) {
    _samplerChanged |= mode != _wrapMode;
    _wrapMode = mode;
}

Texture* Texture::FindByPath(std::string_view path) {
    if (Resources::Exists(path, ".png")) {
        auto& loaded = PngTextures();
        // An entry whose Ref has become null counts as not loaded: the file is read again and the
        // entry overwritten below.
        if (auto it = loaded.find(path); it != loaded.end() && it->second) return it->second.Get();
        gl::Image image = gl::LoadImageFile(Resources::FilePath(path, ".png"));
        if (image.IsEmpty()) return nullptr;  // LoadImageFile logged it
        auto texture = std::make_unique<Texture2D>(std::move(image));
        auto* added = static_cast<Texture2D*>(Resources::Add(std::string(path), std::move(texture)));
        loaded[std::string(path)] = added;
        return added;
    }
    return Resources::Load<Texture>(path);
}

bool Texture::ApplySampler(unsigned id, bool newTexture) {
    // A new GL texture needs the calls even with unchanged settings, since GL's default minifying
    // filter expects mipmaps.
    if (!_samplerChanged && !newTexture) return false;
    _samplerChanged = false;
    gl::state::BindForEdit(id);
    GLint magnify = _filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint minify = magnify;
    // The mip levels are built from the texels present now, so the pixels must be uploaded before
    // this call. Magnifying has no mipmap modes and stays linear.
    if (_filterMode == FilterMode::Trilinear) {
        glGenerateMipmap(GL_TEXTURE_2D);
        minify = GL_LINEAR_MIPMAP_LINEAR;
    }
    GLint wrap = _wrapMode == TextureWrapMode::Repeat ? GL_REPEAT
                 : _wrapMode == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                        : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return true;
}

}  // namespace engine
