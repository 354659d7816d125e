// The SDL back end of the platform seam, run on SDL's offscreen driver.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/gl/Gl.h"

using namespace engine;

namespace {
constexpr int WIDTH = 64;
constexpr int HEIGHT = 96;

// The tests share this small window of 64 by 96; unequal sides show up a swapped width and height.
WindowConfig Headless() {
    WindowConfig config;
    config.width = WIDTH;
    config.height = HEIGHT;
    config.headless = true;
    return config;
}

// Runs until PollEvent reports an empty queue and throws every event away, so that later checks
// see just what a test pushes itself.
void Drain(SdlPlatform& platform) {
    PlatformEvent ignored;
    while (platform.PollEvent(ignored)) {
    }
}

// SDL_Event is a union, so motion and button events must fill different members. For motion the
// button becomes a bit mask of what is held down, with 0 meaning a hover; for the other types it
// names the button that changed.
SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = button ? SDL_BUTTON(button) : 0;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// The bare key code is enough here; the scan code and modifiers stay zero. SDL marks auto-repeat
// on key-down events, which is what the repeat flag imitates.
SDL_Event Key(SDL_Keycode key, bool repeat = false, bool up = false) {
    SDL_Event e{};
    e.type = up ? SDL_KEYUP : SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL reports all window changes under one event type and tells them apart by this second id,
// stored in a single byte.
SDL_Event Window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(id);
    return e;
}

SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// Restores an environment variable when the test ends (tests may share a process).
class ScopedEnv {
public:
    // A null value unsets the variable for the length of the scope instead of setting it.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied at once, because the pointer from getenv may go stale as soon as
        // the variable is changed. An empty optional records that it was not set, which differs
        // from being set to an empty string.
        if (const char* old = std::getenv(name)) _old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }

private:
    // Just the pointer is kept, so the name must outlive this object; a string literal does.
    const char* _name;
    std::optional<std::string> _old;
};
}  // namespace

TEST(GlPlatform, HeadlessOpensAGl33CoreContextOfTheRequestedSize) {
    SdlPlatform platform;
    ASSERT_TRUE(platform.Open(Headless()));
    EXPECT_TRUE(platform.IsOpen());
    EXPECT_TRUE(platform.IsHeadless());
    EXPECT_EQ(platform.DrawableSize(), glm::ivec2(WIDTH, HEIGHT));
    GLint major = 0, minor = 0, profile = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // Folds the version into one number, so 3.3 gives 33 and 4.1 gives 41; a newer context passes
    // too.
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    platform.SwapBuffers();
    platform.Close();
    EXPECT_FALSE(platform.IsOpen());
    platform.Close();  // twice is harmless
}

TEST(GlPlatform, WindowThatCannotOpenFallsBackToHeadlessWithAWarning) {
    // This must be set before Open, when SDL picks its video driver. Being declared ahead of the
    // platform, it is also destroyed after it, so the variable is restored once the platform is
    // gone.
    ScopedEnv driver("SDL_VIDEODRIVER", "no-such-video-driver");
    SdlPlatform platform;
    WindowConfig config = Headless();
    config.headless = false;
    LogCapture log;
    // Open still reports success after the fallback; IsHeadless is how a caller learns that no
    // window came up.
    ASSERT_TRUE(platform.Open(config));
    EXPECT_TRUE(platform.IsHeadless());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("falling back to headless"));
}

