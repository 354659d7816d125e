#pragma once
#include "engine/core/MathTypes.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace GameLib {

class CanvasExtensions {
public:
    // A world point seen through `camera` (the main camera when null), in the canvas's own
    // units relative to its centre.
    static engine::Vector2 WorldToCanvas(const engine::Canvas* canvas, engine::Vector3 worldPosition,
                                         const engine::Camera* camera = nullptr);
};

}  // namespace GameLib
