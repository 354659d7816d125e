#pragma once
// Base of the textures a material samples: Texture2D (pixels from a PNG or made in code) and
// RenderTexture (what a camera drew). Sampling settings use Unity's names and values.
#include <string_view>

#include "engine/serial/Asset.h"

namespace engine {

namespace gl {
class Texture;
}

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };

class Texture : public Asset {
public:
    virtual int width() const = 0;
    virtual int height() const = 0;

    FilterMode filterMode() const { return _filterMode; }
    void SetFilterMode(FilterMode mode);
    TextureWrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(TextureWrapMode mode);

    // The GL texture to sample, made or brought up to date now. Null without a current
    // context, or when there is nothing to sample.
    virtual const gl::Texture* GpuTexture() = 0;

    // A texture by resource path: "Textures/Mask" is Resources/Textures/Mask.png when that file
    // exists (loaded once and kept in Resources), else an asset under that path: a texture the
    // game registered with Resources::Add or a RenderTexture asset file. Null, logged, if none.
    static Texture* FindByPath(std::string_view path);

protected:
    // Applies filter and wrap to the bound GL texture `id` when they changed since the last
    // call or when the texture is new; whether it did.
    bool ApplySampler(unsigned id, bool newTexture);

private:
    FilterMode _filterMode = FilterMode::Bilinear;
    TextureWrapMode _wrapMode = TextureWrapMode::Repeat;
    bool _samplerChanged = true;
};

}  // namespace engine
