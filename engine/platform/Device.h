#pragma once
// The device services game code reaches without holding the platform: vibration and opening
// a URL. The program points this at its platform; with none (tests, tools) the calls are
// logged and report failure.
#include <string>

namespace engine {

class Platform;

class Device {
public:
    static void SetPlatform(Platform* platform) { _platform = platform; }
    static void Vibrate(int milliseconds = 400);
    static bool OpenURL(const std::string& url);

private:
    static inline Platform* _platform = nullptr;
};

}  // namespace engine
