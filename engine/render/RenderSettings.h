#pragma once
// Scene-wide lighting settings, as Unity's RenderSettings: the flat ambient colour every lit
// shader adds to its one directional light. The game sets "#B0B0B0".
#include "engine/core/MathTypes.h"

namespace engine {

class RenderSettings {
public:
    static Color ambientLight() { return _ambientLight; }
    static void SetAmbientLight(Color color) { _ambientLight = color; }
    // Unity's default of a new scene.
    static void Reset() { _ambientLight = DEFAULT_AMBIENT; }

    static constexpr Color DEFAULT_AMBIENT{0.212f, 0.227f, 0.259f, 1.0f};

private:
    static inline Color _ambientLight = DEFAULT_AMBIENT;
};

}  // namespace engine