// Pushes a fixed script of SDL events and compares what comes out, in order. Steps with no
// expected output must vanish without leaving a placeholder, so a single extra or lost event makes
// the counts differ.
TEST(GlPlatform, TranslatesEventsWithTheMouseAsAFinger) {
    SdlPlatform platform;
    ASSERT_TRUE(platform.Open(Headless()));
    Drain(platform);  // the window's own start-up events

    struct Step {
        SDL_Event in;
        std::optional<PlatformEventType> out;
        glm::vec2 position{0.0f};
    };
    // SDL counts y from the top, so a row flips to 95 - y: y 20 becomes 75, y 0 becomes 95 and y
    // 95 becomes 0.
    const float top = HEIGHT - 1;  // pixel rows count from the bottom
    // The order matters, since the platform remembers earlier steps: the same button-up gives
    // nothing before a press but PointerUp after one, and the second RESTORED gives nothing
    // because the first has already ended the pause.
    const Step steps[] = {
        {Mouse(SDL_MOUSEMOTION, 0, 5, 5), std::nullopt},  // hover: a finger cannot
        {Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5), std::nullopt},  // up without a down
        {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), PlatformEventType::PointerDown, {10, top - 20}},
        {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20), std::nullopt},
        {Mouse(SDL_MOUSEMOTION, SDL_BUTTON_LEFT, 12, 0), PlatformEventType::PointerMove, {12, top}},
        {Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, HEIGHT - 1), PlatformEventType::PointerUp, {0, 0}},
        {Key(SDLK_ESCAPE), PlatformEventType::Back},
        {Key(SDLK_ESCAPE, true), std::nullopt},  // key repeat is not a second back press
        {Key(SDLK_ESCAPE, false, true), PlatformEventType::BackReleased},
        {Key(SDLK_AC_BACK), PlatformEventType::Back},
        {Key(SDLK_a), std::nullopt},
        {Window(SDL_WINDOWEVENT_FOCUS_LOST), PlatformEventType::FocusLost},
        {Window(SDL_WINDOWEVENT_FOCUS_GAINED), PlatformEventType::FocusGained},
        {Window(SDL_WINDOWEVENT_MINIMIZED), PlatformEventType::Pause},
        {Window(SDL_WINDOWEVENT_RESTORED), PlatformEventType::Resume},
        {Window(SDL_WINDOWEVENT_RESTORED), std::nullopt},  // leaving maximised is no resume
        {Plain(SDL_APP_WILLENTERBACKGROUND), PlatformEventType::Pause},
        {Plain(SDL_APP_DIDENTERFOREGROUND), PlatformEventType::Resume},
        {Plain(SDL_QUIT), PlatformEventType::Quit},
    };
    // Points into the steps array, which outlives it, so each result can be traced back to the SDL
    // event that caused it.
    std::vector<const Step*> expected;
    for (const Step& step : steps) {
        // SDL_PushEvent takes a non-const pointer, hence the copy. It returns 1 when the event was
        // queued, 0 when a filter dropped it and a negative number on error.
        SDL_Event in = step.in;
        ASSERT_EQ(SDL_PushEvent(&in), 1) << SDL_GetError();
        if (step.out) expected.push_back(&step);
    }
    // All at once, as a frame would: SDL ends a PollEvent loop once per pump of its queue.
    std::vector<PlatformEvent> got;
    for (PlatformEvent out; platform.PollEvent(out);) got.push_back(out);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "from SDL event 0x" << std::hex << expected[i]->in.type);
        EXPECT_EQ(got[i].type, *expected[i]->out);
        // Steps that name no position expect (0, 0), so events without a pointer must leave the
        // position at zero.
        EXPECT_EQ(got[i].position, expected[i]->position);
        EXPECT_EQ(got[i].pointerId, 0);
    }
}

TEST(GlPlatform, ResizeReportsTheNewDrawableSize) {
    SdlPlatform platform;
    ASSERT_TRUE(platform.Open(Headless()));
    Drain(platform);
    // The platform's window is reached through the current GL context, so Open must have made that
    // context current on this thread.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 80, 40);
    SDL_Event resized = Window(SDL_WINDOWEVENT_SIZE_CHANGED);
    SDL_PushEvent(&resized);
    PlatformEvent out;
    bool sawResize = false;
    while (platform.PollEvent(out)) {
        // The resize may bring other window events with it, or report itself more than once; the
        // others are skipped and each Resized must carry the new size.
        if (out.type != PlatformEventType::Resized) continue;
        sawResize = true;
        EXPECT_EQ(out.size, glm::ivec2(80, 40));
    }
    // Without this flag the test would pass even if no Resized event came, as the loop body would
    // check nothing.
    EXPECT_TRUE(sawResize);
    EXPECT_EQ(platform.DrawableSize(), glm::ivec2(80, 40));
}

TEST(GlPlatform, QuitRequestComesOutOfTheEventQueueOnce) {
    SdlPlatform platform;
    platform.RequestQuit();  // works before a window exists
    PlatformEvent out;
    ASSERT_TRUE(platform.PollEvent(out));
    EXPECT_EQ(out.type, PlatformEventType::Quit);
    // The request is used up by the first poll; if it stayed set, a loop that polls until false
    // would never end.
    EXPECT_FALSE(platform.PollEvent(out));
}

