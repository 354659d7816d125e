/*
 * Stores property values by name in three tables, for floats, colours and textures, next to a
 * resolved shader pointer. SetShader() is where the pointer changes: it looks the name up, falls
 * back to Lit and fills in missing defaults, so _shader is never null once a constructor is done.
 * Loading runs in two steps: SerializeFields() reads the name and the tables, then OnLoaded()
 * resolves the shader.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

REGISTER_ASSET(Material);

void MaterialTexture::Serialize(Archive& archive) {
    archive.Field("texture", texture);
    archive.Field("scale", scale);
    archive.Field("offset", offset);
}

Material::Material() : Material("Lit") {}

Material::Material(std::string_view shaderName) { SetShader(shaderName); }

// The Asset base starts fresh instead of being copied, and _instance keeps its default of false,
// so a copy of a renderer's own material is not itself marked as one. Values are copied as they
// are, with no new shader lookup.
Material::Material(const Material& source)
    : Asset(),
      _shaderName(source._shaderName),
      _shader(source._shader),
      _renderQueue(source._renderQueue),
      _floats(source._floats),
      _colors(source._colors),
      _textures(source._textures) {}

void Material::SetShader(std::string_view shaderName) {
    _shader = ShaderLibrary::Find(shaderName);
    if (!_shader) {
        if (resourcePath().empty()) Log::Error("material made in code: unknown shader '{}'; using Lit", shaderName);
        else Log::Error("material '{}': unknown shader '{}'; using Lit", resourcePath(), shaderName);
        _shader = &ShaderLibrary::Lit();
    }
    // Set only after the lookup and the log, since OnLoaded() passes a view of _shaderName itself.
    // After a fallback this holds the name of Lit, not the unknown one.
    _shaderName = _shader->name;
    AddShaderDefaults();
}

void Material::AddShaderDefaults() {
    for (const ShaderProperty& p : _shader->properties) {
        switch (p.type) {
            case ShaderPropertyType::Float:
                if (!_floats.Find(p.name)) _floats[p.name] = p.value;
                break;
            case ShaderPropertyType::Color:
                if (!_colors.Find(p.name)) _colors[p.name] = p.color;
                break;
            case ShaderPropertyType::Texture:
                // Indexing alone creates the entry, with no texture, scale (1, 1) and offset (0,
                // 0).
                if (!_textures.Find(p.name)) _textures[p.name];
                break;
        }
    }
}

// Any negative value defers to the shader; 0 counts as a queue of the material's own.
int Material::renderQueue() const { return _renderQueue >= 0 ? _renderQueue : _shader->renderQueue; }

bool Material::isTransparent() const { return renderQueue() > RenderQueue::LAST_OPAQUE; }

// Looks at the stored values, not the shader's declarations, so a name set from code counts too.
bool Material::HasProperty(std::string_view name) const {
    return _floats.Find(name) || _colors.Find(name) || _textures.Find(name);
}

float Material::GetFloat(std::string_view name) const {
    const float* value = _floats.Find(name);
    return value ? *value : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) { _floats[name] = value; }

Color Material::GetColor(std::string_view name) const {
    const Color* value = _colors.Find(name);
    return value ? *value : Color{0, 0, 0, 0};
}

void Material::SetColor(std::string_view name, Color color) { _colors[name] = color; }

Texture* Material::GetTexture(std::string_view name) const {
    const MaterialTexture* t = _textures.Find(name);
    return t ? t->texture.Get() : nullptr;
}

// Creates the entry if the name is new; an existing one keeps its scale and offset.
void Material::SetTexture(std::string_view name, Texture* texture) { _textures[name].texture = texture; }

void Material::SetTexture(std::string_view name, std::string resourcePath) {
    _textures[name].texture = AssetRef<Texture>(std::move(resourcePath));
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    const MaterialTexture* t = _textures.Find(name);
    return t ? t->scale : Vector2(1, 1);
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) { _textures[name].scale = scale; }

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const MaterialTexture* t = _textures.Find(name);
    return t ? t->offset : Vector2(0, 0);
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) { _textures[name].offset = offset; }

// While reading, only the name changes: _shader still points to the previous shader until
// OnLoaded() runs.
void Material::SerializeFields(Archive& archive) {
    std::string shaderName = _shaderName;
    archive.Field("shader", shaderName);
    if (archive.IsReading()) _shaderName = shaderName;
    archive.Field("renderQueue", _renderQueue);
    archive.Field("colors", _colors);
    archive.Field("floats", _floats);
    archive.Field("textures", _textures);
}

// The shader is resolved once the file is read, so its error names the file and the file's
// own values win over the shader's defaults.
void Material::OnLoaded() { SetShader(_shaderName); }

}  // namespace engine
