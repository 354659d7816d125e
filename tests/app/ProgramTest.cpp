// The xenoscan program run headless, as a player's machine without a display would run it.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <glm/common.hpp>

#include "engine/render/gl/Image.h"

namespace fs = std::filesystem;

namespace {
class Program : public ::testing::Test {
protected:
    Program() {
        std::string pattern = (fs::temp_directory_path() / "xenoscan-program-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    ~Program() override { fs::remove_all(dir); }

    // Exit status of the program with these arguments (output kept in dir/out.txt).
    int Run(const std::string& args) {
        std::string command = std::string(XENOSCAN_PROGRAM) + " --headless --data-dir '" + dir.string() + "' " +
                              args + " > '" + (dir / "out.txt").string() + "' 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() const {
        std::ifstream in(dir / "out.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir;
};

// Fraction of pixels brighter than `level` in all channels inside a box (fractions of the image).
double BrightShare(const engine::gl::Image& image, float x0, float y0, float x1, float y1, int level) {
    int bright = 0, total = 0;
    for (int y = int(y0 * image.height); y < int(y1 * image.height); ++y)
        for (int x = int(x0 * image.width); x < int(x1 * image.width); ++x) {
            auto p = image.Pixel(x, y);
            bright += p.x > level && p.y > level && p.z > level;
            ++total;
        }
    return total ? double(bright) / total : 0;
}
}  // namespace

TEST_F(Program, BootsToTheHomeMenuOverTheLevelAndExitsCleanly) {
    ASSERT_EQ(Run("--frames 400 --screenshot '" + (dir / "home.png").string() + "'"), 0) << Output();
    EXPECT_EQ(Output().find("[error]"), std::string::npos) << Output();
    engine::gl::Image shot = engine::gl::LoadImageFile((dir / "home.png").string());
    ASSERT_FALSE(shot.IsEmpty());
    EXPECT_EQ(shot.width, 540);
    EXPECT_EQ(shot.height, 960);
    // The menu's white "tap to start" line near the bottom, over the level's ground.
    EXPECT_GT(BrightShare(shot, 0.3f, 0.8f, 0.7f, 0.87f, 230), 0.02);
    EXPECT_LT(BrightShare(shot, 0.0f, 0.6f, 1.0f, 1.0f, 230), 0.2) << "the start-up cover has lifted";
    EXPECT_TRUE(fs::exists(dir / "prefs.db"));
    EXPECT_TRUE(fs::exists(dir / "xenoscan.log"));
}

// The test level loads cleanly beside the main scene and its scripted finger gets to the zap.
TEST_F(Program, XrayTestLevelPlaysItsDemo) {
    ASSERT_EQ(Run("--level 'Xray Test' --demo --frames 420"), 0) << Output();
    EXPECT_EQ(Output().find("[error]"), std::string::npos) << Output();
    EXPECT_NE(Output().find("XrayTestStage demo: jammed at frame"), std::string::npos) << Output();
}

TEST_F(Program, ShowcaseRendersEveryFeature) {
    ASSERT_EQ(Run("--scene Showcase --frames 120 --screenshot '" + (dir / "showcase.png").string() + "'"), 0)
        << Output();
    engine::gl::Image shot = engine::gl::LoadImageFile((dir / "showcase.png").string());
    ASSERT_FALSE(shot.IsEmpty());
    EXPECT_NE(Output().find("draw calls"), std::string::npos);
}

// The phones' API draws the picture desktop GL draws: every shader compiles there, and the
// two rasterise alike but for rounding at edges.
TEST_F(Program, ShowcaseOnOpenGlEsMatchesDesktopGl) {
    std::string common = "--scene Showcase --frames 120 --seed 7 --screenshot '";
    ASSERT_EQ(Run(common + (dir / "gl.png").string() + "'"), 0) << Output();
    ASSERT_EQ(Run("--gles " + common + (dir / "es.png").string() + "'"), 0) << Output();
    EXPECT_NE(Output().find("OpenGL ES 3"), std::string::npos) << Output();
    EXPECT_EQ(Output().find("[error]"), std::string::npos) << Output();
    engine::gl::Image gl = engine::gl::LoadImageFile((dir / "gl.png").string());
    engine::gl::Image es = engine::gl::LoadImageFile((dir / "es.png").string());
    ASSERT_FALSE(gl.IsEmpty());
    ASSERT_EQ(gl.width, es.width);
    ASSERT_EQ(gl.height, es.height);
    int differing = 0;
    for (int y = 0; y < gl.height; ++y)
        for (int x = 0; x < gl.width; ++x) {
            glm::ivec4 d = glm::abs(glm::ivec4(gl.Pixel(x, y)) - glm::ivec4(es.Pixel(x, y)));
            differing += std::max({d.x, d.y, d.z}) > 8;
        }
    EXPECT_LT(double(differing) / (gl.width * gl.height), 0.005) << differing << " pixels differ";
}

// Frames do not pile up in the driver: a long run holds the memory of a short one (both past
// the start-up cover, so the same menus are open).
TEST_F(Program, ResidentMemoryStaysFlatOverALongHeadlessRun) {
    auto peakOfChildren = [] {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        return double(usage.ru_maxrss) / 1024.0;  // the largest child so far, in megabytes
    };
    ASSERT_EQ(Run("--frames 400"), 0) << Output();
    double shortRun = peakOfChildren();
    ASSERT_EQ(Run("--frames 1200"), 0) << Output();
    double longRun = peakOfChildren();
    EXPECT_LT(longRun - shortRun, 5.0) << shortRun << " MB after 400 frames, " << longRun << " MB after 1200";
}

TEST_F(Program, BadRequestsAreRefusedWithAMessage) {
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"--size 10x", "--size"},
        {"--scene Nowhere", "no scene named 'Nowhere'"},
        {"--frames 5 --screenshot x.png@9", "past the last frame"},
        {"--frames -3", "--frames"},
        {"--size 540x960junk", "--size: expected WxH"},
        {"--size x960", "--size: expected WxH"},
        {"--fixed-dt nan", "--fixed-dt: expected a positive number"},
        {"--fixed-dt inf", "--fixed-dt: expected a positive number"},
        {"--fixed-dt 0.1s", "--fixed-dt: expected a positive number"},
        {"--seed 18446744073709551616", "--seed: expected an integer from 0 to 2^64-1"},
        {"--seed -1", "--seed: expected an integer"},
        {"--screenshot @3", "--screenshot: expected a file name before @"},
        {"--screenshot x.png@3x", "--screenshot: expected FILE or FILE@K"},
        {"--level ../Scenes/MainScene", "leaves the resource folder"},
        {"--scene /etc/hostname", "leaves the resource folder"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(Run(c.args), 0) << c.args;
        EXPECT_NE(Output().find(c.message), std::string::npos) << c.args << ": " << Output();
    }
}

TEST_F(Program, FlagsAtTheEdgesOfTheirRangesAreTaken) {
    EXPECT_EQ(Run("--frames 2 --seed 18446744073709551615 --fixed-dt 0.02 --size 320X480"), 0) << Output();
}

TEST_F(Program, AScreenshotThatCannotBeWrittenFailsTheRun) {
    for (const std::string& target : {std::string("/dev/full"), (dir / "no-such-folder" / "shot.png").string()}) {
        EXPECT_EQ(Run("--frames 2 --screenshot '" + target + "'"), 1) << target;
        EXPECT_NE(Output().find("cannot write the screenshot"), std::string::npos) << Output();
        EXPECT_EQ(Output().find("written to"), std::string::npos) << Output();
    }
}

TEST_F(Program, ALogFileThatCannotBeOpenedIsAWarningOnTheConsole) {
    fs::create_directory(dir / "xenoscan.log");
    ASSERT_EQ(Run("--frames 2"), 0) << Output();
    EXPECT_NE(Output().find("[warning] cannot open the log file"), std::string::npos) << Output();
}