TEST(GlPlatform, DeviceServicesWithoutDevicesAreLogged) {
    SdlPlatform platform;
    ASSERT_TRUE(platform.Open(Headless()));
    // With a real haptic device the vibration need not go to the log, so the line counts below
    // would not hold.
    if (SDL_NumHaptics() > 0) GTEST_SKIP() << "a haptic device is present";
    LogCapture log;
    platform.Vibrate(30);
    platform.Vibrate(0);  // nothing to do
    EXPECT_TRUE(platform.OpenURL("https://example.com/privacy"));  // headless: logged, not launched
    // Three calls leave two lines, since a vibration of 0 ms logs nothing. This is an ASSERT
    // because the next line indexes into the result.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "vibrate 30 ms");
    EXPECT_TRUE(log.Contains("open URL https://example.com/privacy"));
}

TEST(GlPlatform, ClockIsMonotonicInSeconds) {
    SdlPlatform platform;
    double start = platform.Now();
    SDL_Delay(20);
    double elapsed = platform.Now() - start;
    EXPECT_GE(start, 0.0);
    // The lower bound leaves 5 ms of slack under the 20 ms delay for coarse timers. The upper
    // bound allows for a busy machine and still catches a clock that counts milliseconds, which
    // would give about 20.
    EXPECT_GT(elapsed, 0.015);
    EXPECT_LT(elapsed, 5.0);
}

TEST(DeviceServices, ReachThePlatformOrReportThatThereIsNone) {
    engine::LogCapture log;
    // Device keeps its platform in static state shared by all tests, so it is cleared first rather
    // than assumed empty.
    engine::Device::SetPlatform(nullptr);
    engine::Device::Vibrate(30);
    EXPECT_FALSE(engine::Device::OpenURL("https://example.org"));
    EXPECT_TRUE(log.Contains("vibrate 30 ms (no device)"));
    engine::SdlPlatform platform;
    engine::WindowConfig config;
    config.headless = true;
    ASSERT_TRUE(platform.Open(config));
    // Registered only after Open has succeeded, so a failed ASSERT above returns with no pointer
    // to a dead platform left behind.
    engine::Device::SetPlatform(&platform);
    engine::Device::Vibrate(25);
    EXPECT_TRUE(log.Contains("vibrate 25 ms"));
    // The platform is a local, so Device has to forget it before it is destroyed at the end of the
    // test.
    engine::Device::SetPlatform(nullptr);
}

TEST(DeviceServices, OnlyWebPagesAreOpened) {
    // Each address is put to the check itself, to Device and to the platform directly, and all
    // three must give the same answer.
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/terms?lang=en#top", true},
        {"https://user@example.com:8443/a%20b", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"market://details?id=x", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@/path", false},
        {"https://:443/", false},
        {"https:example.com", false},
        {"example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n--new-window", false},
        {"https://example.com/\xc3\xa9", false},
        {"https://example.com\\..\\x", false},
        {" https://example.com", false},
    };
    engine::SdlPlatform platform;
    ASSERT_TRUE(platform.Open(Headless()));
    engine::Device::SetPlatform(&platform);
    for (const Case& c : cases) {
        // A fresh capture for each address, so that a refusal logged for an earlier one cannot
        // satisfy this one.
        engine::LogCapture log;
        EXPECT_EQ(engine::Device::IsWebUrl(c.url), c.opened) << c.url;
        EXPECT_EQ(engine::Device::OpenURL(c.url), c.opened) << c.url;
        // Goes around Device to show that the platform refuses bad addresses by itself and does
        // not rely on its caller.
        EXPECT_EQ(platform.OpenURL(c.url), c.opened) << c.url << " straight to the platform";
        if (!c.opened) EXPECT_TRUE(log.Contains("refused")) << c.url;
    }
    // The prefix alone has 20 characters, so the address is 20 over the limit while its form is
    // otherwise valid; length is the one reason to refuse it.
    std::string tooLong = "https://example.com/" + std::string(engine::Device::MAX_URL_LENGTH, 'a');
    EXPECT_FALSE(engine::Device::OpenURL(tooLong));
    engine::Device::SetPlatform(nullptr);
}
