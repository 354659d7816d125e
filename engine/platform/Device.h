#pragma once
// The device services game code reaches without holding the platform: vibration, opening a
// URL, and whether a person is at the screen. The program points this at its platform; with
// none (tests, tools) the calls are logged and report failure, and the run counts as headless.
// Only web pages are opened: a URL that is not http or https (a file, a custom scheme, a
// command) is refused before it reaches the system.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Platform;

class Device {
public:
    static void SetPlatform(Platform* platform) { _platform = platform; }
    static void Vibrate(int milliseconds = 400);
    // False (logged) when the URL is refused or the system cannot open it.
    static bool OpenURL(const std::string& url);
    // No window a person sees: the offscreen back end, or no platform at all.
    static bool IsHeadless();
    // An absolute http or https URL with a host, at most MAX_URL_LENGTH printable ASCII
    // characters (no spaces, controls or backslashes; anything else percent-encoded).
    static bool IsWebUrl(std::string_view url);

    static constexpr size_t MAX_URL_LENGTH = 2048;

private:
    static inline Platform* _platform = nullptr;
};

}  // namespace engine
