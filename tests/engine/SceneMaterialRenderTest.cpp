// Materials and the built-in shaders, asserted on the pixels they produce.
#include "SceneRenderTest.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/Image.h"

using namespace engine;
using namespace scenetest;

namespace {
// Adds a texture builder to the shared fixture; cameras, shapes, materials and frame reads come
// from SceneRenderTest. GTest builds a new fixture object for each test, so the engine and the
// materials it holds do not carry over from one test to the next.
class SceneRenderMaterials : public SceneRenderTest {
protected:
    // A texture of one colour per column (left to right) and row (bottom to top) cell.
    static std::unique_ptr<Texture2D> Grid(int columns, int rows, std::vector<Color> colors) {
        // `colors` is read at y * columns + x, so it needs at least columns * rows entries, bottom
        // row first. Grid(1, 2, {red, green}) puts red (index 0) in the lower row and green (index
        // 1) in the upper one.
        auto texture = std::make_unique<Texture2D>(columns, rows);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) texture->SetPixel(x, y, colors[size_t(y * columns + x)]);
        // Point filtering picks one cell, so a pixel near the edge between two cells still shows
        // one of their colours and not a blend.
        texture->SetFilterMode(FilterMode::Point);
        return texture;
    }
};
}  // namespace

// Builds each shader in 8 switch combinations and 2 dialects, so a combination that fails by
// itself is named in the trace.
TEST_F(SceneRenderMaterials, EveryBuiltInShaderCompilesAsDesktopGlAndAsGles) {
    for (const ShaderInfo& shader : ShaderLibrary::All())
        for (int bits = 0; bits < 8; ++bits)
            for (gl::ShaderDialect dialect : {gl::ShaderDialect::Desktop, gl::ShaderDialect::Gles}) {
                // The three low bits of the counter are the three switches: bits = 5 (binary 101)
                // turns on the first and third and leaves the second off.
                ShaderVariant variant{bool(bits & 1), bool(bits & 2), bool(bits & 4)};
                SCOPED_TRACE(testing::Message() << shader.name << (variant.skinned ? " skinned" : "")
                                                << (variant.white ? " white" : "")
                                                << (variant.vertexLight ? " vertex light" : "")
                                                << (dialect == gl::ShaderDialect::Gles ? " GLES" : " desktop"));
                // Opened anew for each combination and before the shader is built, so the first
                // line quoted on failure belongs to this combination.
                LogCapture log;
                ShaderLibrary::Sources sources = ShaderLibrary::SourcesOf(shader, variant);
                gl::Shader program(shader.name, sources.vertex, sources.fragment, dialect);
                EXPECT_TRUE(program.IsValid()) << (log.Lines().empty() ? "" : log.Lines()[0].text);
            }
}

TEST_F(SceneRenderMaterials, ColourAndAlphaChangesShowOnTheNextFrame) {
    MakeCamera();
    Material* m = MakeMaterial("Unlit", {1, 0, 0, 1});
    MakeShape("Cube", {0, 0, 0}, m);
    EXPECT_TRUE(PixelIs(Render(), MID, MID, RED));
    // The cube keeps pointing at the same material, so the edit has to reach the next frame
    // without the renderer being touched.
    m->SetColor({0, 1, 0, 1});
    EXPECT_TRUE(PixelIs(Render(), MID, MID, GREEN));
    m->SetShader("Transparent");
    m->SetColor({1, 0, 0, 0.5f});
    // Red gives 1 x 0.5 and the blue background keeps 1 x (1 - 0.5). Half of 255 is 127.5, hence
    // 128 and 127.
    EXPECT_TRUE(PixelIs(Render(), MID, MID, Rgba(128, 0, 127))) << "half red over the blue background";
}

TEST_F(SceneRenderMaterials, OwnMaterialCopiesLeaveTheSharedOneAlone) {
    Camera* camera = MakeCamera();
    Material* shared = MakeMaterial("Unlit", {1, 0, 0, 1});
    MeshRenderer* left = MakeShape("Cube", {-1, 0, 0}, shared);
    MeshRenderer* right = MakeShape("Cube", {1, 0, 0}, shared);
    // The first material() call gives this renderer a copy and puts it in place of the shared
    // material; the next call returns the same copy. So sharedMaterial() below yields `own` on the
    // left and still `shared` on the right.
    Material* own = left->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(left->material(), own) << "copied once";
    EXPECT_EQ(left->sharedMaterial(), own);
    EXPECT_EQ(right->sharedMaterial(), shared);
    own->SetColor({0, 1, 0, 1});
    gl::Image image = Render();
    glm::ivec2 l = PixelOf(camera, {-1, 0, 0}), r = PixelOf(camera, {1, 0, 0});
    EXPECT_TRUE(PixelIs(image, l.x, l.y, GREEN));
    EXPECT_TRUE(PixelIs(image, r.x, r.y, RED));
    EXPECT_EQ(shared->color(), (Color{1, 0, 0, 1}));
}

