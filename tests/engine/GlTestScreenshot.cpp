// Read-back of the window and of render targets, and the PNG round trip.
#include "GlTestContext.h"

#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Screenshot.h"

using namespace engine;
using namespace engine::gl;
using namespace gltest;

namespace {
// Both tests that write a PNG use the same path, so each test removes the file again and the next
// one starts without it.
class GlScreenshot : public GlTest {
protected:
    void TearDown() override {
        // The error_code overload keeps remove from throwing; a missing file is normal here, since
        // the test of failing writes leaves none.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        GlTest::TearDown();
    }
    // Clear colour, with the bottom-left quadrant in red.
    static void PaintBottomLeftQuadrant(int width, int height) {
        Clear({0, 0, 1, 1});
        // A clear obeys the scissor box, so the second one recolours just that box, whose origin
        // in GL is the lower left corner. The test is switched off again because it is context
        // state and would clip later clears too.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, width / 2, height / 2);
        Clear({1, 0, 0, 1});
        glDisable(GL_SCISSOR_TEST);
    }
    // The process id keeps test processes running side by side from overwriting each other's file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("gl_screenshot_" + std::to_string(::getpid()) + ".png")).string();
};
}  // namespace

TEST_F(GlScreenshot, WindowReadBackIsTopDownAndSurvivesAPngRoundTrip) {
    RenderTarget::BindDefault(WINDOW_SIZE, WINDOW_SIZE);
    PaintBottomLeftQuadrant(WINDOW_SIZE, WINDOW_SIZE);
    Image image = ReadPixels(WINDOW_SIZE, WINDOW_SIZE);
    ASSERT_EQ(image.width, WINDOW_SIZE);
    EXPECT_TRUE(PixelIs(image, 0, WINDOW_SIZE - 1, RED));  // last row = bottom of the screen
    EXPECT_TRUE(PixelIs(image, 0, 0, BLUE));
    EXPECT_TRUE(PixelIs(image, WINDOW_SIZE - 1, WINDOW_SIZE - 1, BLUE));

    // Nothing is drawn since the read-back above, so the file must hold the same pixels; PNG is
    // lossless, which allows an exact comparison.
    ASSERT_TRUE(SaveScreenshot(path, WINDOW_SIZE, WINDOW_SIZE));
    Image loaded = LoadImageFile(path);
    EXPECT_EQ(loaded.width, image.width);
    EXPECT_EQ(loaded.height, image.height);
    EXPECT_EQ(loaded.pixels, image.pixels);
}

TEST_F(GlScreenshot, RenderTargetReadBackMatchesItsPng) {
    RenderTarget target(20, 10);
    ASSERT_TRUE(target.Bind());
    PaintBottomLeftQuadrant(20, 10);
    ASSERT_TRUE(SaveScreenshot(path, target));
    Image loaded = LoadImageFile(path);
    ASSERT_EQ(loaded.width, 20);
    ASSERT_EQ(loaded.height, 10);
    // The red box is 10 by 5 pixels, which after the flip to top-down order is columns 0 to 9 of
    // rows 5 to 9.
    EXPECT_TRUE(PixelIs(loaded, 0, 9, RED));
    EXPECT_TRUE(PixelIs(loaded, 19, 0, BLUE));
    EXPECT_EQ(loaded.pixels, ReadPixels(target).pixels);
}

TEST_F(GlScreenshot, FileErrorsAreLoggedAndAnsweredWithNothing) {
    LogCapture log;
    EXPECT_TRUE(LoadImageFile("no/such/image.png").IsEmpty());
    EXPECT_TRUE(log.Contains("image 'no/such/image.png': cannot load"));
    // Four pixels of four bytes make 16, so this image is complete and just the directory is
    // wrong. The next call reverses that: a usable path, but no pixels for a 2 by 2 image.
    EXPECT_FALSE(WritePng(Image{2, 2, std::vector<uint8_t>(16, 255)}, "no/such/dir/out.png"));
    EXPECT_FALSE(WritePng(Image{2, 2, {}}, path));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}
