// The xenoscan program run headless, as a player's machine without a display would run it.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"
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
    // Flags of a run whose start-up shows no app-open ad (its only network never fills), for
    // pictures and scripted fingers that expect the game itself at once.
    std::string NoAppOpenAd() const {
        const fs::path file = dir / "no-app-open.json";
        std::ofstream(file) << R"({"admob": {"fill": 0.0}})";
        return "--sdk-config '" + file.string() + "' ";
    }
    std::string Output() const {
        std::ifstream in(dir / "out.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The last frame of the same run on desktop GL and on OpenGL ES, each run clean; `args` end
    // in "--screenshot '" (the file name and its closing quote are added).
    void ShootOnBothProfiles(const std::string& args, engine::gl::Image& gl, engine::gl::Image& es) {
        ASSERT_EQ(Run(args + (dir / "gl.png").string() + "'"), 0) << Output();
        ASSERT_EQ(Run("--gles " + args + (dir / "es.png").string() + "'"), 0) << Output();
        EXPECT_NE(Output().find("OpenGL ES 3"), std::string::npos) << Output();
        EXPECT_EQ(Output().find("[error]"), std::string::npos) << Output();
        gl = engine::gl::LoadImageFile((dir / "gl.png").string());
        es = engine::gl::LoadImageFile((dir / "es.png").string());
        ASSERT_FALSE(gl.IsEmpty());
        ASSERT_EQ(gl.width, es.width);
        ASSERT_EQ(gl.height, es.height);
    }

    fs::path dir;
};

// Pixels of two pictures of one size whose colour differs by more than a rounding at an edge.
int DifferingPixels(const engine::gl::Image& a, const engine::gl::Image& b) {
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            glm::ivec4 d = glm::abs(glm::ivec4(a.Pixel(x, y)) - glm::ivec4(b.Pixel(x, y)));
            differing += std::max({d.x, d.y, d.z}) > 8;
        }
    return differing;
}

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
    ASSERT_EQ(Run(NoAppOpenAd() + "--frames 400 --screenshot '" + (dir / "home.png").string() + "'"), 0) << Output();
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

// Ads load in real time, so one may cover a screenshot at a fixed frame: with --no-ads none
// fills (a run of this length otherwise shows the start-up's app-open ad).
TEST_F(Program, NoAdsLeavesTheHomeMenuUncovered) {
    ASSERT_EQ(Run("--no-ads --frames 900 --screenshot '" + (dir / "home.png").string() + "'"), 0) << Output();
    std::ifstream sink(dir / "analytics.jsonl");
    std::stringstream events;
    events << sink.rdbuf();
    EXPECT_NE(events.str().find("\"vlm_ad_request\""), std::string::npos) << "the managers still ask";
    EXPECT_EQ(events.str().find("\"vlm_ad_loaded\""), std::string::npos);
    EXPECT_EQ(events.str().find("\"vlm_ad_show\""), std::string::npos);
    engine::gl::Image shot = engine::gl::LoadImageFile((dir / "home.png").string());
    ASSERT_FALSE(shot.IsEmpty());
    EXPECT_GT(BrightShare(shot, 0.3f, 0.8f, 0.7f, 0.87f, 230), 0.02) << "the menu's tap to start line";
}

// The test level loads cleanly beside the main scene and its scripted finger gets to the zap.
TEST_F(Program, XrayTestLevelPlaysItsDemo) {
    ASSERT_EQ(Run(NoAppOpenAd() + "--level 'Xray Test' --demo --frames 420"), 0) << Output();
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
    engine::gl::Image gl, es;
    ShootOnBothProfiles("--scene Showcase --frames 120 --seed 7 --screenshot '", gl, es);
    if (HasFatalFailure()) return;
    int differing = DifferingPixels(gl, es);
    EXPECT_LT(double(differing) / (gl.width * gl.height), 0.005) << differing << " pixels differ";
}

