/*
 * Turns two GLSL sources into a linked program and sets its uniforms. The constructor prefixes and
 * compiles each stage, fixes the attribute slots, links, and keeps the program id only if all of
 * that succeeds; otherwise _program stays 0, which the other methods test. Each Set goes through
 * Use, then UniformLocation, whose cache fills on first lookup. Program binding goes through the
 * state functions rather than straight to GL, and deletions are reported there too.
 */
#include "engine/render/gl/Shader.h"

#include <glm/gtc/type_ptr.hpp>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlState.h"
#include "engine/render/gl/VertexAttributes.h"

namespace engine::gl {
namespace {
// GL's length counts the terminating null, so the loop below trims it along with trailing
// newlines.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(length > 0 ? length : 0), '\0');
    if (length > 0) {
        program ? glGetProgramInfoLog(object, length, nullptr, log.data())
                : glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log.empty() ? "no message from the driver" : log;
}

// 0 on failure, logged.
GLuint CompileStage(const std::string& name, GLenum stage, std::string_view prefix, std::string_view source) {
    // "#line 1" keeps the driver's line numbers those of the caller's source.
    std::string full = std::string(prefix) + "#line 1\n" + std::string(source);
    // GL takes an array of C strings; with null lengths it reads up to the terminator, so `full`
    // must outlive the glShaderSource call.
    const char* text = full.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    Log::Error("shader '{}': {} stage does not compile: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
               InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
}
}  // namespace

ShaderDialect DefaultShaderDialect() {
    const GLubyte* version = glGetString(GL_VERSION);
    // GLES contexts report versions such as "OpenGL ES 3.0", while desktop ones start with the
    // number. A null version, as without a current context, counts as desktop.
    bool es = version && std::strncmp(reinterpret_cast<const char*>(version), "OpenGL ES", 9) == 0;
    return es ? ShaderDialect::Gles : ShaderDialect::Desktop;
}

std::string_view ShaderVersionPrefix(ShaderDialect dialect) {
    switch (dialect) {
        case ShaderDialect::Desktop: return "#version 330 core\n";
        case ShaderDialect::Gles: return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    }
    return "";
}

Shader::Shader(std::string name, std::string_view vertexSource, std::string_view fragmentSource, ShaderDialect dialect)
    : _name(std::move(name)) {
    std::string_view prefix = ShaderVersionPrefix(dialect);
    GLuint vertex = CompileStage(_name, GL_VERTEX_SHADER, prefix, vertexSource);
    // Compiled even when the vertex stage failed, so one run logs the errors of both.
    GLuint fragment = CompileStage(_name, GL_FRAGMENT_SHADER, prefix, fragmentSource);
    if (vertex && fragment) {
        GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Attribute locations take effect at link time, so this has to come before glLinkProgram.
        // Names the shader does not declare are ignored.
        for (unsigned slot = 0; slot < ATTRIBUTE_COUNT; ++slot)
            glBindAttribLocation(program, slot, VERTEX_ATTRIBUTE_NAMES[slot]);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok == GL_TRUE) {
            _program = program;
        } else {
            Log::Error("shader '{}': does not link: {}", _name, InfoLog(program, true));
            glDeleteProgram(program);
        }
    }
    // Deleting attached stages only flags them; they go with the program.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
}

Shader::~Shader() { Release(); }

// The source's program becomes 0, so its UniformLocation returns -1 before it looks at the
// moved-from map.
Shader::Shader(Shader&& other) noexcept
    : _name(std::move(other._name)),
      _program(std::exchange(other._program, 0)),
      _locations(std::move(other._locations)) {}

Shader& Shader::operator=(Shader&& other) noexcept {
    if (this != &other) {
        Release();
        _name = std::move(other._name);
        _program = std::exchange(other._program, 0);
        _locations = std::move(other._locations);
    }
    return *this;
}

void Shader::Release() {
    if (_program) {
        glDeleteProgram(_program);
        // GL may give the same id to a later program, so the state code has to learn that this one
        // is gone.
        state::ProgramDeleted(_program);
    }
    _program = 0;
    // Locations belong to one linked program and mean nothing for another.
    _locations.clear();
}

bool Shader::Use() const {
    state::UseProgram(_program);
    return _program != 0;
}

// Misses are cached as well: a name the program lacks stores -1, so GL is asked once per name. The
// map's transparent hash lets the lookup use the string_view directly; a std::string is built only
// for a new name, which also gives GL the null terminator it needs.
int Shader::UniformLocation(std::string_view uniform) const {
    if (!_program) return -1;
    auto found = _locations.find(uniform);
    if (found != _locations.end()) return found->second;
    std::string key(uniform);
    int location = glGetUniformLocation(_program, key.c_str());
    _locations.emplace(std::move(key), location);
    return location;
}

void Shader::Set(std::string_view uniform, int value) const {
    // glUniform calls write to the current program, hence Use() first; GL silently ignores
    // location -1.
    if (Use()) glUniform1i(UniformLocation(uniform), value);
}

void Shader::Set(std::string_view uniform, float value) const {
    if (Use()) glUniform1f(UniformLocation(uniform), value);
}

void Shader::Set(std::string_view uniform, const glm::vec2& value) const {
    if (Use()) glUniform2fv(UniformLocation(uniform), 1, glm::value_ptr(value));
}

void Shader::Set(std::string_view uniform, const glm::vec3& value) const {
    if (Use()) glUniform3fv(UniformLocation(uniform), 1, glm::value_ptr(value));
}

void Shader::Set(std::string_view uniform, const glm::vec4& value) const {
    if (Use()) glUniform4fv(UniformLocation(uniform), 1, glm::value_ptr(value));
}

void Shader::Set(std::string_view uniform, const glm::mat4& value) const {
    // GL_FALSE means no transpose: glm already stores matrices by columns, as GL expects.
    if (Use()) glUniformMatrix4fv(UniformLocation(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

void Shader::Set(std::string_view uniform, std::span<const glm::mat4> values) const {
    // The empty check guards values[0]; the matrices are contiguous, so the first one's address
    // covers the whole array.
    if (Use() && !values.empty())
        glUniformMatrix4fv(UniformLocation(uniform), GLsizei(values.size()), GL_FALSE, glm::value_ptr(values[0]));
}

}  // namespace engine::gl