TEST_F(SceneRenderMaterials, TransparentDrawsBlendBackToFrontWhateverTheirOrder) {
    // Half-transparent red in front of half-transparent green, over blue: red over (green over
    // blue) = (0.5, 0.25, 0.25). The other order would give (0.25, 0.5, 0.25).
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near one made first" : "far one made first");
        // Each pass has an engine of its own, so that the first pass's camera and quads are not in
        // the second pass's picture.
        Engine fresh;
        MakeCamera();
        Material* red = MakeMaterial("Transparent", {1, 0, 0, 0.5f});
        Material* green = MakeMaterial("Transparent", {0, 1, 0, 0.5f});
        // The camera stands at z = -5, so this quad is 4 units away and the green one 6: red is
        // the nearer, whichever is created first.
        if (nearFirst) MakeShape("Quad", {0, 0, -1}, red, 0, 3);
        MakeShape("Quad", {0, 0, 1}, green, 0, 3);
        if (!nearFirst) MakeShape("Quad", {0, 0, -1}, red, 0, 3);
        EXPECT_TRUE(PixelIs(Render(), MID, MID, Rgba(128, 64, 64)));
    }
}

// Without the threshold the boundary lies at _Min + rate x (_Max - _Min) and the fill colour is
// below it. Rate 0.7 gives -0.5 + 0.7 x 1 = 0.2, taken as an object or a world coordinate
// according to _WorldSpace.
TEST_F(SceneRenderMaterials, FillBoundaryFollowsTheFillRate) {
    Camera* camera = MakeCamera();
    Material* fill = MakeMaterial("Fill", {1, 0, 0, 1});
    fill->SetColor("_EmptyColor", {0, 1, 0, 1});
    fill->SetFloat("_Min", -0.5f);
    fill->SetFloat("_Max", 0.5f);
    MeshRenderer* quad = MakeShape("Quad", {0, 0.5f, 0}, fill, 0, 2);  // object y -0.5..0.5 = world -0.5..1.5
    // Object y is (world y - 0.5) / 2, so the three points lie at -0.35, 0.1 and 0.4 on the quad.
    // A boundary of 0.2 in object space fills low and middle; in world space, where they lie at
    // -0.2, 0.7 and 1.3, it fills low alone.
    glm::ivec2 low = PixelOf(camera, {0, -0.2f, 0}), middle = PixelOf(camera, {0, 0.5f + 0.2f, 0}),
               high = PixelOf(camera, {0, 1.3f, 0});
    struct Case {
        float rate;
        bool worldSpace;
        glm::u8vec4 low, middle, high;
        // Axis 1 is y and axis 0 is x; rows that leave the last two members out get y and no
        // threshold. As a threshold, rate 0 leaves low (-0.35) empty and fills middle (0.1). On
        // axis 0 the points at x = 0 are filled at rate -0.1 and empty at 0.1.
        int axis = 1;
        bool threshold = false;
    };
    // In object space _Min..._Max covers the whole quad; in world space only its lower half. As
    // a threshold the rate is a coordinate, filled toward _Max; the three points share x = 0.
    const Case cases[] = {
        {0.0f, false, GREEN, GREEN, GREEN},         {0.4f, false, RED, GREEN, GREEN},
        {0.7f, false, RED, RED, GREEN},             {1.0f, false, RED, RED, RED},
        {0.7f, true, RED, GREEN, GREEN},            {1.5f, true, RED, RED, GREEN},
        {0.0f, false, GREEN, RED, RED, 1, true},    {-0.5f, false, RED, RED, RED, 1, true},
        {0.5f, false, GREEN, GREEN, GREEN, 1, true}, {-0.1f, false, RED, RED, RED, 0, true},
        {0.1f, false, GREEN, GREEN, GREEN, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fill rate " << c.rate << (c.worldSpace ? " in world" : " in object")
                                        << " axis " << c.axis << (c.threshold ? " as a threshold" : ""));
        // One material serves all the cases, so each case sets all four values; one left out would
        // carry over from the case before.
        fill->SetFloat("_FillRate", c.rate);
        fill->SetFloat("_WorldSpace", c.worldSpace ? 1.0f : 0.0f);
        fill->SetFloat("_Axis", float(c.axis));
        fill->SetFloat("_Threshold", c.threshold ? 1.0f : 0.0f);
        gl::Image image = Render();
        EXPECT_TRUE(PixelIs(image, low.x, low.y, c.low));
        EXPECT_TRUE(PixelIs(image, middle.x, middle.y, c.middle));
        EXPECT_TRUE(PixelIs(image, high.x, high.y, c.high));
    }
    EXPECT_NE(quad, nullptr);
}