// A level with its crowd, as a player scans it: the merged crowd, the x-ray picture through the
// lens and the level's still geometry look on the phones' API as on desktop GL.
TEST_F(Program, XrayLevelWithItsCrowdOnOpenGlEsMatchesDesktopGl) {
    engine::gl::Image gl, es;
    ShootOnBothProfiles(NoAppOpenAd() + "--level 'Xray Test' --demo --frames 563 --seed 7 --screenshot '", gl, es);
    if (HasFatalFailure()) return;
    // The crowd and the scanner fill the middle with many colours: not an empty frame.
    std::set<uint32_t> colours;
    for (int y = gl.height * 2 / 5; y < gl.height * 3 / 5; ++y)
        for (int x = gl.width / 5; x < gl.width * 4 / 5; ++x) {
            auto p = gl.Pixel(x, y);
            colours.insert(uint32_t(p.x) << 16 | uint32_t(p.y) << 8 | p.z);
        }
    EXPECT_GT(colours.size(), 50u);
    int differing = DifferingPixels(gl, es);
    EXPECT_LT(double(differing) / (gl.width * gl.height), 0.005) << differing << " pixels differ";
}

// Frames do not pile up in the driver: a long run holds the memory of a short one (both past
// the start-up cover, so the same menus are open).
TEST_F(Program, ResidentMemoryStaysFlatOverALongHeadlessRun) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers' quarantine and shadow memory grow with the run: resident size says nothing.
    GTEST_SKIP() << "resident memory is not the program's own under a sanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "resident memory is not the program's own under a sanitizer";
#endif
#endif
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

// The bot plays from a fresh save: the seven steps of the first level and the bonus level
// offered after the third, each won, and the record moves on to the second level.
TEST_F(Program, AutoplayWinsTheFirstLevelAndItsBonusLevel) {
    ASSERT_EQ(Run("--autoplay --autoplay-steps 8 --frames 20000 --fixed-dt 0.05 --size 270x480"), 0) << Output();
    std::string out = Output();
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
    const char* order[] = {"Level 1.1", "Level 1.2", "Level 1.3", "Level 1-1", "Level 1.4", "Level 1.5", "Level 1.6",
                           "Level 1.7"};
    size_t at = 0;
    for (int i = 0; i < 8; ++i) {
        std::string line = "autoplay: step " + std::to_string(i + 1) + " '" + order[i] + "' won";
        at = out.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << out;
    }
    EXPECT_NE(out.find("the bonus level is offered"), std::string::npos);
    std::string last = out.substr(out.rfind('\n', out.size() - 2) + 1);
    EXPECT_NE(last.find("autoplay: played 8 steps, won 8"), std::string::npos) << last;

    ASSERT_TRUE(engine::PlayerPrefs::Open((dir / "prefs.db").string()));
    nlohmann::json saved = nlohmann::json::parse(engine::PlayerPrefs::GetString("GameData"), nullptr, false);
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.value("currentLevel", -1), 1);
    EXPECT_EQ(saved.value("currentStep", -1), 0);
}

// Steps asked for and not played make the run a failure, said on its last line.
TEST_F(Program, AutoplayCutShortOfItsStepsFails) {
    EXPECT_EQ(Run("--autoplay --autoplay-steps 1 --frames 30"), 1) << Output();
    EXPECT_NE(Output().find("autoplay: played 0 steps, won 0"), std::string::npos) << Output();
}

// The scripted-actions level, played by the bot with no frame count given: every step kind
// runs, the ship is zapped in flight, and the shot of the last scripted human comes too late.
TEST_F(Program, AutoplayWinsTheScriptTestWithEveryStepKindRunning) {
    ASSERT_EQ(Run("--level 'Script Test' --autoplay --autoplay-steps 1"), 0) << Output();
    std::string out = Output();
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
    for (const char* kind : {"SAChangeAnimation", "SAChangeEscapeRoute", "SAChooseNextSA", "SAFly", "SAInteract",
                             "SAJump", "SAMoveWaypoints", "SAPlaySFX", "SARemoveCharacter", "SAShootPlayer",
                             "SAWaitForLevelStart", "SAWaitForTimeOrDeath", "SAWaitForTrigger"})
        EXPECT_NE(out.find(std::string(" ") + kind + "\n"), std::string::npos) << kind;
    EXPECT_NE(out.find("script \"Watcher\" runs 1 SAShootPlayer"), std::string::npos);
    EXPECT_NE(out.find("autoplay: step 1 'Script Test' won"), std::string::npos) << out;
}
