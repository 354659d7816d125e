#pragma once
// A shader by name and the values of its properties, as a Unity material. Made in code
// (a copy of another with Material(const Material&), as `new Material(mat)`) or loaded from
// Resources/Materials/*.json:
//
//   {"type": "Material", "shader": "Lit", "renderQueue": -1,
//    "colors": {"_Color": "#FF8040"}, "floats": {"_FillRate": 0.5},
//    "textures": {"_MainTex": {"texture": "Textures/Face", "scale": [1, 1], "offset": [0, 0]}}}
//
// A new material, or one given another shader, starts with the shader's declared properties at
// their defaults (values it already has stay). An unknown shader name is logged and "Lit" is
// used. Textures are named by resource path (Texture::FindByPath) or set from code. A material
// made by code must outlive the renderers using it: they hold it weakly.
#include <string>
#include <string_view>

#include "engine/core/MathTypes.h"
#include "engine/render/AssetRef.h"
#include "engine/render/NamedValues.h"
#include "engine/render/Texture.h"
#include "engine/serial/Asset.h"

namespace engine {

struct ShaderInfo;

struct MaterialTexture {
    AssetRef<Texture> texture;
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};

    void Serialize(Archive& archive);
};

class Material final : public Asset {
public:
    Material();  // "Lit"
    explicit Material(std::string_view shaderName);
    explicit Material(const Material& source);
    Material& operator=(const Material&) = delete;

    const std::string& shaderName() const { return _shaderName; }
    const ShaderInfo& shader() const { return *_shader; }
    void SetShader(std::string_view shaderName);

    // The material's own queue, or the shader's while it has none (-1).
    int renderQueue() const;
    void SetRenderQueue(int queue) { _renderQueue = queue; }
    // Drawn after the opaque queues, back to front.
    bool isTransparent() const;

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color color) { SetColor("_Color", color); }
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }

    bool HasProperty(std::string_view name) const;
    // Unknown names read 0, transparent black or null.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, Color color);
    Texture* GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* texture);
    void SetTexture(std::string_view name, std::string resourcePath);
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vector2 scale);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vector2 offset);

    const NamedValues<float>& floats() const { return _floats; }
    const NamedValues<Color>& colors() const { return _colors; }
    const NamedValues<MaterialTexture>& textures() const { return _textures; }

    SERIALIZE_FIELDS(Material, Asset);
    void OnLoaded() override;

private:
    friend class Renderer;
    void AddShaderDefaults();

    std::string _shaderName;
    const ShaderInfo* _shader = nullptr;
    int _renderQueue = -1;
    NamedValues<float> _floats;
    NamedValues<Color> _colors;
    NamedValues<MaterialTexture> _textures;
    bool _instance = false;  // a renderer's own copy (Renderer::material())
};

}  // namespace engine
