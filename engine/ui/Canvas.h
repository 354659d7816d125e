#pragma once
// The root of a UI tree (Unity's Canvas). A screen-space canvas owns its RectTransform: it spans
// the screen in canvas units (pixels divided by the CanvasScaler's scale) and its world space is
// screen pixels, origin bottom left. A world-space canvas is a rect in world units placed like
// any object and drawn by the 3D pass (UiRenderer::DrawCanvas).
//
// Canvases draw and take the pointer in this order, bottom first: world space, then screen space
// camera, then overlay; within each by sortingOrder, then by when they were enabled. A canvas
// below another canvas is part of that one's tree (no separate sorting).
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // ScreenSpaceCamera: the camera component whose pass draws the canvas, planeDistance in front
    // of it (UiRenderer::ScreenSpaceCameraMatrix). Without one the canvas draws as an overlay.
    Ref<Camera> worldCamera;  // a file reference to anything but a Camera is a load error
    float planeDistance = 100;

    ~Canvas() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    SERIALIZE_FIELDS(Canvas, Component);

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    // Canvas units to pixels (1 in world space).
    float scaleFactor() const;

    // World space to clip space as the pointer sees it: screen pixels for screen space; for
    // world space the view-projection last given (by UiRenderer::DrawCanvas or the game), if any.
    std::optional<Matrix4x4> worldToClip() const;
    void SetEventViewProjection(const Matrix4x4& viewProjection) { _eventViewProjection = viewProjection; }

    // Sizes a screen-space canvas to the screen and lays out its tree.
    void UpdateLayout();
    // Every enabled root canvas (Unity's Canvas.ForceUpdateCanvases); the event system and the
    // renderer call it before they look at the layout.
    static void UpdateLayouts();
    // Enabled root canvases, bottom first; the list is the same buffer each call, valid until
    // the next.
    static const std::vector<Canvas*>& RootCanvases();
    // The outermost enabled canvas above or on `object`, or null.
    static Canvas* RootCanvasOf(const GameObject& object);

private:
    std::optional<Matrix4x4> _eventViewProjection;
    uint64_t _enableOrder = 0;
};

}  // namespace engine
