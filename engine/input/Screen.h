#pragma once
// The drawable's size and density. The app sets the size from the platform's drawable size at
// start; Input::BeginFrame follows Resized events after that.
namespace engine {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;  // a phone held upright, as the desktop window opens
    static constexpr int DEFAULT_HEIGHT = 960;
    static constexpr float DEFAULT_DPI = 160;  // Android's baseline density; desktops report nothing useful

    static int width() { return _width; }
    static int height() { return _height; }
    static float dpi() { return _dpi; }
    // Sizes below one pixel are taken as one, so layout never divides by zero.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void Reset();

private:
    static inline int _width = DEFAULT_WIDTH;
    static inline int _height = DEFAULT_HEIGHT;
    static inline float _dpi = DEFAULT_DPI;
};

}  // namespace engine
