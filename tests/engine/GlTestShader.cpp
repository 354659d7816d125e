// Shader compilation in both GLSL dialects, failure reporting and the uniform cache.
#include "GlTestContext.h"

#include "engine/core/Log.h"
#include "engine/render/gl/Primitives.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/Shader.h"

using namespace engine;
using namespace engine::gl;
using namespace gltest;

namespace {
class GlShader : public GlTest {};
}  // namespace

TEST_F(GlShader, OneSourceCompilesAsDesktopGlAndAsGles) {
    // GLSL wants the version line first, so the shader sources carry none and get the prefix of
    // their dialect.
    EXPECT_EQ(ShaderVersionPrefix(ShaderDialect::Desktop), "#version 330 core\n");
    EXPECT_TRUE(ShaderVersionPrefix(ShaderDialect::Gles).starts_with("#version 300 es\nprecision highp float;"));
    for (ShaderDialect dialect : {ShaderDialect::Desktop, ShaderDialect::Gles}) {
        // A fresh capture per pass keeps the printed line count to one dialect.
        LogCapture log;
        Shader shader("color", COLOR_VERTEX, COLOR_FRAGMENT, dialect);
        EXPECT_TRUE(shader.IsValid()) << log.Lines().size() << " log lines";
        Shader textured("textured", TEXTURE_VERTEX, TEXTURE_FRAGMENT, dialect);
        EXPECT_TRUE(textured.IsValid());
    }
}

TEST_F(GlShader, FailureIsLoggedWithNameAndDriverMessageAndDrawsNothing) {
    struct Case {
        const char* what;
        const char* vertex;
        const char* fragment;
        const char* message;
    };
    // This stage compiles on its own. The type of vColor is compared with the vertex output when
    // the two stages are linked, so the error appears there.
    const char* mismatchedFragment =
        "in vec3 vColor;\nout vec4 fragColor;\nvoid main() { fragColor = vec4(vColor, 1.0); }";
    // The first source lacks a semicolon and the second assigns an int to a vec4, so each case
    // stops at a different step, named by the expected message.
    const Case cases[] = {
        {"vertex syntax", "void main() { gl_Position = vec4(1.0) }", COLOR_FRAGMENT, "vertex stage does not compile"},
        {"fragment type", COLOR_VERTEX, "out vec4 fragColor;\nvoid main() { fragColor = 1; }",
         "fragment stage does not compile"},
        {"varying types differ", COLOR_VERTEX, mismatchedFragment, "does not link"},
    };
    RenderTarget target(8, 8);
    Mesh cube = CreateCube();
    ASSERT_TRUE(cube.Upload());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Shader broken("broken", c.vertex, c.fragment);
        EXPECT_FALSE(broken.IsValid());
        // Fatal on purpose: the next statement reads the first log line, which has to exist.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& line = log.Lines()[0].text;
        EXPECT_TRUE(line.starts_with("shader 'broken': ")) << line;
        EXPECT_NE(line.find(c.message), std::string::npos) << line;
        // The line must be longer than our own wording by more than 4 characters, which leaves
        // room for the driver's text. For "does not link" that is 17 + 13 + 4, so at least 35
        // characters.
        EXPECT_GT(line.size(), std::string_view("shader 'broken': ").size() + std::strlen(c.message) + 4)
            << "no driver message: " << line;

        ASSERT_TRUE(target.Bind());
        // The target is cleared to blue again for each case, so a pixel that is still blue shows
        // that this shader's draw left it alone.
        Clear({0, 0, 1, 1});
        EXPECT_FALSE(broken.Use());
        // Setting a uniform and drawing with an invalid shader must do nothing and leave no GL
        // error behind for TearDown to find.
        broken.Set("uMvp", glm::mat4(1.0f));
        cube.DrawAll(broken);
        EXPECT_TRUE(PixelIs(ReadPixels(target), 4, 4, BLUE));
        EXPECT_EQ(broken.UniformLocation("uMvp"), -1);
    }
}

TEST_F(GlShader, UniformLocationsAreCachedAndUnknownOnesIgnored) {
    Shader shader("color", COLOR_VERTEX, COLOR_FRAGMENT);
    ASSERT_TRUE(shader.IsValid());
    int location = shader.UniformLocation("uColor");
    EXPECT_GE(location, 0);
    // The temporary string lies at another address than the literal, so the lookup has to match by
    // text.
    EXPECT_EQ(shader.UniformLocation(std::string("uColor")), location);
    EXPECT_EQ(shader.UniformLocation("uNothing"), -1);
    shader.Set("uNothing", 1.0f);  // a no-op, not a GL error (checked in TearDown)
    shader.Set("uColor", glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
    // Reading the value back from the program proves that Set reached GL. A vec4 uniform returns
    // four floats, hence the array size.
    GLfloat value[4] = {};
    glGetUniformfv(shader.program(), location, value);
    EXPECT_FLOAT_EQ(value[1], 0.5f);
}
