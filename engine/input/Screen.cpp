/*
 * Holds the drawable's size and density, replacing bad sizes with the nearest valid one but
 * refusing a bad density.
 */
#include "engine/input/Screen.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
}

void Screen::SetDpi(float dpi) {
    // Negated so that NaN, for which dpi > 0 is false, is refused too.
    if (!(dpi > 0)) {
        Log::Error("Screen: dpi {} is not positive; keeping {}", dpi, _dpi);
        return;
    }
    _dpi = dpi;
}

void Screen::Reset() {
    _width = DEFAULT_WIDTH;
    _height = DEFAULT_HEIGHT;
    _dpi = DEFAULT_DPI;
}

}  // namespace engine
