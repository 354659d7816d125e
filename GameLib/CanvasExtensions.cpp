/*
 * Projects a world point to viewport fractions, then scales them by the canvas size and shifts the
 * origin from the corner to the centre.
 */
#include "GameLib/CanvasExtensions.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace GameLib {

engine::Vector2 CanvasExtensions::WorldToCanvas(const engine::Canvas* canvas, engine::Vector3 worldPosition,
                                                const engine::Camera* camera) {
    if (!camera) camera = engine::Camera::main();
    const engine::RectTransform* rect = canvas ? canvas->rectTransform() : nullptr;
    if (!camera || !rect) {
        // When both are missing, the message names the camera.
        engine::Log::Error("WorldToCanvas: no {}", camera ? "canvas rect" : "camera");
        return {0, 0};
    }
    engine::Vector3 viewport = camera->WorldToViewportPoint(worldPosition);
    engine::Vector2 size = rect->rect().size();
    // On a canvas 1280 wide, viewport x 0.75 gives 960 - 640 = 320, and 0.5 gives 0.
    return {viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f};
}

}  // namespace GameLib
