/*
 * Remembers the last value given to GL for each binding and switch, and skips the GL call when a
 * setter asks for the same value again. One static cache serves the whole process rather than one
 * per context, so switching contexts calls for Invalidate() too. The delete hooks and Invalidate()
 * put entries back to unknown, which makes the next setter call reach GL.
 */
#include "engine/render/gl/GlState.h"

#include <array>

#include "engine/render/gl/Gl.h"

namespace engine::gl::state {
namespace {
// Zero cannot mean unknown, because binding 0 is a real request (unbind) that has to be told apart
// from it.
constexpr unsigned UNKNOWN = ~0u;
constexpr int UNITS = 8;  // texture units tracked; GLES 3.0 has at least 16 for fragments
constexpr int EDIT_UNIT = UNITS - 1;  // no shader samples from it

enum class Switch : unsigned char { Unknown, Off, On };

struct Cache {
    unsigned program = UNKNOWN;
    unsigned vertexArray = UNKNOWN;
    int activeUnit = -1;
    std::array<unsigned, UNITS> textures;
    // Holds a Blend value as an int; -1 matches none of them, so the first SetBlend reaches GL.
    int blend = -1;
    Switch depthTest = Switch::Unknown, depthWrite = Switch::Unknown, cullFace = Switch::Unknown,
           scissorTest = Switch::Unknown;

    Cache() { textures.fill(UNKNOWN); }
};

Cache& Current() {
    static Cache cache;
    return cache;
}

// True when `cached` already says `on`; records it otherwise.
bool Same(Switch& cached, bool on) {
    Switch wanted = on ? Switch::On : Switch::Off;
    if (cached == wanted) return true;
    cached = wanted;
    return false;
}

void Capability(GLenum capability, Switch& cached, bool on) {
    if (Same(cached, on)) return;
    on ? glEnable(capability) : glDisable(capability);
}
}  // namespace

void Invalidate() { Current() = Cache{}; }

void UseProgram(unsigned program) {
    if (Current().program == program) return;
    Current().program = program;
    glUseProgram(program);
}

void BindVertexArray(unsigned vertexArray) {
    if (Current().vertexArray == vertexArray) return;
    Current().vertexArray = vertexArray;
    glBindVertexArray(vertexArray);
}

void BindTexture(int unit, unsigned texture) {
    Cache& c = Current();
    // A unit outside the table has no entry to compare with, so its texture is bound on each call.
    bool tracked = unit >= 0 && unit < UNITS;
    if (tracked && c.textures[size_t(unit)] == texture) return;
    if (c.activeUnit != unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        c.activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    if (tracked) c.textures[size_t(unit)] = texture;
}

void BindForEdit(unsigned texture) { BindTexture(EDIT_UNIT, texture); }

void SetBlend(Blend blend) {
    Cache& c = Current();
    if (c.blend == int(blend)) return;
    c.blend = int(blend);
    switch (blend) {
        case Blend::Off: glDisable(GL_BLEND); return;
        case Blend::Alpha:
            glEnable(GL_BLEND);
            // Alpha uses GL_ONE for its source factor so that coverage adds up: 0.5 drawn over 0.5
            // gives 0.5 + 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            return;
        case Blend::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            return;
    }
}

void SetDepthTest(bool on) { Capability(GL_DEPTH_TEST, Current().depthTest, on); }

void SetDepthWrite(bool on) {
    if (!Same(Current().depthWrite, on)) glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void SetCullFace(bool on) { Capability(GL_CULL_FACE, Current().cullFace, on); }

void SetScissorTest(bool on) { Capability(GL_SCISSOR_TEST, Current().scissorTest, on); }

void ProgramDeleted(unsigned program) {
    // Call it when the program is deleted: a new one may get the same number, and a stale match
    // would skip its glUseProgram.
    if (Current().program == program) Current().program = UNKNOWN;
}

void VertexArrayDeleted(unsigned vertexArray) {
    if (Current().vertexArray == vertexArray) Current().vertexArray = UNKNOWN;
}

void TextureDeleted(unsigned texture) {
    // The same texture may be bound on several units, so the search does not stop at the first
    // match.
    for (unsigned& bound : Current().textures)
        if (bound == texture) bound = UNKNOWN;
}

}  // namespace engine::gl::state
