#pragma once
// Shared setup of the GL tests: one headless context per test suite, a colour shader and a
// texture shader, and a camera looking down +Z as the renderer's conventions define it.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/platform/SdlPlatform.h"
#include "engine/render/CameraMath.h"
#include "engine/render/gl/Conventions.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/Image.h"

namespace gltest {

constexpr int WINDOW_SIZE = 64;

// Vertex colour times uColor.
inline constexpr const char* COLOR_VERTEX = R"(
in vec3 aPosition;
in vec4 aColor;
uniform mat4 uMvp;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uMvp * vec4(aPosition, 1.0);
})";
inline constexpr const char* COLOR_FRAGMENT = R"(
in vec4 vColor;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = vColor * uColor; })";

// uTexture's texel; a single-channel texture shows as grey.
inline constexpr const char* TEXTURE_VERTEX = R"(
in vec3 aPosition;
in vec2 aUv;
uniform mat4 uMvp;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uMvp * vec4(aPosition, 1.0);
})";
inline constexpr const char* TEXTURE_FRAGMENT = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform int uSingleChannel;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = uSingleChannel == 1 ? vec4(texel.rrr, 1.0) : texel;
})";

class GlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform = std::make_unique<engine::SdlPlatform>();
        engine::WindowConfig config;
        config.width = WINDOW_SIZE;
        config.height = WINDOW_SIZE;
        config.title = "gl test";
        config.headless = true;
        platform->Open(config);
    }
    static void TearDownTestSuite() { platform.reset(); }
    void SetUp() override {
        ASSERT_TRUE(platform && platform->IsOpen()) << "no headless GL context";
        engine::gl::ApplyDefaultRenderState();
    }
    void TearDown() override { EXPECT_TRUE(engine::gl::CheckGlError("test")); }

    static inline std::unique_ptr<engine::SdlPlatform> platform;
};

// Projection times view of a camera at `eye` looking at `target`, Y up, 60 degrees, square
// aspect: the matrices a camera component renders with.
inline glm::mat4 CameraLookingAt(glm::vec3 eye, glm::vec3 target = glm::vec3(0.0f)) {
    engine::CameraParams camera;
    camera.position = eye;
    camera.rotation = glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0));
    camera.nearClip = 0.1f;
    camera.farClip = 100.0f;
    camera.aspect = 1.0f;
    return engine::ProjectionMatrix(camera) * engine::ViewMatrix(camera);
}

// Maps layout pixels (origin bottom left) straight onto a target of the given size.
inline glm::mat4 PixelSpace(float width, float height) {
    return glm::orthoLH_NO(0.0f, width, 0.0f, height, -1.0f, 1.0f);
}

inline void Clear(glm::vec4 color) {
    glClearColor(color.x, color.y, color.z, color.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Pixel (x, y counted from the top row) equals `expected` within one step of rounding.
inline ::testing::AssertionResult PixelIs(const engine::gl::Image& image, int x, int y, glm::u8vec4 expected) {
    glm::u8vec4 got = image.Pixel(x, y);
    for (int c = 0; c < 4; ++c) {
        if (std::abs(int(got[c]) - int(expected[c])) > 1)
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(got.x) << ", "
                                                 << int(got.y) << ", " << int(got.z) << ", " << int(got.w)
                                                 << "), expected (" << int(expected.x) << ", " << int(expected.y)
                                                 << ", " << int(expected.z) << ", " << int(expected.w) << ")";
    }
    return ::testing::AssertionSuccess();
}

inline constexpr glm::u8vec4 RED{255, 0, 0, 255};
inline constexpr glm::u8vec4 GREEN{0, 255, 0, 255};
inline constexpr glm::u8vec4 BLUE{0, 0, 255, 255};
inline constexpr glm::u8vec4 WHITE{255, 255, 255, 255};
inline constexpr glm::u8vec4 BLACK{0, 0, 0, 255};

}  // namespace gltest