TEST_F(SceneRenderMaterials, LitShadesEachFaceByTheDirectionalLightPlusAmbient) {
    // Looking down at a cube from the front: the light shines straight down, so the top face
    // gets ambient + light and the front face ambient only.
    Camera* camera = MakeCamera({0, 2.5f, -4});
    // Replaces the fixture's full white ambient, under which the light's own share could not be
    // told apart.
    RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({90, 0, 0});
    Light* light = sun->AddComponent<Light>();
    light->color = {1, 1, 1, 1};
    light->intensity = 0.5f;

    // Vertex colour x _Color x _MainTex: (1, 0.5, 1) x (0.5, 1, 1) x (1, 1, 0.5) = (0.5, 0.5, 0.5).
    auto mesh = Mesh::FromGlMesh(gl::CreateCube());
    mesh->colors.assign(mesh->vertices.size(), Color{1, 0.5f, 1, 1});
    // The mesh is moved into the resource store, which leaves `cube` as a plain pointer that does
    // not own it.
    Mesh* cube = static_cast<Mesh*>(Resources::Add("Meshes/TintedCube", std::move(mesh)));
    auto texture = Grid(1, 1, {{1, 1, 0.5f, 1}});
    Material* lit = MakeMaterial("Lit", {0.5f, 1, 1, 1});
    // The material gets a bare pointer, so `texture` has to stay in scope until the last render.
    lit->SetMainTexture(texture.get());
    MeshRenderer* r = MakeShape("Cube", {0, 0, 0}, lit);
    // MakeShape attached the built-in cube by name; the tinted mesh takes its place.
    r->GetComponent<MeshFilter>()->SetSharedMesh(cube);

    gl::Image image = Render();
    glm::ivec2 top = PixelOf(camera, {0, 0.5f, 0.1f}), front = PixelOf(camera, {0, 0, -0.5f});
    // The top faces the light squarely: 0.35 x 255 = 89.25, so 89. The front is at a right angle
    // to it and gets no direct light: 0.1 x 255 = 25.5, so 26.
    EXPECT_TRUE(PixelIs(image, top.x, top.y, Rgba(89, 89, 89))) << "0.5 x (0.2 + 0.5)";
    EXPECT_TRUE(PixelIs(image, front.x, front.y, Rgba(26, 26, 26))) << "0.5 x 0.2";

    light->SetEnabled(false);
    image = Render();
    EXPECT_TRUE(PixelIs(image, top.x, top.y, Rgba(26, 26, 26))) << "no light: ambient only";
}

TEST_F(SceneRenderMaterials, BeamScrollsItsTextureWithTimeAndAddsItsLight) {
    MakeCamera({0, 0, -5}, {0, 0, 0.5f, 1});
    // Lower half red, upper half green; wrapping, so the scroll brings the other half round.
    auto stripes = Grid(1, 2, {{1, 0, 0, 1}, {0, 1, 0, 1}});
    Material* beam = MakeMaterial("Beam", {1, 1, 1, 1});
    beam->SetMainTexture(stripes.get());
    beam->SetFloat("_Speed", 0.5f);
    MakeShape("Quad", {0, 0, 0}, beam, 0, 10);
    // Image rows count from the top, so the larger row number is the lower point on the quad.
    int below = MID + 8, above = MID - 8;
    // No engine frame has run, so the texture is still unscrolled. Render() draws without moving
    // time on; Frames() is what advances it.
    gl::Image image = Render();
    EXPECT_TRUE(PixelIs(image, MID, below, Rgba(255, 0, 128))) << "red added to the dark blue";
    EXPECT_TRUE(PixelIs(image, MID, above, Rgba(0, 255, 128)));
    Frames(60);  // one second: the texture moved half its height
    // The scroll is speed x time = 0.5 x 1, half the texture, which swaps the stripes. At another
    // time the checks below would mean nothing, so the test stops here if the clock is off.
    ASSERT_NEAR(Time::time(), 1.0f, 1e-3f);
    image = Render();
    EXPECT_TRUE(PixelIs(image, MID, below, Rgba(0, 255, 128)));
    EXPECT_TRUE(PixelIs(image, MID, above, Rgba(255, 0, 128)));
}

