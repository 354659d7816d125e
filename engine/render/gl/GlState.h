#pragma once
// What is bound and enabled in the current context, so that nothing is set twice in a row.
// Every bind and switch of the GL layer and the renderers goes through here; code that calls
// GL around it (tests, another library) calls Invalidate() before handing back, and the
// renderers invalidate at the start of each frame. Deleting a bound object forgets it, since
// GL reuses the name.
namespace engine::gl::state {

enum class Blend { Off, Alpha, Additive };

// Everything unknown: the next call of each setter reaches GL.
void Invalidate();

void UseProgram(unsigned program);
void BindVertexArray(unsigned vertexArray);
// A 2D texture on `unit` (makes that unit the active one when it binds).
void BindTexture(int unit, unsigned texture);
// A 2D texture bound to be made or changed (storage, texels, sampling), on a unit of its own
// so that no texture bound for drawing is replaced.
void BindForEdit(unsigned texture);

// Alpha: colour blended by source alpha, alpha accumulating as coverage (a blended render
// texture keeps a usable alpha). Additive: colour added by source alpha, alpha kept.
void SetBlend(Blend blend);
void SetDepthTest(bool on);
void SetDepthWrite(bool on);
void SetCullFace(bool on);
void SetScissorTest(bool on);

void ProgramDeleted(unsigned program);
void VertexArrayDeleted(unsigned vertexArray);
void TextureDeleted(unsigned texture);

}  // namespace engine::gl::state
