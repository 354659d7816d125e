#pragma once
// A linked GLSL program built from vertex and fragment sources written without a #version
// line: the dialect's prefix is put in front, so one source serves desktop GL 3.3 and GLES 3.0.
// A shader that fails to compile or link is logged with its name and the driver's message and
// stays invalid: Use() then binds nothing and Mesh::Draw skips the draw.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::gl {

enum class ShaderDialect {
    Desktop,  // #version 330 core
    Gles,     // #version 300 es, with default precisions
};

// The current context's: GLES for an OpenGL ES context, desktop GL otherwise.
ShaderDialect DefaultShaderDialect();
std::string_view ShaderVersionPrefix(ShaderDialect dialect);

class Shader {
public:
    Shader() = default;
    Shader(std::string name, std::string_view vertexSource, std::string_view fragmentSource,
           ShaderDialect dialect = DefaultShaderDialect());
    ~Shader();
    Shader(Shader&& other) noexcept;
    Shader& operator=(Shader&& other) noexcept;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    bool IsValid() const { return _program != 0; }
    const std::string& name() const { return _name; }
    unsigned program() const { return _program; }

    // Makes this the current program; false (and nothing bound) for an invalid shader.
    bool Use() const;

    // Cached; -1 for a uniform the program does not have (setting it is then a no-op).
    int UniformLocation(std::string_view uniform) const;

    // Each binds the program first, so uniforms can be set before Use().
    void Set(std::string_view uniform, int value) const;
    void Set(std::string_view uniform, float value) const;
    void Set(std::string_view uniform, const glm::vec2& value) const;
    void Set(std::string_view uniform, const glm::vec3& value) const;
    void Set(std::string_view uniform, const glm::vec4& value) const;
    void Set(std::string_view uniform, const glm::mat4& value) const;
    // A `uniform mat4 name[N]` array (bone matrices), from element 0.
    void Set(std::string_view uniform, std::span<const glm::mat4> values) const;

private:
    void Release();

    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::string _name;
    unsigned _program = 0;
    mutable std::unordered_map<std::string, int, StringHash, std::equal_to<>> _locations;
};

}  // namespace engine::gl