TEST_F(SceneRenderMaterials, InvisibleShellShowsWhatIsInsideAndHidesWhatIsBehind) {
    Camera* camera = MakeCamera();
    MakeShape("Cube", {0, 0, 0}, MakeMaterial("Unlit", {1, 0, 0, 1}), 0, 0.5f);                // the skeleton
    MakeShape("Sphere", {0, 0, 0}, MakeMaterial("Invisible", {1, 1, 1, 0}), 0, 2);             // the shell
    // The wall has to be drawn after the shell, since the shell can hide only what comes later;
    // the higher queue number sees to that. material() makes the renderer's own copy, and the
    // queue is set on that copy.
    MakeShape("Quad", {0, 0, 3}, MakeMaterial("Transparent", {1, 1, 1, 1}), 0, 10)->material()->SetRenderQueue(3100);
    gl::Image image = Render();
    // x = 0.6 is past the inner cube, which ends at 0.25, and still within the shell's outline.
    glm::ivec2 shell = PixelOf(camera, {0.6f, 0, 0});
    EXPECT_TRUE(PixelIs(image, MID, MID, RED)) << "inside shows through";
    EXPECT_TRUE(PixelIs(image, shell.x, shell.y, BLUE)) << "the shell draws nothing and hides the wall behind";
    EXPECT_TRUE(PixelIs(image, 1, 1, WHITE)) << "the wall beside the shell";
}

TEST_F(SceneRenderMaterials, UnknownShaderIsReportedAndDrawsLit) {
    MakeCamera();
    // The unknown name is reported while the material is being constructed, so the capture has to
    // be open before that.
    LogCapture log;
    Material* m = MakeMaterial("NoSuchShader", {1, 0, 0, 1});
    EXPECT_EQ(m->shaderName(), "Lit");
    EXPECT_TRUE(log.Contains("unknown shader 'NoSuchShader'"));
    // Half ambient tells the two shaders apart: Lit gives 0.5 x 255, about 128, where Unlit would
    // show the full 255.
    RenderSettings::SetAmbientLight({0.5f, 0.5f, 0.5f, 1});
    MakeShape("Cube", {0, 0, 0}, m);
    EXPECT_TRUE(PixelIs(Render(), MID, MID, Rgba(128, 0, 0))) << "shaded by the ambient light";
}

TEST_F(SceneRenderMaterials, MaterialFileWithAPngTextureByPathAndItsOffset) {
    // A Resources folder of its own: a material file naming a PNG of two columns.
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    fs::path root = fs::temp_directory_path() / ("scene_render_" + std::to_string(::getpid()));
    fs::create_directories(root / "Materials");
    fs::create_directories(root / "Textures");
    gl::Image png{2, 1, {255, 0, 0, 255, 0, 255, 0, 255}};
    ASSERT_TRUE(gl::WritePng(png, (root / "Textures" / "Halves.png").string()));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the load below reads it.
    std::ofstream(root / "Materials" / "Halves.json") << R"({"type": "Material", "shader": "Unlit",
        "textures": {"_MainTex": {"texture": "Textures/Halves", "offset": [0.5, 0]}}})";
    // Replaces the root set by the fixture's constructor, which sets it again for the next test.
    Resources::SetRoot(root.string());

    Camera* camera = MakeCamera();
    Material* halves = Resources::Load<Material>("Materials/Halves");
    ASSERT_NE(halves, nullptr);
    Texture* texture = halves->mainTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(Texture::FindByPath("Textures/Halves"), texture) << "loaded once";
    texture->SetFilterMode(FilterMode::Point);
    MakeShape("Quad", {0, 0, 0}, halves, 0, 2);
    glm::ivec2 left = PixelOf(camera, {-0.5f, 0, 0}), right = PixelOf(camera, {0.5f, 0, 0});
    gl::Image image = Render();
    // The quad spans x -1..1, so x = -0.5 samples u = 0.25; plus the offset 0.5 that is 0.75, the
    // green column. On the right, 0.75 + 0.5 = 1.25 wraps to 0.25, the red one.
    EXPECT_TRUE(PixelIs(image, left.x, left.y, GREEN)) << "shifted half a texture: the halves swap";
    EXPECT_TRUE(PixelIs(image, right.x, right.y, RED));
    halves->SetTextureOffset("_MainTex", {0, 0});
    image = Render();
    EXPECT_TRUE(PixelIs(image, left.x, left.y, RED));

    // `halves` and `texture` came from the store and must not be used after this.
    Resources::UnloadAll();
    fs::remove_all(root);
}
