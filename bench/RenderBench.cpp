// The GL layer's per-frame costs: draw submission, text layout, and mesh building/upload.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/platform/SdlPlatform.h"
#include "engine/render/CameraMath.h"
#include "engine/render/gl/Conventions.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/Primitives.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Shader.h"

using namespace engine;
using namespace engine::gl;

namespace {
constexpr const char* VERTEX = R"(
in vec3 aPosition;
in vec3 aNormal;
uniform mat4 uMvp;
out vec3 vNormal;
void main() {
    vNormal = aNormal;
    gl_Position = uMvp * vec4(aPosition, 1.0);
})";
// The light factor runs from 0.5 for faces turned away to just under 1 for those facing the light.
// The normal arrives untransformed, which holds only while the shapes are moved but not rotated.
constexpr const char* FRAGMENT = R"(
in vec3 vNormal;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor * (0.5 + 0.5 * max(dot(normalize(vNormal), vec3(0.3, 0.8, -0.5)), 0.0)); })";

// One headless context for the whole run.
bool HaveContext() {
    // The static is initialised on the first call and kept, so later benchmarks share the context,
    // and a failed open is reported each time instead of being retried. The window can be tiny
    // because the draws go to a RenderTarget.
    static std::unique_ptr<SdlPlatform> platform = [] {
        auto p = std::make_unique<SdlPlatform>();
        WindowConfig config;
        config.width = config.height = 64;
        config.headless = true;
        p->Open(config);
        return p;
    }();
    return platform->IsOpen();
}

// Loads the font once at size 32 and lends out the pointer; the static keeps ownership. Returns
// null if loading failed, which callers must check.
const FontAtlas* Font() {
    static std::unique_ptr<FontAtlas> atlas = [] {
        auto a = std::make_unique<FontAtlas>();
        a->Load(FontAtlas::FindFont(), 32);
        return a;
    }();
    return atlas->IsLoaded() ? atlas.get() : nullptr;
}

// A crowd of flat-shaded shapes, each with its own transform and colour uniforms, into a
// phone-sized target: the submission cost of a busy frame (llvmpipe also rasterises, so the
// figure is an upper bound of what a GPU would cost).
void BM_DrawPrimitives(benchmark::State& state) {
    if (!HaveContext()) return state.SkipWithError("no headless GL context");
    const int count = int(state.range(0));
    // The target, shader and meshes use GL, so they are created only after the context check has
    // passed.
    RenderTarget target(270, 480);
    Shader shader("bench", VERTEX, FRAGMENT);
    Mesh meshes[] = {CreateCube(), CreateSphere(), CreateCapsule()};
    for (Mesh& m : meshes) m.Upload();
    CameraParams camera;
    camera.position = {0, 8, -12};
    // Looks from the camera towards the origin. The direction is normalised because quatLookAtLH
    // expects a unit vector.
    camera.rotation = glm::quatLookAtLH(glm::normalize(-camera.position), glm::vec3(0, 1, 0));
    camera.screenSize = {270, 480};
    glm::mat4 viewProjection = ProjectionMatrix(camera) * ViewMatrix(camera);
    target.Bind();
    ApplyDefaultRenderState();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int i = 0; i < count; ++i) {
            // Lays the shapes out in rows of 20: shape 45 is in column 5 of row 2, which gives x
            // -5 and z -3. With 500 shapes the 25 rows run from z -5 to 19.
            glm::vec3 position(float(i % 20) - 10.0f, 0.0f, float(i / 20) - 5.0f);
            shader.Set("uMvp", viewProjection * glm::translate(glm::mat4(1.0f), position));
            // Colour and mesh both follow i % 3, so neighbouring draws always switch mesh and
            // nothing can be gained from repeated ones.
            shader.Set("uColor", glm::vec4(float(i % 3) * 0.5f, 0.6f, 0.8f, 1.0f));
            meshes[i % 3].DrawAll(shader);
        }
        // Waits until the GL work is complete, so that each iteration pays for its own rasterising
        // instead of leaving it queued for a later one.
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DrawPrimitives)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// A UI paragraph wrapped to a phone's width, as a label relayouts when its text changes.
void BM_LayoutParagraph(benchmark::State& state) {
    const FontAtlas* font = Font();
    if (!font) return state.SkipWithError("no font");
    const std::string text =
        "Sweep the scanner over the crowd to see who is human inside. Aliens glow green: zap "
        "them with the ray gun, but never hit a human or the level is lost. Tap to continue.";
    // The text and width never change, so the last layout's quad count holds for every iteration,
    // and multiplying it by the iterations gives the total for a per-glyph rate.
    size_t glyphs = 0;
    for (auto _ : state) {
        TextLayout layout = font->LayoutText(text, 28, 480, TextAlign::Center);
        glyphs = layout.quads.size();
        benchmark::DoNotOptimize(layout);
    }
    state.SetItemsProcessed(int64_t(state.iterations() * glyphs));
}
BENCHMARK(BM_LayoutParagraph);

// The mesh is built anew and goes out of scope in every iteration, so its clean-up is timed along
// with the build and the upload.
void BM_BuildAndUploadSphere(benchmark::State& state) {
    if (!HaveContext()) return state.SkipWithError("no headless GL context");
    for (auto _ : state) {
        Mesh sphere = CreateSphere();
        sphere.Upload();
        benchmark::DoNotOptimize(sphere.TriangleCount());
    }
}
BENCHMARK(BM_BuildAndUploadSphere)->Unit(benchmark::kMicrosecond);

// The font is looked up once, outside the timing, while each iteration loads it into a fresh atlas
// at size 32 or 64. Only a font is required here; no GL context is requested.
void BM_BakeFontAtlas(benchmark::State& state) {
    std::string path = FontAtlas::FindFont();
    if (path.empty()) return state.SkipWithError("no font");
    for (auto _ : state) {
        FontAtlas atlas;
        atlas.Load(path, float(state.range(0)));
        benchmark::DoNotOptimize(atlas.bitmapWidth());
    }
}
BENCHMARK(BM_BakeFontAtlas)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);
}  // namespace
